#include "onboarding/TutoLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "model/Animal.h"
#include "model/BuildingConfig.h"
#include "model/PlayerManager.h"
#include "onboarding/TutoDialogInfo.h"
#include "platform/I18nLocal.h"
#include "state/ScreenSeams.h"
#include "tests/onboarding/TutoFixture.h"
#include "tests/support/SampleContent.h"
#include "tests/ui/PosterArt.h"
#include "ui/CommonInfoDialog.h"
#include "ui/CustomerSprite.h"
#include "ui/DialogManager.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/TopLayer.h"
#include "views/economy/ShopView.h"
#include "views/economy/ShowViewTableCell.h"
#include "views/social/VisitHomeMenuLayer.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalSprite.h"
#include "world/GameMapUtil.h"
#include "world/MoveAbleManager.h"
#include "world/ShowCreateTime.h"

namespace tuto_test {
namespace {

class TutoLayerTest : public TutoFixture {
protected:
    void queue(const std::string& text, int kind, int npc) {
        tuto_->dialogQueue->addObject(TutoDialogInfo::createInfo(text, kind, npc));
    }
    bool dialogShows(const std::string& text) const { return shows(tuto_->dialogNode, text); }
    engine::Point shopButton() const {
        const engine::Rect area = home_->getShopBtnArea();
        return {area.getMidX(), area.getMidY()};
    }
    // Somewhere on screen away from the HUD's buttons.
    static engine::Point nowhere() { return {480, 420}; }
};

TEST_F(TutoLayerTest, StoryOfKindFiveIgnoresTapsDuringItsFadeThenShowsOneDialogPerTap) {
    loadFarm("new");
    giveScript(1, 1, 1, {{1, [this](TutoLayer& layer) {
                              layer.touchMode = TutoLayer::kTouchesClaimed;
                              queue("first", 5, 0);
                              queue("second", 0, 0);
                              queue("third", 3, 1);
                              layer.next(false);
                          }}});
    tuto_->checkTuto(false);
    ASSERT_TRUE(dialogShows("first"));
    EXPECT_NE(tuto_->getChildByTag(TutoLayer::kFadePictureTag), nullptr);
    EXPECT_NE(tuto_->getChildByTag(TutoLayer::kFadeBlackTag), nullptr);

    stepSeconds(1.9);
    tap(screenCentre());
    EXPECT_TRUE(dialogShows("first")) << "a tap during the fade counts";
    stepSeconds(0.2);
    EXPECT_EQ(tuto_->getChildByTag(TutoLayer::kFadeBlackTag), nullptr);
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapAdvances);

