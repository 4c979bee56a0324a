// The scripts of levels 17, 22 and 24 on a fixture farm made of rich (tavern 111 and dock 113 to
// repair, the old mine 114, area 1 of land still closed) with the real tutorial layer, the real windows
// and the loopback game server's account engine, each started by the real level-up window's OK; and
// the level-1 steps that share their windows: a repair short of gold, and step 32's speed-up button.

#include "onboarding/TutoTavernAndLandLevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/LevelRewardConfig.h"
#include "onboarding/TutoLayer.h"
#include "platform/I18nLocal.h"
#include "tests/onboarding/TutoFixture.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/economy/LevelUpWindow.h"
#include "views/economy/UnlockMapView.h"
#include "views/social/EmployNpcHouse.h"
#include "views/social/NpcExploreLevelSelectWindow.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalStatusBar.h"
#include "world/BuildNeedRepairWindow.h"
#include "world/OperateLayer.h"

namespace {

constexpr int kTavern = 111;
constexpr int kDock = 113;
constexpr int kSite = 114;
constexpr int kRichCoop = 130;
constexpr int kFirstArea = 1;

// The tutorial fixture's label search, for this fixture on the real windows.
struct LabelSearch : tuto_test::TutoFixture {
    using TutoFixture::shows;
};

class TutoTavernAndLandLevelsTest : public economy_test::FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        tutorial_ = nullptr;  // the seam's recorder goes for the real layer
        tuto_ = tuto_test::installTutoLayer(scene());
    }
    void TearDown() override {
        tuto_->removeFromParent();
        FarmWindowsFixture::TearDown();
    }

    // The fixture farm at the level, on the map and on the server with its account engine.
    void loadFixtureFarm(int level) {
        loadRich();
        installRules();
        host_->level = level;
        for (int oid : {kTavern, kDock})
            building(oid)->status = Building::kNeedsRepair;
        for (engine::Ref* id : host_->expansionIds->snapshot()) {
            auto* area = dynamic_cast<engine::Integer*>(id);
            if (area && area->getValue() == kFirstArea)
                host_->expansionIds->removeObject(id);
        }
        storeTheHost();
    }
    void storeTheHost() { loopback_->channel.setPlayerRecord(host_->toAmf()); }
    Building* building(int oid) const { return host_->getBuildByOid(oid); }

    // The level-up OK, and the glide the step starts ends.
    void levelUpOkAndGlide() {
        levelUpOk();
        stepSeconds(1);
    }
    // A finger on the building's middle, where the step has brought it on screen.
    void tapBuilding(int oid) {
        const Building* b = building(oid);
        ASSERT_NE(b, nullptr) << oid;
        tap(screenOf(b->tx, b->ty, b->getTW(), b->getTH()));
        stepFrames(1);
    }
    void press(BuildNeedRepairWindow* window, int tag) {
        ASSERT_NE(window, nullptr);
        tapOn(button(window->getPanel(), tag, BuildNeedRepairWindow::kMenuTag));
    }
    bool guideSays(const char* key) const {
        return tuto_->npcNode && tuto_->npcNode->isVisible() &&
               LabelSearch::shows(tuto_->npcNode, getLocalizedString(key, key));
    }
    void expectIdle() {
        EXPECT_EQ(tuto_->subStage, 0);
        EXPECT_EQ(tuto_->levelScript, 0);
        EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
    }
    std::vector<std::string> progress() { return sent("2008|"); }

    TutoLayer* tuto_ = nullptr;
};

