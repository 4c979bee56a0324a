// The scripts of levels 6 to 10 on the rich farm at the script's level, against the loopback game
// server's account engine: each starts only from the level-up window's OK and is played by taps where
// the guide points, through the real shop, roadside shop, newspaper, settings, event and wheel windows;
// the progress records reach the server. The windows that close every window from their own callback
// run under the sanitizers of the dev build.
#include "onboarding/TutoFeatureLevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HelloWorld.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "model/Building.h"
#include "model/LevelRewardConfig.h"
#include "onboarding/SettingView.h"
#include "onboarding/SystemSettingView.h"
#include "platform/I18nLocal.h"
#include "tests/onboarding/TutoFixture.h"
#include "tests/ui/PosterArt.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/DialogLayer.h"
#include "ui/TopLayer.h"
#include "views/economy/LevelUpWindow.h"
#include "views/economy/LuBianXiaoDianView.h"
#include "views/economy/PaperWindow.h"
#include "views/economy/ShopView.h"
#include "views/economy/ZhuanPanWindow.h"
#include "views/social/ActivityView.h"
#include "world/BuildingLayer.h"
#include "world/MapScrollView.h"

namespace {

constexpr int kRoadsideShop = 1003;
constexpr int kEventBoard = 1005;
constexpr int kCarriage = 1006;
constexpr int kNewspaper = 1007;
// The shop rows of the sample tables that levels 6 and 8 unlock first.
constexpr int kLevel6ShopRow = 10010;
constexpr int kLevel8ShopRow = 10011;

class TutoFeatureLevelsTest : public economy_test::FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        top_ = TopLayer::create(HelloWorld::kTopPriority);
        scene()->addChild(top_, HelloWorld::kTopZ);
        GameView::getInstance()->setTopLayer(top_);
        tutorial_ = nullptr;  // the seam's recorder goes for the real layer
        tuto_ = tuto_test::installTutoLayer(scene());
        dialogLayer_ = DialogLayer::create(HelloWorld::kDialogPriority);
        scene()->addChild(dialogLayer_, HelloWorld::kDialogZ);
        GameView::getInstance()->setDialogLayer(dialogLayer_);
    }
    void TearDown() override {
        tuto_->removeFromParent();
        dialogLayer_->removeFromParent();
        top_->removeFromParent();
        FarmWindowsFixture::TearDown();
    }

    // The fixture farm: rich at the level, its visitors and wild animals kept away, a social account
    // linked or not, the event poster's art there or not; the server keeps the same farm and applies
    // every command. The map and the HUD tick every frame as the root layer ticks them.
    void farmAt(int level, const std::string& linkedAccount = "", bool posterArt = true) {
        if (posterArt) {
            ui_test::writePoster(writablePath() + "poster/");
            engine::FileUtils::getInstance()->addSearchPath(writablePath() + "poster/");
        }
        loadRich();
        host_->level = level;
        host_->thirdPartID = linkedAccount;
        tickQuietly();
        loopback_->channel.editPlayerRecord([this](mox::MoxASObject* record) {
            host_->writeAmf(record);
            return true;
        });
        installRules();
        stepFrames(2);
    }

    // Where the guide points: the middle of the allowed rectangle, the middle of a target building.
    void tapAllowed() { tap({tuto_->allowedRect.getMidX(), tuto_->allowedRect.getMidY()}); }
    void tapBuilding(int kind) {
        Building* building = host_->getBuildByCid(kind);
        ASSERT_NE(building, nullptr) << kind;
        tap(screenOf(building->tx, building->ty, building->getTW(), building->getTH()));
        stepFrames(1);
    }
    static engine::Point screenCentre() {
        const engine::Size size = engine::Director::getInstance()->getWinSize();
        return {size.width / 2, size.height / 2};
    }
    void tapNowhere() {
        tap({480, 600});
        stepFrames(1);
    }
    bool guideSays(const char* key) const {
        return tuto_->npcNode && tuto_->npcNode->isVisible() &&
               tuto_test::showsText(tuto_->npcNode, getLocalizedString(key, key));
    }
    bool arrowOnScreen() const { return tuto_->dialogNode->getChildByTag(TutoLayer::kArrowTag) != nullptr; }
    bool arrowOn(int kind) const {
        Building* building = host_->getBuildByCid(kind);
        BuildingLayer* layer = building ? layerAt(building->tx, building->ty) : nullptr;
        return layer && layer->getTutoArrow() != nullptr;
    }
    void expectIdle() const {
        EXPECT_EQ(tuto_->subStage, 0);
        EXPECT_EQ(tuto_->levelScript, 0);
        EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
        EXPECT_EQ(tuto_->dialogNode->getChildrenCount(), 0u);
    }
    // The progress records the server received after the queue sent everything, every command of the
    // scenario applied by the account engine (none refused).
    std::vector<std::string> records() {
        std::vector<std::string> progress = sent("2008|");
        EXPECT_EQ(dialogs_->outOfStep, 0);
        return progress;
    }

    TopLayer* top_ = nullptr;
    TutoLayer* tuto_ = nullptr;
    DialogLayer* dialogLayer_ = nullptr;
};