    tap(nowhere());
    EXPECT_TRUE(dialogShows("second"));
    tap(shopButton());  // claimed: the HUD below never sees it
    EXPECT_TRUE(dialogShows("third"));
    EXPECT_EQ(tuto_->stepId, 1);
    EXPECT_TRUE(windows_->calls.empty());
    tap(nowhere());
    EXPECT_EQ(tuto_->stepId, 2);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

TEST_F(TutoLayerTest, NextShowsAQueuedDialogElseRunsTheNextStep) {
    loadFarm("new");
    struct Case {
        const char* name;
        bool queued;
        bool script;
        bool keepStep;
        int stepAfter;
        std::vector<int> shownAfter;
    };
    const Case cases[] = {
        {"a queued dialog keeps the step", true, true, false, 5, {}},
        {"a hook's next with a dialog queued", true, false, false, 5, {}},
        {"no dialog: the next step runs", false, true, false, 6, {6}},
        {"keepStep runs the same step again", false, true, true, 5, {5}},
        {"no script: the step only counts", false, false, false, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        giveScript(7, 5, 0, {});
        tuto_->levelScript = c.script ? 7 : 0;
        tuto_->stepId = 5;
        tuto_->dialogQueue->removeAllObjects();
        if (c.queued)
            queue("queued", 3, 2);
        tuto_->next(c.keepStep);
        EXPECT_EQ(tuto_->stepId, c.stepAfter);
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(dialogShows("queued"), c.queued);
        EXPECT_EQ(tuto_->dialogQueue->count(), 0u);
        tuto_->dialogNode->removeAllChildren();
    }
}

TEST_F(TutoLayerTest, ChecksAreLookedUpByTheHostsLevel) {
    mox::Player* player = loadFarm("new");
    giveScript(1, 1, 1, {});
    tuto_->checkTuto(false);
    tuto_->checkTuto(true);
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
    player->level = 11;  // a level without a script
    tuto_->initTutoStatus();
    tuto_->checkTuto(true);
    EXPECT_EQ(checks.size(), 2u);
    EXPECT_EQ(tuto_->subStage, 0);
}

TEST_F(TutoLayerTest, TapActionsAgainstTapPlaces) {
    mox::Player* player = loadFarm("new");
    BuildingLayer* castle = layerOf(7);
    ASSERT_NE(castle, nullptr);
    centreOn(60, 50);
    const engine::Point onCastle = screenOf(60, 50, 4, 4);
    struct Case {
        const char* name;
        int action;
        int subStage;
        std::vector<int> oids;
        int cid;
        bool onHomeButton;  // else on the castle (actions 3) or elsewhere
        bool orders;
        int stepAfter;
        std::vector<std::string> opened;
        int backHome;
        int modeAfter;
    };
    const Case cases[] = {
        {"0 anywhere advances", 0, 1, {}, 0, false, true, 2, {}, 0, 1},
        {"1 waits", 1, 1, {}, 0, false, true, 1, {}, 0, 1},
        {"2 outside the rect does nothing", 2, 8, {}, 0, false, true, 1, {}, 0, 1},
        {"2 on the shop button at 8 opens the shop", 2, 8, {}, 0, true, true, 2, {}, 0, 1},
        {"2 at 401 opens the friends", 2, 401, {}, 0, true, true, 2, {"friends"}, 0, 1},
        {"2 at 601 opens the newspaper", 2, 601, {}, 0, true, true, 2, {"paper"}, 0, 1},
        {"3 by object id on the castle", 3, 4, {7}, 0, false, true, 1, {"repair"}, 0, 0},
        {"3 by type wins over the ids", 3, 4, {10}, 1000, false, true, 1, {"repair"}, 0, 0},
        {"3 missing target is skipped", 3, 4, {999, 7}, 0, false, true, 1, {"repair"}, 0, 0},
        {"3 on another building does nothing", 3, 4, {10}, 0, false, true, 1, {}, 0, 1},
        {"4 at 203 opens the order and ends", 4, 203, {}, 0, false, true, 0, {"order 17"}, 0, 0},
        {"4 at 203 without an order only ends", 4, 203, {}, 0, false, false, 0, {}, 0, 0},
        {"5 elsewhere advances and stays", 5, 401, {}, 0, false, true, 2, {}, 0, 1},
        {"5 on the home button goes home", 5, 401, {}, 0, true, true, 2, {}, 1, 1},
    };
    engine::RefPtr<engine::Array> orders(player->sysNpcOrderList);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tuto_->initTutoStatus();
        home_->hideChild();
        screens_->opened.clear();
        windows_->calls.clear();
        friends_->backHome = 0;
        player->sysNpcOrderList = c.orders ? orders : engine::RefPtr<engine::Array>(engine::Array::create());
        tuto_->stepId = 1;
        tuto_->subStage = c.subStage;
        tuto_->touchMode = TutoLayer::kTouchesClaimed;
        tuto_->touchAction = c.action;
        tuto_->targetOids = c.oids;
        tuto_->targetCid = c.cid;
        tuto_->allowedRect = home_->getShopBtnArea();
        tap(c.onHomeButton ? shopButton() : (c.action == 3 ? onCastle : nowhere()));
        EXPECT_EQ(tuto_->stepId, c.stepAfter);
        EXPECT_EQ(screens_->opened, c.opened);
        EXPECT_EQ(friends_->backHome, c.backHome);
        EXPECT_EQ(tuto_->touchMode, c.modeAfter);
        const bool shopOpened = c.action == 2 && c.subStage == 8 && c.onHomeButton;
        EXPECT_EQ(tuto_->shopId, shopOpened ? 20000 : 0);
        EXPECT_EQ(home_->getShopView() != nullptr, shopOpened);
    }
}

TEST_F(TutoLayerTest, EachEndOfAScriptOpensOneDeferredLevelUpWindow) {
    loadFarm("new");
    tuto_->subStage = 1;
    tuto_->deferredLevels = {2, 3};
    tuto_->initTutoStatus();
    EXPECT_EQ(screens_->opened, (std::vector<std::string>{"levelUp 2"}));
    EXPECT_EQ(tuto_->deferredLevels, (std::vector<int>{3}));
    tuto_->initTutoStatus();
    EXPECT_EQ(screens_->opened, (std::vector<std::string>{"levelUp 2", "levelUp 3"}));
    tuto_->initTutoStatus();
    EXPECT_EQ(screens_->opened.size(), 2u);
}

TEST_F(TutoLayerTest, TheGuideWalksInAndTheEndOfItsWalkAdvances) {
    loadFarm("new");
    giveScript(
        1, 2, 1,
        {{2, [](TutoLayer& layer) {
              layer.createNpcMovie(0, 58, 56);
              layer.touchAction = TutoLayer::kTapWaits;
              layer.touchMode = TutoLayer::kTouchesClaimed;
              const engine::Point to = GameMapUtil::getLeftBottomPoint(engine::Rect(58, 58, 1, 1));
              layer.npcNode->runAction(engine::Sequence::create(
                  {engine::MoveTo::create(1, to), engine::CallFuncN::create([&layer](engine::Node* node) {
                       layer.npcMoveActionFinish(node);
                   })}));
          }}});
    tuto_->checkTuto(false);
    ASSERT_NE(tuto_->npcNode, nullptr);
    EXPECT_EQ(tuto_->npcNode->getParent(), grid_->getEntityLayer());
    EXPECT_EQ(tuto_->npcNode->getZOrder(), 10000000);
    tap(nowhere());
    stepSeconds(0.5);
    EXPECT_EQ(tuto_->stepId, 2);
    stepSeconds(0.6);
    EXPECT_EQ(tuto_->stepId, 3);
    EXPECT_EQ(shown, (std::vector<int>{2, 3}));

    // The bubble changes where the guide stands.
    const engine::Point at = tuto_->npcNode->getPosition();
    tuto_->createNpcMovieWithDialog(1, 0, 0, "here");
    EXPECT_EQ(tuto_->npcNode->getPosition(), at);
    EXPECT_TRUE(shows(tuto_->npcNode, "here"));
    engine::RefPtr<engine::Node> guide(tuto_->npcNode);
    tuto_->initTutoStatus();
    EXPECT_EQ(tuto_->npcNode, nullptr);
    EXPECT_EQ(guide->getParent(), nullptr);
}

TEST_F(TutoLayerTest, AFarmSwitchDuringAScriptLeavesNoGuideBehind) {
    // A farm without movers: emptying its map frees the guide, which the layer must not touch again.
    loadFarm("new");
    tuto_->subStage = 401;
    tuto_->createNpcMovieWithDialog(1, 60, 56, "guide");
    ASSERT_NE(tuto_->npcNode, nullptr);
    grid_->removeAllBuilding();
    drainAutoreleasePool();
    EXPECT_EQ(tuto_->npcNode, nullptr);
    tuto_->initTutoStatus();  // under AddressSanitizer: no use of the freed guide
    tuto_->createNpcMovie(1, 60, 56);
    EXPECT_EQ(tuto_->npcNode->getParent(), grid_->getEntityLayer());
}

TEST_F(TutoLayerTest, TheMoviesOkShowsAfterItsFirstPassAndAdvancesKeepingItselfAlive) {
    loadFarm("new");
    giveScript(1, 5, 1,
               {{5,
                 [](TutoLayer& layer) {
                     layer.dialogNode->removeAllChildren();
                     engine::Node* movie = layer.createShowMovieClipDialog(1);
                     movie->setPosition(screenCentre());
                     layer.dialogNode->addChild(movie);
                     layer.touchAction = TutoLayer::kTapWaits;
                     layer.touchMode = TutoLayer::kTouchesClaimed;
                 }},
                {6, [](TutoLayer& layer) { layer.dialogNode->removeAllChildren(); }}});
    tuto_->checkTuto(false);
    ASSERT_NE(tuto_->movieOkButton, nullptr);
    EXPECT_FALSE(tuto_->movieOkButton->isVisible());
    const engine::Point ok =
        tuto_->movieOkButton->getParent()->convertToWorldSpace(tuto_->movieOkButton->getPosition());
    tap(ok);
    EXPECT_EQ(tuto_->stepId, 5) << "the hidden button and the claimed tap wait";
    stepSeconds(3);
    ASSERT_TRUE(tuto_->movieOkButton->isVisible());
    tap(ok);  // the step empties the node that holds the button, inside its own callback
    EXPECT_EQ(tuto_->stepId, 6);
    EXPECT_TRUE(tuto_->dialogNode->getChildren().empty());
    EXPECT_TRUE(played("Menu_Tap.wav"));
}

TEST_F(TutoLayerTest, ProgressGoesToTheServerInTheNextBatchAndToTheAnalytics) {
    loadFarm("new");
    connectLoopback();
    loopback_->channel.setPlayerRecord(testsupport::sampleRecord("new"));
    tuto_->stepId = 34;
    tuto_->recordCurOptToServer();
    EXPECT_EQ(analytics(), (std::vector<std::string>{"FINISH_BAS_TUTO34"}));
    ASSERT_TRUE(settle());
    const auto sent = received();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "2008|34,34"), sent.end())
        << ::testing::PrintToString(sent);
}