// Closing the tavern's repair window goes on to the dock, whose repair ends the first half. The second
// half waits for the repairs: the tavern's hook at 1603, its box, its window; the dock's hook at
// 1605, its box, its exploration level window.
TEST_F(TutoTavernAndLandLevelsTest, Level17GoesFromTheTavernToTheDockAndItsHooksLeadOn) {
    loadFixtureFarm(17);
    levelUpOkAndGlide();
    EXPECT_EQ(tuto_->subStage, 1601);
    EXPECT_EQ(tuto_->stepId, 1601);
    EXPECT_EQ(tuto_->targetCid, 1010);
    EXPECT_TRUE(guideSays("TutoDialog:1601_1"));

    tapBuilding(kTavern);
    BuildNeedRepairWindow* repair = shown<BuildNeedRepairWindow>();
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->getBuildingLayer()->getBuilding()->gid, kTavern);
    press(repair, BuildNeedRepairWindow::kCloseTag);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(tuto_->stepId, 1602);
    EXPECT_EQ(tuto_->targetCid, 1012);
    EXPECT_TRUE(guideSays("TutoDialog:1602_1"));
    stepSeconds(1);  // the glide to the dock

    tapBuilding(kDock);
    repair = shown<BuildNeedRepairWindow>();
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->getBuildingLayer()->getBuilding()->gid, kDock);
    press(repair, BuildNeedRepairWindow::kStartTag);
    expectIdle();
    EXPECT_EQ(windowCount(), 0);

    // The tavern is repaired later; once it can be finished its tick calls the hook.
    manager()->showNeedReapireWindow(layerOf(kTavern));
    press(shown<BuildNeedRepairWindow>(), BuildNeedRepairWindow::kStartTag);
    expectIdle();
    ASSERT_TRUE(settle());  // the repairs reach the server before the clock moves on
    advance(3600);
    stepFrames(1);
    layerOf(kTavern)->tick(0);
    EXPECT_EQ(tuto_->subStage, 1603);
    EXPECT_EQ(tuto_->stepId, 1603);
    tapBuilding(kTavern);  // its gift box
    EXPECT_EQ(tuto_->stepId, 1604);
    EXPECT_TRUE(guideSays("TutoDialog:1604_1"));
    tapBuilding(kTavern);
    EXPECT_NE(shown<EmployNpcHouse>(), nullptr);
    expectIdle();

    layerOf(kDock)->tick(0);
    EXPECT_EQ(windowCount(), 0);  // the hook's caller closed the tavern window
    EXPECT_EQ(tuto_->subStage, 1604);
    EXPECT_EQ(tuto_->stepId, 1605);
    tapBuilding(kDock);  // its gift box
    EXPECT_EQ(tuto_->stepId, 1606);
    EXPECT_TRUE(guideSays("TutoDialog:1606_1"));
    tapBuilding(kDock);
    EXPECT_NE(shown<NpcExploreLevelSelectWindow>(), nullptr);
    expectIdle();

    EXPECT_EQ(progress(), (std::vector<std::string>{"2008|34,1601", "2008|34,1602", "2008|34,1603",
                                                    "2008|34,1605", "2008|34,1606"}));
    mox::Player* server = stored();
    for (int oid : {kTavern, kDock}) {
        SCOPED_TRACE(oid);
        EXPECT_EQ(server->getBuildByOid(oid)->status, Building::kIdle);
    }
}

// The tavern's repair button: step 1602 closes every window from inside the window's own callback, the
// gold window opened by a first try short of gold with it (an ASan scenario); closing the dock's repair
// window then ends the first half without a repair.
TEST_F(TutoTavernAndLandLevelsTest, Level17sRepairButtonClosesEveryWindowAndTheDocksCloseEndsTheFirstHalf) {
    loadFixtureFarm(17);
    levelUpOkAndGlide();
    tapBuilding(kTavern);
    BuildNeedRepairWindow* repair = shown<BuildNeedRepairWindow>();
    const int gold = host_->gold;
    host_->gold = 299;
    press(repair, BuildNeedRepairWindow::kStartTag);
    ASSERT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    host_->gold = gold;
    // The gold window covers it: its button is pressed as its menu would.
    repair->menuCallback(button(repair->getPanel(), BuildNeedRepairWindow::kStartTag));
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(tuto_->stepId, 1602);
    drainAutoreleasePool();
    stepSeconds(1);  // the glide to the dock

    tapBuilding(kDock);
    press(shown<BuildNeedRepairWindow>(), BuildNeedRepairWindow::kCloseTag);
    expectIdle();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(building(kDock)->status, Building::kNeedsRepair);
    EXPECT_EQ(sent("10009|"), std::vector<std::string>{"10009|111"});
}