// Every check starts its script only with the level-up flag; level 8 with a linked account starts at
// the shop's new item; a step without its building ends the script at once, and level 9 goes on to the
// event board when the poster cannot show.
TEST_F(TutoFeatureLevelsTest, TheChecksStartOnlyAfterTheLevelUpWindow) {
    struct Case {
        const char* name;
        int level;
        bool atLevelUp;
        std::string linked;
        int removedKind;  // 0: none
        int subStage;
        int stepId;
        bool posterArt = true;
    };
    const std::vector<Case> cases = {
        {"6 at entry", 6, false, "", 0, 0, 0},
        {"6 after the level-up", 6, true, "", 0, 501, 501},
        {"7 at entry", 7, false, "", 0, 0, 0},
        {"7 after the level-up", 7, true, "", 0, 601, 601},
        {"7 without a roadside shop", 7, true, "", kRoadsideShop, 0, 0},
        {"8 at entry", 8, false, "", 0, 0, 0},
        {"8 after the level-up", 8, true, "", 0, 701, 701},
        {"8 with a linked account", 8, true, "fb-1001", 0, 701, 703},
        {"8 linked, at entry", 8, false, "fb-1001", 0, 0, 0},
        {"9 at entry", 9, false, "", 0, 0, 0},
        {"9, a poster that cannot show", 9, true, "", 0, 801, 802, false},
        {"9 after the level-up", 9, true, "", 0, 801, 801},
        {"10 at entry", 10, false, "", 0, 0, 0},
        {"10 after the level-up", 10, true, "", 0, 901, 901},
        {"10 without the carriage", 10, true, "", kCarriage, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        farmAt(c.level, c.linked, c.posterArt);
        if (c.removedKind)
            host_->buildList->removeObject(host_->getBuildByCid(c.removedKind));
        tuto_->checkTuto(c.atLevelUp);
        EXPECT_EQ(tuto_->subStage, c.subStage);
        EXPECT_EQ(tuto_->stepId, c.stepId);
        if (c.subStage == 0) {
            expectIdle();
            EXPECT_EQ(windowCount(), 0);
        }
    }
}

// Level 6: the guide points at the shop button; a tap beside it does nothing, the tap on it opens the
// shop on the level's new row and ends the script.
TEST_F(TutoFeatureLevelsTest, LevelSixOpensTheShopOnTheNewItem) {
    farmAt(6);
    levelUpOk();
    EXPECT_EQ(tuto_->stepId, 501);
    EXPECT_TRUE(guideSays("TutoDialog:501_1"));
    EXPECT_TRUE(arrowOnScreen());
    EXPECT_EQ(tuto_->allowedRect, home_->getShopBtnArea());
    tapNowhere();
    EXPECT_EQ(home_->getShopView(), nullptr);
    EXPECT_EQ(tuto_->stepId, 501);
    tapAllowed();
    stepFrames(1);
    ASSERT_NE(home_->getShopView(), nullptr);
    EXPECT_EQ(home_->getShopView()->getFocusCid(), kLevel6ShopRow);
    expectIdle();
    EXPECT_TRUE(records().empty());
}

// Level 7: the player's roadside shop, whose close closes every window from inside its own menu;
// the newspaper building, whose window closes on its first tap or its close button, again from its
// own callback; then the HUD's newspaper button.
TEST_F(TutoFeatureLevelsTest, LevelSevenWalksTheRoadsideShopAndTheNewspaper) {
    for (const bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "the newspaper's close" : "the newspaper's first tap");
        TearDown();
        SetUp();
        farmAt(7);
        levelUpOk();
        EXPECT_EQ(tuto_->stepId, 601);
        EXPECT_TRUE(guideSays("TutoDialog:601_1"));
        EXPECT_TRUE(arrowOnScreen());
        tapNowhere();
        EXPECT_EQ(windowCount(), 0);

        tapBuilding(kRoadsideShop);
        stepSeconds(0.5);
        LuBianXiaoDianView* shop = shown<LuBianXiaoDianView>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(tuto_->stepId, 602);
        EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
        tapOn(shop->getButton(LuBianXiaoDianView::kCloseTag));
        EXPECT_EQ(windowCount(), 0);
        EXPECT_EQ(tuto_->stepId, 603);
        EXPECT_TRUE(guideSays("TutoDialog:603_1"));
        EXPECT_TRUE(arrowOn(kNewspaper));

        stepSeconds(1);  // the glide to the newspaper building
        tapBuilding(kNewspaper);
        stepSeconds(0.5);
        PaperWindow* paper = shown<PaperWindow>();
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(tuto_->stepId, 604);
        EXPECT_FALSE(arrowOn(kNewspaper));
        if (byCloseButton)
            tapOn(button(paper->getPanel(), PaperWindow::kCloseTag, PaperWindow::kMenuTag));
        else
            tapOn(paper->getPanel());
        EXPECT_EQ(shown<PaperWindow>(), nullptr);
        EXPECT_EQ(tuto_->stepId, 605);
        EXPECT_TRUE(guideSays("TutoDialog:605_1"));
        EXPECT_EQ(tuto_->allowedRect, home_->getChargeBtnArea());

        tapAllowed();
        stepSeconds(0.5);
        EXPECT_NE(shown<PaperWindow>(), nullptr);
        expectIdle();
        EXPECT_EQ(records(), (std::vector<std::string>{"2008|34,601", "2008|34,603"}));
    }
}