TEST_F(TutoLayerTest, ADialogOfTheDialogLayerGetsTapsFirst) {
    loadFarm("new");
    giveScript(1, 1, 1, {});
    tuto_->levelScript = 1;
    tuto_->touchMode = TutoLayer::kTouchesClaimed;
    tuto_->touchAction = TutoLayer::kTapAdvances;
    CommonInfoDialog* dialog = CommonInfoDialog::create(kTutoPriority);
    dialogs_layer_->addChild(dialog);
    stepFrames(1);
    tap(nowhere());
    EXPECT_EQ(tuto_->stepId, 0) << "the dialog's modal claim took the tap";
    dialog->removeFromParent();
    stepFrames(1);
    tap(nowhere());
    EXPECT_EQ(tuto_->stepId, 1);
}

// --- The animal steps, the movers' and the function buildings' hooks, on the grown farm ---------------

TEST_F(TutoLayerTest, AnimalChecksPointAtTheRightAnimalOrAdvance) {
    mox::Player* player = loadFarm("rich");
    Building* coop = player->getBuildByOid(130);
    ASSERT_NE(coop, nullptr);
    auto* coopLayer = dynamic_cast<AnimalBuildLayer*>(layerOf(130));
    ASSERT_NE(coopLayer, nullptr);

    giveScript(1, 30, 9, {});
    tuto_->levelScript = 1;
    tuto_->stepId = 30;
    tuto_->feedAnimalCheck();
    EXPECT_EQ(tuto_->subStage, 9);
    EXPECT_EQ(tuto_->targetAnimalOid, 131);
    EXPECT_EQ(tuto_->targetOids, (std::vector<int>{130}));
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapOnBuilding);
    EXPECT_NE(tuto_->dialogNode->getChildByTag(TutoLayer::kArrowTag), nullptr);
    EXPECT_EQ(tuto_->stepId, 30);

    tuto_->colleckAnimalCheck();
    EXPECT_EQ(tuto_->subStage, 11);
    EXPECT_EQ(tuto_->targetAnimalOid, 133);

    // Nobody hungry or ready: each check advances instead.
    for (engine::Ref* object : *coop->aniList)
        static_cast<Animal*>(object)->status = Animal::kEating;
    for (engine::Ref* object : *coop->aniList)
        static_cast<Animal*>(object)->eatTime = static_cast<int>(wallNow());
    tuto_->feedAnimalCheck();
    EXPECT_EQ(tuto_->stepId, 31);
    tuto_->colleckAnimalCheck();
    EXPECT_EQ(tuto_->stepId, 32);
    tuto_->speedAnimalCheck();
    EXPECT_EQ(tuto_->subStage, 10);
    EXPECT_EQ(tuto_->targetAnimalOid, 131);
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
    EXPECT_EQ(tuto_->stepId, 32);
}