// A step whose building is missing ends the script rather than leave a claimed screen waiting.
TEST_F(TutoTavernAndLandLevelsTest, AStepWithoutItsBuildingEndsTheScript) {
    struct Case {
        int level, step, oid;
    };
    for (const Case& c :
         {Case{17, 1601, kTavern}, Case{17, 1602, kDock}, Case{17, 1606, kDock}, Case{24, 2301, kSite}}) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        loadFixtureFarm(c.level);
        host_->buildList->removeObject(building(c.oid));
        tuto_->levelScript = c.level;
        tuto_->subStage = c.step;
        tuto_->stepId = c.step;
        tuto_->next(true);
        expectIdle();
        EXPECT_EQ(tuto_->npcNode, nullptr);
    }
}

// A repair short of gold at the renovation steps of level 1 and the repairs of level 17: the gold
// window opens over the repair window, nothing is sent, and the step waits for the repair.
TEST_F(TutoTavernAndLandLevelsTest, ARepairShortOfGoldIsRefusedAndTheStepWaits) {
    struct Case {
        int level, step, subStage, oid;
    };
    for (const Case& c : {Case{1, 12, 4, 101}, Case{1, 16, 5, 102}, Case{1, 20, 6, 103},
                          Case{17, 1601, 1601, kTavern}, Case{17, 1602, 1601, kDock}}) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        loadFixtureFarm(c.level);
        Building* broken = building(c.oid);
        ASSERT_NE(broken, nullptr);
        broken->status = Building::kNeedsRepair;
        host_->gold = broken->getConfig()->repairNeedGold - 1;
        storeTheHost();
        tuto_->levelScript = c.level;
        tuto_->subStage = c.subStage;
        tuto_->stepId = c.step;
        tuto_->next(true);
        stepSeconds(1);
        tapBuilding(c.oid);
        BuildNeedRepairWindow* repair = shown<BuildNeedRepairWindow>();
        press(repair, BuildNeedRepairWindow::kStartTag);
        EXPECT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
        EXPECT_EQ(shown<BuildNeedRepairWindow>(), repair);
        EXPECT_EQ(tuto_->stepId, c.step);
        EXPECT_EQ(broken->status, Building::kNeedsRepair);
        EXPECT_TRUE(sent("10009|").empty());
    }
}

// Level 22 points at area 1: a tap beside it does nothing, a tap on it opens its expansion and ends
// the script, and buying it reaches the account engine.
TEST_F(TutoTavernAndLandLevelsTest, Level22OpensTheFirstAreasExpansionWhichIsBought) {
    loadFixtureFarm(22);
    for (int id : {801, 802})
        host_->addItems(id, 1, false);
    storeTheHost();
    levelUpOkAndGlide();
    EXPECT_EQ(tuto_->subStage, 2101);
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapEndsOrder);
    EXPECT_NE(tuto_->dialogNode->getChildByTag(TutoLayer::kArrowTag), nullptr);
    EXPECT_TRUE(guideSays("TutoDialog:2101_1"));
    tap(screenOf(57, 47));  // below the area
    stepFrames(1);
    EXPECT_EQ(tuto_->subStage, 2101);
    EXPECT_EQ(windowCount(), 0);

    tap(screenOf(57, 43));
    stepSeconds(0.5);
    expectIdle();
    UnlockMapView* window = shown<UnlockMapView>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->getConfirmButton()->isEnabled());
    tapOn(window->getConfirmButton());
    EXPECT_EQ(sent("10010|"), std::vector<std::string>{"10010|1"});
    EXPECT_TRUE(stored()->checkMapIsExpan(kFirstArea));
    EXPECT_EQ(progress(), std::vector<std::string>{"2008|34,2101"});
}