// Level 8: the settings button with its sideways arrow opens the settings on their list; their close
// leads on to the shop's new item. A linked account starts there.
TEST_F(TutoFeatureLevelsTest, LevelEightGoesThroughTheSettingsUnlessAnAccountIsLinked) {
    farmAt(8);
    levelUpOk();
    EXPECT_EQ(tuto_->stepId, 701);
    EXPECT_TRUE(guideSays("TutoDialog:701_1"));
    EXPECT_EQ(tuto_->allowedRect, home_->getSettingBtnArea());
    engine::Node* arrow = tuto_->dialogNode->getChildByTag(TutoLayer::kArrowTag);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 125);  // pointing sideways at the button
    tapAllowed();
    stepSeconds(0.5);
    SystemSettingView* settings = shown<SystemSettingView>();
    ASSERT_NE(settings, nullptr);
    auto* list = dynamic_cast<SettingView*>(settings->getTabContent());
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->getArrow(), nullptr);  // at the social account's button
    EXPECT_EQ(tuto_->stepId, 702);
    tapOn(button(settings->getContent(), SystemSettingView::kCloseTag));
    EXPECT_EQ(shown<SystemSettingView>(), nullptr);
    EXPECT_EQ(tuto_->stepId, 703);
    EXPECT_TRUE(guideSays("TutoDialog:501_1"));
    tapAllowed();
    stepFrames(1);
    ASSERT_NE(home_->getShopView(), nullptr);
    EXPECT_EQ(home_->getShopView()->getFocusCid(), kLevel8ShopRow);
    expectIdle();
    EXPECT_EQ(records(), std::vector<std::string>{"2008|34,701"});

    TearDown();
    SetUp();
    farmAt(8, "fb-1001");
    levelUpOk();
    EXPECT_EQ(tuto_->stepId, 703);
    tapAllowed();
    stepFrames(1);
    EXPECT_EQ(shown<SystemSettingView>(), nullptr);
    ASSERT_NE(home_->getShopView(), nullptr);
    EXPECT_EQ(home_->getShopView()->getFocusCid(), kLevel8ShopRow);
    expectIdle();
    EXPECT_TRUE(records().empty());
}

// Level 9: the event poster plays and its removal leads to the event board, whose tap opens the event
// window and ends the script.
TEST_F(TutoFeatureLevelsTest, LevelNineShowsThePosterThenTheEventBoard) {
    farmAt(9);
    levelUpOk();
    EXPECT_EQ(tuto_->stepId, 801);
    ASSERT_NE(top_->getPoster(), nullptr);
    for (int second = 0; second < 20 && top_->getPoster(); ++second)
        stepSeconds(1);
    EXPECT_EQ(top_->getPoster(), nullptr);
    EXPECT_EQ(tuto_->stepId, 802);
    EXPECT_TRUE(guideSays("TutoDialog:802_1"));
    EXPECT_TRUE(arrowOn(kEventBoard));
    stepSeconds(1);  // the glide to the board
    tapBuilding(kEventBoard);
    stepSeconds(0.5);
    EXPECT_NE(shown<ActivityView>(), nullptr);
    EXPECT_FALSE(arrowOn(kEventBoard));
    expectIdle();
    EXPECT_EQ(records(), std::vector<std::string>{"2008|34,802"});
}

// Level 10: the camera follows the carriage in for 10 s at full size, while taps are swallowed; then
// the carriage's ordinary tap opens the wheel and ends the script.
TEST_F(TutoFeatureLevelsTest, LevelTenSwallowsTapsDuringThePanThenTapsTheCarriage) {
    farmAt(10);
    levelUpOk();
    EXPECT_EQ(tuto_->stepId, 901);
    EXPECT_FLOAT_EQ(grid_->getScrollView()->getZoomScale(), 1.0f);
    engine::Node* map = grid_->getScrollView()->getContainer();
    for (int second = 0; second < 9; ++second) {
        tapBuilding(kCarriage);
        touchBegan(screenCentre());
        touchMoved(screenCentre() + engine::Point(200, 100));
        touchEnded(screenCentre() + engine::Point(200, 100));
        stepSeconds(1);
    }
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(tuto_->stepId, 901);
    EXPECT_GT(map->numberOfRunningActions(), 0u);  // the pan goes on, undisturbed by the drags
    stepSeconds(1.5);
    EXPECT_EQ(tuto_->stepId, 902);
    EXPECT_TRUE(guideSays("TutoDialog:902_1"));
    EXPECT_TRUE(arrowOnScreen());
    tapBuilding(kCarriage);
    stepSeconds(0.5);
    EXPECT_NE(shown<ZhuanPanWindow>(), nullptr);
    expectIdle();
    EXPECT_EQ(records(), std::vector<std::string>{"2008|34,902"});
}

}  // namespace