TEST_F(TutoLayerTest, TheChecksAndHooksGoOnWithoutTheirBuilding) {
    mox::Player* player = loadFarm("new");
    // The new farm has no tavern and no dock; its coop is taken away too.
    player->buildList->removeObject(player->getBuildByCid(10001));
    giveScript(1, 30, 9, {});
    tuto_->levelScript = 1;
    tuto_->stepId = 30;
    tuto_->subStage = 9;
    tuto_->feedAnimalCheck();
    tuto_->speedAnimalCheck();
    tuto_->colleckAnimalCheck();
    tuto_->subStage = 8;
    tuto_->buyFeedAnimalCheck();
    EXPECT_EQ(tuto_->stepId, 34);
    tuto_->showJiuGuanTuto();
    EXPECT_EQ(tuto_->subStage, 0) << "without a tavern the script ends";
    tuto_->showMaTouTuto();
    EXPECT_EQ(tuto_->subStage, 0);
    EXPECT_EQ(tuto_->levelScript, 0);
    EXPECT_TRUE(analytics().empty()) << "no progress is reported for a script that cannot start";
}

TEST_F(TutoLayerTest, BuyingChicksReopensTheShopUntilTheCoopHoldsThree) {
    mox::Player* player = loadFarm("rich");
    Building* coop = player->getBuildByOid(130);
    giveScript(1, 29, 8, {});
    tuto_->levelScript = 1;
    tuto_->stepId = 29;
    tuto_->subStage = 8;
    coop->aniList->removeLastObject();
    tuto_->buyFeedAnimalCheck();
    EXPECT_EQ(tuto_->shopId, 20000);
    ASSERT_NE(home_->getShopView(), nullptr);
    ASSERT_NE(tuto_->npcNode, nullptr);
    EXPECT_TRUE(shows(tuto_->npcNode, getLocalizedString("TutoDialog:29_3", "")));
    EXPECT_EQ(tuto_->stepId, 29);
    coop->addAnimal(Animal::create(20000, 900));
    tuto_->buyFeedAnimalCheck();
    EXPECT_EQ(tuto_->stepId, 30);
}