// Level 24 points at the old mine; its ordinary tap ends the script and takes the arrow away.
TEST_F(TutoTavernAndLandLevelsTest, Level24PointsAtTheNewSiteUntilItIsTapped) {
    loadFixtureFarm(24);
    levelUpOkAndGlide();
    EXPECT_EQ(tuto_->subStage, 2301);
    EXPECT_EQ(tuto_->targetCid, 1013);
    EXPECT_TRUE(guideSays("TutoDialog:2301_1"));
    BuildingLayer* site = layerOf(kSite);
    ASSERT_NE(site->getTutoArrow(), nullptr);
    EXPECT_TRUE(site->getTutoArrow()->isVisible());
    tapBuilding(kSite);
    expectIdle();
    EXPECT_TRUE(site->getTutoArrow() == nullptr || !site->getTutoArrow()->isVisible());
    EXPECT_EQ(progress(), std::vector<std::string>{"2008|34,2301"});
}

// Entering the game at these levels starts nothing; levels 22 and 24 then open the first deferred
// level-up window, and nothing while none waits.
TEST_F(TutoTavernAndLandLevelsTest, WithoutTheLevelUpNoScriptStarts) {
    loadFixtureFarm(17);
    struct Case {
        int level;
        bool deferred;
        bool opensLevelUp;
    };
    for (const Case& c : {Case{17, false, false}, Case{22, false, false}, Case{24, false, false},
                          Case{22, true, true}, Case{24, true, true}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.deferred ? " deferred" : ""));
        manager()->removeAllWindow();
        host_->level = c.level;
        if (c.deferred)
            tuto_->deferredLevels = {c.level};
        tuto_->checkTuto(false);
        stepSeconds(1);
        expectIdle();
        EXPECT_EQ(shown<LevelUpWindow>() != nullptr, c.opensLevelUp);
        EXPECT_EQ(windowCount(), c.opensLevelUp ? 1 : 0);
        EXPECT_TRUE(tuto_->deferredLevels.empty());
    }
    EXPECT_TRUE(progress().empty());
}

// Step 32: the speed-up button's callback reopens the coop's overlay on the next eating chick, which
// removes the overlay holding the button while it runs; with none left the script goes on to step 33
// (an ASan scenario).
TEST_F(TutoTavernAndLandLevelsTest, Step32sSpeedUpButtonOutlivesItsOverlay) {
    loadFixtureFarm(1);
    auto* coop = dynamic_cast<AnimalBuildLayer*>(layerOf(kRichCoop));
    ASSERT_NE(coop, nullptr);
    std::vector<int> eating;
    for (engine::Ref* object : *coop->getBuilding()->aniList) {
        auto* chick = static_cast<Animal*>(object);
        chick->status = Animal::kEating;
        chick->eatTime = static_cast<int>(wallNow()) - 10;
        eating.push_back(chick->gid);
    }
    ASSERT_GE(eating.size(), 2u);
    storeTheHost();
    tuto_->levelScript = 1;
    tuto_->stepId = 32;
    tuto_->next(true);
    for (std::size_t i = 0; i < eating.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tuto_->stepId, 32);
        EXPECT_EQ(tuto_->targetAnimalOid, eating[i]);
        OperateLayer* overlay = home_->getOperateLayer();
        ASSERT_NE(overlay, nullptr);
        MenuItemSingleImage* button = overlay->getStatusBar()->getSpeedUpButton();
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        drainAutoreleasePool();
        stepFrames(1);
    }
    EXPECT_EQ(tuto_->stepId, 33);
    EXPECT_EQ(sent("20002|").size(), eating.size());
}

}  // namespace