TEST_F(TutoLayerTest, TheTavernHookStartsTheSecondHalfOfLevel17) {
    loadFarm("rich");
    tuto_->showJiuGuanTuto();
    EXPECT_EQ(tuto_->subStage, 1603);
    EXPECT_EQ(tuto_->stepId, 1603);
    EXPECT_EQ(tuto_->levelScript, 17);
    EXPECT_EQ(tuto_->targetCid, 1010);
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesClaimed);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"FINISH_BAS_TUTO1603"}));
    tuto_->initTutoStatus();
    tuto_->showMaTouTuto();
    EXPECT_EQ(tuto_->subStage, 1604);
    EXPECT_EQ(tuto_->stepId, 1605);
    EXPECT_EQ(tuto_->targetCid, 1012);
}

TEST_F(TutoLayerTest, TheVisitorOrderHooksWaitForATapOnTheVisitor) {
    loadFarm("new");
    tuto_->showSystemOrderTuto();
    EXPECT_EQ(tuto_->subStage, 0);
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
    ASSERT_NE(tuto_->npcNode, nullptr);
    tuto_->showNpcSystemOrderDialog();
    EXPECT_EQ(tuto_->subStage, 203);
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapEndsOrder);
    tap(nowhere());
    EXPECT_EQ(screens_->opened, (std::vector<std::string>{"order 17"}));
    EXPECT_EQ(tuto_->subStage, 0);
}

TEST_F(TutoLayerTest, TheShopOfANewLevelOpensOnItsFirstShopRowInStoredOrder) {
    loadFarm("rich");
    // The first row of the table that unlocks at the level and is a shop row, decorations passed over.
    int expected = 0;
    int level = 0;
    for (const auto& [key, object] : *GameConfig::getConfig("BuildingConfig")) {
        auto* row = dynamic_cast<BuildingConfig*>(object);
        if (!row || row->showType < 1 || row->showType > 5 || row->lockLevel < 2)
            continue;
        level = row->lockLevel;
        break;
    }
    ASSERT_GT(level, 0);
    for (const auto& [key, object] : *GameConfig::getConfig("BuildingConfig")) {
        auto* row = dynamic_cast<BuildingConfig*>(object);
        if (!row || row->lockLevel != level || row->showType < 1 || row->showType > 5)
            continue;
        expected = row->gid;
        if (row->type != BuildingConfig::kDecoration)
            break;
    }
    tuto_->levelScript = level;
    tuto_->showShopView();
    ASSERT_NE(home_->getShopView(), nullptr);
    EXPECT_EQ(home_->getShopView()->getFocusCid(), expected);
    home_->hideChild();
    tuto_->levelScript = 99;  // no row unlocks there
    tuto_->showShopView();
    EXPECT_EQ(home_->getShopView(), nullptr);
}

}  // namespace
}  // namespace tuto_test

namespace tuto_test {
namespace {

// What holds back while a script runs, against the same thing with no script: the real callers with
// the real tutorial layer (its touches passing, so only the callers' own rules decide).
class TutoLayerHoldsTest : public TutoLayerTest {
protected:
    void SetUp() override {
        TutoLayerTest::SetUp();
        ui_test::writePoster(writablePath() + "poster/");
        engine::FileUtils::getInstance()->addSearchPath(writablePath() + "poster/");
        top_ = TopLayer::create(-100010000);
        scene()->addChild(top_, 100010000);
        GameView::getInstance()->setTopLayer(top_);
        TopLayerSeam::install([]() -> TopLayerSeam* {
            return GameView::exists() ? GameView::getInstance()->getTopLayer() : nullptr;
        });
    }
    void TearDown() override {
        GameView::getInstance()->setTopLayer(nullptr);
        top_->removeFromParent();
        TutoLayerTest::TearDown();
    }
    static constexpr int kFarmland = 10000;
    static constexpr int kChicken = 20000;
    static constexpr int kCoop = 5;  // its object id
    static constexpr int kNewEventPush = 61001;
    static engine::Point centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    }
    // The middle of the picture of a row's card in the open shop.
    engine::Point shopCardPicture(int id) const {
        ShopView* shop = home_->getShopView();
        for (unsigned i = 0; i < shop->numberOfCellsInTableView(shop->getTable()); ++i) {
            auto* cell = dynamic_cast<ShowViewTableCell*>(shop->getTable()->cellAtIndex(i));
            if (cell && cell->getConfig() && cell->getConfig()->gid == id)
                return centreOf(cell->getPicture());
        }
        ADD_FAILURE() << "no card of " << id;
        return {};
    }
    TopLayer* top_ = nullptr;
};

TEST_F(TutoLayerHoldsTest, TheGameHoldsBackOnlyWhileAScriptRuns) {
    mox::Player* player = loadFarm("new");
    centreOn(60, 50);
    int tab = 0;
    struct Rule {
        const char* name;
        std::function<void()> act;
        std::function<bool()> happened;  // what sub-stage 0 lets happen
        bool onlyInAScript = false;      // or what happens only while a script runs
    };
    const Rule rules[] = {
        {"a tap on a building", [&] { tap(screenOf(60, 50, 4, 4)); },
         [&] { return screens_->opened == std::vector<std::string>{"repair"}; }},
        {"a HUD button",
         [&] {
             const engine::Rect area = home_->getSettingBtnArea();
             tap({area.getMidX(), area.getMidY()});
         },
         [&] { return screens_->opened == std::vector<std::string>{"settings 1"}; }},
        {"a level-up window opens at once", [&] { PlayerManager::getInstance()->playerLevelUp(); },
         [&] { return tuto_->deferredLevels.empty(); }},
        {"a shop card dragged to the map",
         [&] {
             home_->showShopView(engine::Integer::create(kChicken));
             stepFrames(1);
             const engine::Point picture = shopCardPicture(kChicken);
             touchBegan(picture);
             touchMoved(picture + engine::Point(51, 0));
         },
         [&] {
             const bool placing = grid_->getMode() == mox::GridLayer::kAddMode;
             touchCancelled(nowhere());  // the card goes back: nothing is bought
             return placing;
         }},
        {"a shop tab",
         [&] {
             home_->showShopView(engine::Integer::create(kFarmland));
             stepFrames(1);
             tab = home_->getShopView()->getCurTab();
             tap(centreOf(home_->getShopView()->getTabButton(tab == 1 ? 2 : 1)));
         },
         [&] { return home_->getShopView()->getCurTab() != tab; }},
        {"a pushed new event shows the poster",
         [&] { commands()->handleResponseCommand(kNewEventPush, devserver::GameChannel::object()); },
         [&] { return top_->getPoster() != nullptr; }},
        {"the poster's removal advances the script",
         [&] {
             top_->showHasNewActivityAni();
             top_->removeActivityAni(0);
         },
         [&] { return tuto_->stepId != 0; }, true},
        {"a speed-up button fires on its first tap",
         [&] {
             Building* coop = layerOf(kCoop)->getBuilding();
             coop->status = Building::kUnderConstruction;
             coop->createTime = static_cast<int>(GameData::getInstance()->secondNow()) - 100;
             home_->showBuildCreateTime(layerOf(kCoop));
             stepFrames(1);
             MenuItemSingleImage* button = home_->getCreateTimeView()->getSpeedUpButton();
             tap(button->getParent()->convertToWorldSpace(button->getPosition()));
         },
         [&] {
             const std::vector<std::string> sent = queued();
             return std::find(sent.begin(), sent.end(), "10005|" + std::to_string(kCoop)) != sent.end();
         },
         true},
        {"the visit HUD shows on a visited farm",
         [&] {
             GameData::getInstance()->setVisitedPlayer(
                 mox::Player::generateByAmf(testsupport::sampleRecord("friend-a"), mox::Player::create()));
             engine::NotificationCenter::getInstance()->postNotification("VISIT_OTHER_CITY_SUCC");
         },
         [&] {
             const bool shown = home_->getVisitLayer()->isVisible();
             GameData::getInstance()->setVisitedPlayer(nullptr);  // back home
             engine::NotificationCenter::getInstance()->postNotification("BACK_TO_HOME_SUCC");
             return shown;
         }},
    };
    for (const Rule& rule : rules) {
        for (int subStage : {0, 1}) {
            SCOPED_TRACE(std::string(rule.name) + " at sub-stage " + std::to_string(subStage));
            home_->hideChild();
            WindowManager::getInstance()->removeAllWindow();
            screens_->opened.clear();
            tuto_->deferredLevels.clear();
            tuto_->stepId = 0;
            top_->removeAllChildren();
            tuto_->subStage = subStage;
            rule.act();
            stepFrames(2);
            EXPECT_EQ(rule.happened(), (subStage == 0) != rule.onlyInAScript);
        }
    }
    EXPECT_EQ(player->level, 1);
}

}  // namespace
}  // namespace tuto_test
