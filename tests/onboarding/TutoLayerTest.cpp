/*
 * Plays the tutorial layer on sample farms and checks what it does with taps, time and the game's
 * own events. The first group registers small scripts with giveScript, starts them through
 * checkTuto or by setting the layer's fields, then reads back the step, the touch mode, the guide
 * and the recorded windows. The second group is a table of rules, each run once without a script
 * and once with one, where a rule goes through setup, act and happened in that order. Its fixture
 * puts real top and window layers into process-wide singletons, so SetUp and TearDown have to stay
 * mirror images of each other.
 */
#include "onboarding/TutoLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/HelloWorld.h"
#include "devserver/AccountRules.h"
#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "devserver/SamplePlayers.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "model/Animal.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/PaperConfig.h"
#include "model/PlayerManager.h"
#include "model/SystemOrder.h"
#include "onboarding/SettingView.h"
#include "onboarding/SystemSettingView.h"
#include "onboarding/TutoDialogInfo.h"
#include "platform/I18nLocal.h"
#include "platform/MoxWebview.h"
#include "platform/ThirdPartyManager.h"
#include "state/ScreenSeams.h"
#include "tests/onboarding/TutoFixture.h"
#include "tests/support/SampleContent.h"
#include "tests/ui/PosterArt.h"
#include "tests/ui/WindowsOnShow.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CommonInfoDialog.h"
#include "ui/CustomerSprite.h"
#include "ui/DialogManager.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "views/economy/LuBianXiaoDianView.h"
#include "views/economy/PaperWindow.h"
#include "views/economy/ProductSelectView.h"
#include "views/economy/ShopView.h"
#include "views/economy/ShowViewTableCell.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendView.h"
#include "views/social/MyFriendView.h"
#include "views/social/VisitHomeMenuLayer.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalSprite.h"
#include "world/AnimalStatusBar.h"
#include "world/FunctionBuildLayer.h"
#include "world/GameMapUtil.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"
#include "world/OperateLayer.h"
#include "world/ShowCreateTime.h"
#include "world/StarInfoWindow.h"

namespace tuto_test {
namespace {

class TutoLayerTest : public TutoFixture {
protected:
    // Puts a dialog at the tail of the layer's queue without showing it. A later next takes them
    // from the front, so dialogs appear in the order they were queued.
    void queue(const std::string& text, int kind, int npc) {
        tuto_->dialogQueue->addObject(TutoDialogInfo::createInfo(text, kind, npc));
    }
    // Looks under dialogNode alone. The guide's speech bubble hangs on npcNode in the map, so it
    // needs shows(tuto_->npcNode, ...) instead.
    bool dialogShows(const std::string& text) const { return shows(tuto_->dialogNode, text); }
    // Asks the HUD for its area on each call, so the point follows the layout. Its middle also
    // lies inside allowedRect wherever a test sets that to the same area.
    engine::Point shopButton() const {
        const engine::Rect area = home_->getShopBtnArea();
        return {area.getMidX(), area.getMidY()};
    }
    // Somewhere on screen away from the HUD's buttons.
    static engine::Point nowhere() { return {480, 420}; }
};

// The first dialog is of kind 5 and comes with a picture and a black layer that fade. The tap is
// ignored until the black layer has gone; after that three taps use up "second", "third" and then
// the step itself.
TEST_F(TutoLayerTest, StoryOfKindFiveIgnoresTapsDuringItsFadeThenShowsOneDialogPerTap) {
    loadFarm("new");
    // The first number is the level the script is filed under and the second the step it starts
    // on. The step's function claims the touches before it queues anything, as the later tap on
    // the shop button would otherwise reach the HUD.
    giveScript(1, 1, 1, {{1, [this](TutoLayer& layer) {
                              layer.touchMode = TutoLayer::kTouchesClaimed;
                              queue("first", 5, 0);
                              queue("second", 0, 0);
                              queue("third", 3, 1);
                              // The queue is not empty at this point, so this shows "first" and
                              // leaves the step at 1.
                              layer.next(false);
                          }}});
    tuto_->checkTuto(false);
    ASSERT_TRUE(dialogShows("first"));
    EXPECT_NE(tuto_->getChildByTag(TutoLayer::kFadePictureTag), nullptr);
    EXPECT_NE(tuto_->getChildByTag(TutoLayer::kFadeBlackTag), nullptr);

    // The two waits bracket the end of the fade: at 1.9 seconds a tap still does nothing, and at
    // 2.1 seconds the black layer is gone and taps advance.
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
    // Two taps have gone by, yet the step is still 1, because showing a queued dialog does not
    // count as a step.
    EXPECT_EQ(tuto_->stepId, 1);
    EXPECT_TRUE(windows_->calls.empty());
    // The queue is empty now, so this third tap moves the step from 1 to 2. Step 2 has no function
    // of its own but is still recorded in shown.
    tap(nowhere());
    EXPECT_EQ(tuto_->stepId, 2);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

// Pins the order in which next decides: a queued dialog comes first, and the script is looked at
// when the queue is empty. From step 5 with nothing queued, next(false) gives step 6 and
// next(true) runs 5 again. With no script the number still goes up to 6, but no step is shown.
TEST_F(TutoLayerTest, NextShowsAQueuedDialogElseRunsTheNextStep) {
    loadFarm("new");
    // The first two flags say what next finds, keepStep is its argument, and the last two fields
    // are the results. A step that is kept by a dialog leaves shownAfter empty, while one kept by
    // keepStep is listed again.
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
        // The script is filed under 7 in all the cases. Whether next finds it is decided by
        // levelScript on the next line, which is 7 or 0.
        giveScript(7, 5, 0, {});
        tuto_->levelScript = c.script ? 7 : 0;
        tuto_->stepId = 5;
        // A failed expectation does not stop the loop, so a dialog left over from a failed case
        // must not be taken for this one's.
        tuto_->dialogQueue->removeAllObjects();
        if (c.queued)
            queue("queued", 3, 2);
        tuto_->next(c.keepStep);
        EXPECT_EQ(tuto_->stepId, c.stepAfter);
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(dialogShows("queued"), c.queued);
        // Holds for the queued cases too: showing a dialog also takes it out of the queue.
        EXPECT_EQ(tuto_->dialogQueue->count(), 0u);
        // Without this the text "queued" of the second case would still be found in the third,
        // which expects no dialog.
        tuto_->dialogNode->removeAllChildren();
    }
}

// The script is filed under level 1, so two checks are recorded with the flag each was called
// with. At level 11 there is nothing to call, and the list stays at two entries.
TEST_F(TutoLayerTest, ChecksAreLookedUpByTheHostsLevel) {
    mox::Player* player = loadFarm("new");
    giveScript(1, 1, 1, {});
    tuto_->checkTuto(false);
    tuto_->checkTuto(true);
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
    player->level = 11;  // a level without a script
    // Clears what the first two checks left behind, so the sub-stage read at the end tells about
    // the third call alone.
    tuto_->initTutoStatus();
    tuto_->checkTuto(true);
    EXPECT_EQ(checks.size(), 2u);
    EXPECT_EQ(tuto_->subStage, 0);
}

// One tap per row, with the layer put into a known state first. Every row starts at step 1, so a
// stepAfter of 2 means the tap advanced, 1 that the step stayed and 0 that the script ended. The
// tap goes through the real touch path, so claiming and hit testing are covered as well.
TEST_F(TutoLayerTest, TapActionsAgainstTapPlaces) {
    mox::Player* player = loadFarm("new");
    BuildingLayer* castle = layerOf(7);
    // The rows look for the castle by its object id 7, so the table means nothing if that building
    // is not on the farm.
    ASSERT_NE(castle, nullptr);
    centreOn(60, 50);
    // Worked out after centreOn, because the place of a map cell on the screen depends on how the
    // map is scrolled.
    const engine::Point onCastle = screenOf(60, 50, 4, 4);
    struct Case {
        const char* name;
        int action;
        int subStage;
        // Object ids tried in order, where an id that no building has is passed over: {999, 7}
        // still finds the castle.
        std::vector<int> oids;
        // A building type, 0 for none. When it is set it wins over the ids: with {10} and 1000 a
        // tap on the castle counts, although its id is 7.
        int cid;
        bool onHomeButton;  // else on the castle (actions 3) or elsewhere
        bool orders;
        int stepAfter;
        std::vector<std::string> opened;
        int backHome;
        // The touch mode after the tap. 1 is the claimed mode each row starts with, and 0 means
        // touches pass to the game again, which happens both when a target building is hit and
        // when the script ends.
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
    // Keeps the farm's own order list alive while one row swaps in an empty list, so that the rows
    // after it can have it back.
    engine::RefPtr<engine::Array> orders(player->sysNpcOrderList);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous row: the script is ended, and the shop is closed since getShopView
        // must be null again. The records are cleared after that, because ending a script can
        // itself open a window when level-ups are waiting.
        tuto_->initTutoStatus();
        home_->hideChild();
        screens_->opened.clear();
        windows_->calls.clear();
        friends_->backHome = 0;
        player->sysNpcOrderList = c.orders ? orders : engine::RefPtr<engine::Array>(engine::Array::create());
        // The fields are set after initTutoStatus, which resets the step and sub-stage and would
        // wipe out earlier values.
        tuto_->stepId = 1;
        tuto_->subStage = c.subStage;
        tuto_->touchMode = TutoLayer::kTouchesClaimed;
        tuto_->touchAction = c.action;
        tuto_->targetOids = c.oids;
        tuto_->targetCid = c.cid;
        // The rectangle that action 2 tests the tap against. The point from nowhere lies outside
        // it, which is what the row "2 outside the rect" relies on.
        tuto_->allowedRect = home_->getShopBtnArea();
        // The button flag is looked at first. Without it, action 3 aims at the castle and the
        // other actions at an empty spot of the screen.
        tap(c.onHomeButton ? shopButton() : (c.action == 3 ? onCastle : nowhere()));
        EXPECT_EQ(tuto_->stepId, c.stepAfter);
        EXPECT_EQ(screens_->opened, c.opened);
        EXPECT_EQ(friends_->backHome, c.backHome);
        EXPECT_EQ(tuto_->touchMode, c.modeAfter);
        // True for a single row, action 2 at sub-stage 8 on the button. The other rows must leave
        // both shopId and the shop view untouched, even when they tap the same place.
        const bool shopOpened = c.action == 2 && c.subStage == 8 && c.onHomeButton;
        EXPECT_EQ(tuto_->shopId, shopOpened ? 20000 : 0);
        EXPECT_EQ(home_->getShopView() != nullptr, shopOpened);
    }
}

// The waiting levels are taken from the front, one per call. {2, 3} opens level 2 and leaves {3},
// the next call opens level 3, and a third call finds nothing and opens nothing. That way two
// level-up windows do not land on top of each other.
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
    // The script starts on step 2, which creates the guide, makes taps wait and sets it walking.
    // The end of the walk is therefore the one thing that can move the step on.
    giveScript(
        1, 2, 1,
        {{2, [](TutoLayer& layer) {
              layer.createNpcMovie(0, 58, 56);
              layer.touchAction = TutoLayer::kTapWaits;
              layer.touchMode = TutoLayer::kTouchesClaimed;
              // Turns the 1 by 1 map cell at 58, 58 into the point the guide walks to, two cells
              // away from where it was created.
              const engine::Point to = GameMapUtil::getLeftBottomPoint(engine::Rect(58, 58, 1, 1));
              // A sequence runs its callback once the move is over, so the step changes when the
              // guide arrives. The walk takes 1 second: at 0.5 the step is still 2, and at 1.1 it
              // is 3.
              layer.npcNode->runAction(engine::Sequence::create(
                  {engine::MoveTo::create(1, to), engine::CallFuncN::create([&layer](engine::Node* node) {
                       layer.npcMoveActionFinish(node);
                   })}));
          }}});
    tuto_->checkTuto(false);
    ASSERT_NE(tuto_->npcNode, nullptr);
    // The guide stands in the map's entity layer among the game's own figures, not in the tutorial
    // layer. The high z-order draws it above siblings with a lower one.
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
    // The 0, 0 given here does not send the guide to the map's origin: a guide that already stands
    // on the map keeps its place and just gets the bubble.
    tuto_->createNpcMovieWithDialog(1, 0, 0, "here");
    EXPECT_EQ(tuto_->npcNode->getPosition(), at);
    EXPECT_TRUE(shows(tuto_->npcNode, "here"));
    // Holds the guide through initTutoStatus, which lets go of it. Without this reference the
    // parent check below could read a freed node.
    engine::RefPtr<engine::Node> guide(tuto_->npcNode);
    tuto_->initTutoStatus();
    EXPECT_EQ(tuto_->npcNode, nullptr);
    EXPECT_EQ(guide->getParent(), nullptr);
}

// The guide belongs to the map, so clearing the map can destroy it behind the tutorial layer's
// back. npcNode has to turn null when that happens.
TEST_F(TutoLayerTest, AFarmSwitchDuringAScriptLeavesNoGuideBehind) {
    // A farm without movers: emptying its map frees the guide, which the layer must not touch again.
    loadFarm("new");
    tuto_->subStage = 401;
    tuto_->createNpcMovieWithDialog(1, 60, 56, "guide");
    ASSERT_NE(tuto_->npcNode, nullptr);
    grid_->removeAllBuilding();
    // Nodes may still be held by the autorelease pool after they are removed. Draining it makes
    // the guide really go away here, before npcNode is checked.
    drainAutoreleasePool();
    EXPECT_EQ(tuto_->npcNode, nullptr);
    tuto_->initTutoStatus();  // under AddressSanitizer: no use of the freed guide
    // A new guide can be made on the emptied map, so the loss of the old one leaves the layer
    // usable.
    tuto_->createNpcMovie(1, 60, 56);
    EXPECT_EQ(tuto_->npcNode->getParent(), grid_->getEntityLayer());
}

// The OK button stays hidden until the movie has played through once. Step 5 builds the movie and
// step 6 clears dialogNode, so the button's own callback removes the button's ancestors while it
// is still running.
TEST_F(TutoLayerTest, TheMoviesOkShowsAfterItsFirstPassAndAdvancesKeepingItselfAlive) {
    loadFarm("new");
    giveScript(1, 5, 1,
               {{5,
                 [](TutoLayer& layer) {
                     layer.dialogNode->removeAllChildren();
                     engine::Node* movie = layer.createShowMovieClipDialog(1);
                     movie->setPosition(screenCentre());
                     layer.dialogNode->addChild(movie);
                     // With taps waiting and claimed, a tap that misses the button changes
                     // nothing. The step can then move on through the OK button alone.
                     layer.touchAction = TutoLayer::kTapWaits;
                     layer.touchMode = TutoLayer::kTouchesClaimed;
                 }},
                {6, [](TutoLayer& layer) { layer.dialogNode->removeAllChildren(); }}});
    tuto_->checkTuto(false);
    ASSERT_NE(tuto_->movieOkButton, nullptr);
    EXPECT_FALSE(tuto_->movieOkButton->isVisible());
    // A node's position is given in its parent's coordinates, so it is the parent that converts
    // it. The point is kept and used for both taps, before and after the button shows.
    const engine::Point ok =
        tuto_->movieOkButton->getParent()->convertToWorldSpace(tuto_->movieOkButton->getPosition());
    tap(ok);
    EXPECT_EQ(tuto_->stepId, 5) << "the hidden button and the claimed tap wait";
    // Long enough for the movie's first pass to end, which is what makes the button visible.
    stepSeconds(3);
    ASSERT_TRUE(tuto_->movieOkButton->isVisible());
    tap(ok);  // the step empties the node that holds the button, inside its own callback
    EXPECT_EQ(tuto_->stepId, 6);
    EXPECT_TRUE(tuto_->dialogNode->getChildren().empty());
    EXPECT_TRUE(played("Menu_Tap.wav"));
}

// One call reports the step in two ways. The analytics event is there at once, with the step
// number at the end of its name, while the server command waits in the queue until settle sends
// it.
TEST_F(TutoLayerTest, ProgressGoesToTheServerInTheNextBatchAndToTheAnalytics) {
    loadFarm("new");
    connectLoopback();
    loopback_->channel.setPlayerRecord(testsupport::sampleRecord("new"));
    tuto_->stepId = 34;
    tuto_->recordCurOptToServer();
    EXPECT_EQ(analytics(), (std::vector<std::string>{"FINISH_BAS_TUTO34"}));
    ASSERT_TRUE(settle());
    const auto sent = received();
    // Other commands may have gone out as well, so the list is searched and not compared as a
    // whole. Step 34 appears twice in the command's arguments.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "2008|34,34"), sent.end())
        << ::testing::PrintToString(sent);
}

TEST_F(TutoLayerTest, ADialogOfTheDialogLayerGetsTapsFirst) {
    loadFarm("new");
    giveScript(1, 1, 1, {});
    tuto_->levelScript = 1;
    tuto_->touchMode = TutoLayer::kTouchesClaimed;
    tuto_->touchAction = TutoLayer::kTapAdvances;
    // Created with kTutoPriority and put on the dialog layer. It has to get the tap before the
    // tutorial layer, whose kTapAdvances would otherwise move the step from 0 to 1.
    CommonInfoDialog* dialog = CommonInfoDialog::create(kTutoPriority);
    dialogs_layer_->addChild(dialog);
    stepFrames(1);
    tap(nowhere());
    EXPECT_EQ(tuto_->stepId, 0) << "the dialog's modal claim took the tap";
    dialog->removeFromParent();
    stepFrames(1);
    // The same tap as before now reaches the tutorial layer, which shows that it was the dialog
    // that held it back.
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

    // The script has no functions of its own. It is there so that a check which finds no animal
    // has a step to go on to.
    giveScript(1, 30, 9, {});
    tuto_->levelScript = 1;
    tuto_->stepId = 30;
    // Finds the hungry animal 131 in coop 130, makes that coop the tap target and sets an arrow.
    // The step stays at 30, as the player still has to do the feeding.
    tuto_->feedAnimalCheck();
    EXPECT_EQ(tuto_->subStage, 9);
    EXPECT_EQ(tuto_->targetAnimalOid, 131);
    EXPECT_EQ(tuto_->targetOids, (std::vector<int>{130}));
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapOnBuilding);
    EXPECT_NE(tuto_->dialogNode->getChildByTag(TutoLayer::kArrowTag), nullptr);
    EXPECT_EQ(tuto_->stepId, 30);

    // The same search for an animal that is ready, which finds 133. It moves the sub-stage from 9
    // to 11 without touching the step.
    tuto_->colleckAnimalCheck();
    EXPECT_EQ(tuto_->subStage, 11);
    EXPECT_EQ(tuto_->targetAnimalOid, 133);

    // Nobody hungry or ready: each check advances instead.
    for (engine::Ref* object : *coop->aniList)
        static_cast<Animal*>(object)->status = Animal::kEating;
    // The meals start now, so none has run out yet and no animal counts as ready to collect.
    for (engine::Ref* object : *coop->aniList)
        static_cast<Animal*>(object)->eatTime = static_cast<int>(wallNow());
    // Nobody is hungry, so the check goes straight on from 30 to 31, and the collecting check then
    // from 31 to 32.
    tuto_->feedAnimalCheck();
    EXPECT_EQ(tuto_->stepId, 31);
    tuto_->colleckAnimalCheck();
    EXPECT_EQ(tuto_->stepId, 32);
    // This check wants an eating animal, and all of them eat now, so it points at 131 and the step
    // stays at 32. Touches pass here, so the player's taps reach the game itself.
    tuto_->speedAnimalCheck();
    EXPECT_EQ(tuto_->subStage, 10);
    EXPECT_EQ(tuto_->targetAnimalOid, 131);
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
    EXPECT_EQ(tuto_->stepId, 32);
}

// A player may lack the building that a step talks about. The checks then advance and do not wait
// for a tap that cannot come, and the two hooks end the script.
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
    // Four checks without a coop give four advances, from 30 to 34.
    EXPECT_EQ(tuto_->stepId, 34);
    tuto_->showJiuGuanTuto();
    EXPECT_EQ(tuto_->subStage, 0) << "without a tavern the script ends";
    tuto_->showMaTouTuto();
    EXPECT_EQ(tuto_->subStage, 0);
    EXPECT_EQ(tuto_->levelScript, 0);
    EXPECT_TRUE(analytics().empty()) << "no progress is reported for a script that cannot start";
}

// The check counts the animals in the coop. With too few it opens the shop at the chicks, lets the
// guide speak and keeps step 29; with enough it goes on to step 30.
TEST_F(TutoLayerTest, BuyingChicksReopensTheShopUntilTheCoopHoldsThree) {
    mox::Player* player = loadFarm("rich");
    Building* coop = player->getBuildByOid(130);
    giveScript(1, 29, 8, {});
    tuto_->levelScript = 1;
    tuto_->stepId = 29;
    tuto_->subStage = 8;
    // Takes one animal out, which brings the coop below three.
    coop->aniList->removeLastObject();
    tuto_->buyFeedAnimalCheck();
    EXPECT_EQ(tuto_->shopId, 20000);
    ASSERT_NE(home_->getShopView(), nullptr);
    ASSERT_NE(tuto_->npcNode, nullptr);
    EXPECT_TRUE(shows(tuto_->npcNode, getLocalizedString("TutoDialog:29_3", "")));
    EXPECT_EQ(tuto_->stepId, 29);
    // Stands in for a purchase: an animal of the type the shop was opened at goes straight into
    // the coop, and the next check finds enough.
    coop->addAnimal(Animal::create(20000, 900));
    tuto_->buyFeedAnimalCheck();
    EXPECT_EQ(tuto_->stepId, 30);
}

// The hooks set up the script of level 17 directly, without checkTuto. The tavern uses 1603 for
// both the sub-stage and the step, while the dock uses sub-stage 1604 with step 1605, so the two
// numbers must not be taken for one.
TEST_F(TutoLayerTest, TheTavernHookStartsTheSecondHalfOfLevel17) {
    loadFarm("rich");
    tuto_->showJiuGuanTuto();
    EXPECT_EQ(tuto_->subStage, 1603);
    EXPECT_EQ(tuto_->stepId, 1603);
    EXPECT_EQ(tuto_->levelScript, 17);
    EXPECT_EQ(tuto_->targetCid, 1010);
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesClaimed);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"FINISH_BAS_TUTO1603"}));
    // Ends the tavern's part first, so the values read below can come from the dock's hook alone.
    tuto_->initTutoStatus();
    tuto_->showMaTouTuto();
    EXPECT_EQ(tuto_->subStage, 1604);
    EXPECT_EQ(tuto_->stepId, 1605);
    EXPECT_EQ(tuto_->targetCid, 1012);
}

// Two hooks in a row. The first puts the guide on the map but keeps sub-stage 0, so no script runs
// and the game stays free. The second starts sub-stage 203, where a tap anywhere opens the order
// and ends the script.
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

// Works out the expected row from the table itself and names no id, so the test still holds when
// the building data changes. The order in which the table stores its rows matters for both loops.
TEST_F(TutoLayerTest, TheShopOfANewLevelOpensOnItsFirstShopRowInStoredOrder) {
    loadFarm("rich");
    // The first row of the table that unlocks at the level and is a shop row, decorations passed over.
    int expected = 0;
    int level = 0;
    for (const auto& [key, object] : *GameConfig::getConfig("BuildingConfig")) {
        auto* row = dynamic_cast<BuildingConfig*>(object);
        // Shop rows have a showType from 1 to 5. Levels below 2 are passed over, since the shop is
        // opened here for a level the player has newly reached.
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
        // Set before the decoration test, so a decoration counts until something better comes.
        // Decoration, decoration, building gives the building, while a level with two decorations
        // and nothing else gives the second of them.
        expected = row->gid;
        if (row->type != BuildingConfig::kDecoration)
            break;
    }
    tuto_->levelScript = level;
    tuto_->showShopView();
    ASSERT_NE(home_->getShopView(), nullptr);
    EXPECT_EQ(home_->getShopView()->getFocusCid(), expected);
    // Closes the first shop, so the null check at the end can tell that no second one was opened.
    home_->hideChild();
    tuto_->levelScript = 99;  // no row unlocks there
    tuto_->showShopView();
    EXPECT_EQ(home_->getShopView(), nullptr);
}

}  // namespace
}  // namespace tuto_test

namespace tuto_test {
namespace {

// Declared ahead because HoldRule's functions take the fixture, while the fixture in turn returns
// a list of HoldRule.
class TutoLayerHoldsTest;

// One rule of what holds back while a script runs: the farm (and servers) it stands on, what the
// player or the game does, and whether what sub-stage 0 lets happen happened.
struct HoldRule {
    // Also becomes the test's name through holdCaseName, so two rules must still differ once
    // punctuation is dropped and words are joined.
    const char* name;
    // Runs before the sub-stage is set, so preparing the farm and opening windows is not held back
    // by the script under test.
    std::function<void(TutoLayerHoldsTest&)> setup;
    // Runs with the sub-stage in place, so this is the action that a script may hold back.
    std::function<void(TutoLayerHoldsTest&)> act;
    // Called once per case, after two more frames. Some rules do more than look: they settle the
    // server queue, make the tap itself or cancel a drag.
    std::function<bool(TutoLayerHoldsTest&)> happened;
    // Turns the expected result round. Without it the effect must show at sub-stage 0 and stay
    // away at 1; with it the other way about.
    bool onlyInAScript = false;  // or what happens only while a script runs
};

// What holds back while a script runs, against the same thing with no script: the real callers with
// the real tutorial layer (its touches passing, so only the callers' own rules decide). Each rule and
// sub-stage runs on a fresh fixture; the window layer takes the real windows, and where the rule
// decides whether a command goes out, the case plays against the loopback game server's account engine
// and reads what it received (the others keep their commands held, so a level-up changes nothing).
class TutoLayerHoldsTest : public TutoLayerTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    // Static and public, because the suite's instantiation and holdCaseName read the table when
    // there is no fixture object yet.
    static const std::vector<HoldRule>& rules();

protected:
    void SetUp() override {
        TutoLayerTest::SetUp();
        // The poster rule needs a picture to load. One is written to a folder of the test's own,
        // which then joins the search path before any poster is asked for.
        ui_test::writePoster(writablePath() + "poster/");
        engine::FileUtils::getInstance()->addSearchPath(writablePath() + "poster/");
        top_ = TopLayer::create(-100010000);
        scene()->addChild(top_, 100010000);
        GameView::getInstance()->setTopLayer(top_);
        // Asks exists first, so the seam answers null when there is no GameView and does not reach
        // for one.
        TopLayerSeam::install([]() -> TopLayerSeam* {
            return GameView::exists() ? GameView::getInstance()->getTopLayer() : nullptr;
        });
        windowLayer_ = WindowLayer::create(HelloWorld::kWindowLayerPriority);
        scene()->addChild(windowLayer_, HelloWorld::kWindowLayerZ);
        // Registered before the window manager is made on the line below, since that one is built
        // on the layer GameView hands out.
        GameView::getInstance()->setWindowLayer(windowLayer_);
        screens_ = new TutoWindows();  // made again on the registered window layer
        WindowManager::replaceInstance(screens_);
        LABEL_FNT_FILE = "fnt/labelFnt_Hant.fnt";
        TITLE_FNT_FILE = "fnt/titleFnt_Hant.fnt";
    }
    void TearDown() override {
        // GameView lets go of the top layer before the layer leaves the scene, so it is not left
        // pointing at a removed one.
        GameView::getInstance()->setTopLayer(nullptr);
        top_->removeFromParent();
        windowLayer_->removeFromParent();
        // The rules work on the loopback's channel and on store_, so they go while both are still
        // there, ahead of the base fixture's teardown.
        rules_.reset();
        TutoLayerTest::TearDown();
        DialogManager::Destory();  // it keeps the dialog layer it was made on
        // These names are globals that SetUp filled in, so they are emptied again for whichever
        // test runs next in the process.
        LABEL_FNT_FILE.clear();
        TITLE_FNT_FILE.clear();
        ThirdPartyManager::Destroy();
        MoxWebview::Destory();
    }
    static constexpr int kFarmland = 10000;
    static constexpr int kChicken = 20000;
    static constexpr int kCoop = 5;          // its object id on the new farm
    static constexpr int kEventBoard = 106;  // the rich farm's, with an event running
    static constexpr int kMailbox = 109;     // the rich farm's, with a thank-you card
    static constexpr int kTavern = 111;      // the rich farm's, repaired and not yet finished
    static constexpr int kDock = 113;        // likewise
    // The command number under which the test hands a pushed message to the command handler, as if
    // the server had sent it.
    static constexpr int kNewEventPush = 61001;
    static constexpr int kRichCoop = 130;  // its chicken 132 eating
    static constexpr int kEatingChicken = 132;
    static constexpr int kChickenFeed = 301;
    static constexpr int kMill = 128;           // the rich farm's, with a slot to buy
    // One bit of notifyOption, with the value 128. Tests set it with |= and clear it with &= ~,
    // which leaves the player's other settings alone.
    static constexpr int kOneTapBuys = 1 << 7;  // the player's setting: no second tap to confirm

    // The farms the rules stand on.
    void onTheNewFarm() {
        loadFarm("new");
        // Brings the castle's cells to the middle, so a tap worked out with screenOf lands on the
        // screen.
        centreOn(60, 50);
    }
    void onTheRichFarm() { loadFarm("rich"); }
    // The farm on the loopback game server, whose account engine applies what the game sends and
    // keeps the other sample farms (a visit loads one); the queue sends every frame.
    void againstTheAccountEngine(const std::string& farm) {
        loadFarm(farm);
        // Lets the game reach the real friend manager, which the visiting rules need.
        FriendManagerSeam::install([] { return FriendManager::getInstance(); });
        connectLoopback();
        loopback_->channel.setPlayerRecord(testsupport::sampleRecord(farm));
        // Checks that the sample players were found. A failed ASSERT leaves just this helper, so
        // the test body asks HasFatalFailure after setup before it goes on.
        ASSERT_GT(devserver::seedSamplePlayers(store_, testsupport::servedFolder() + "players"), 3);
        rules_ = std::make_unique<devserver::AccountRules>(
            loopback_->channel, testsupport::servedFolder() + "amf/1.amf", &store_);
        rules_->install();
        // Sends what loading and connecting put into the queue. The baseline is counted later, so
        // these commands are not mistaken for the rule's own.
        ASSERT_TRUE(settle());
    }
    // The host farm as the game holds it, stored on the server (after a test changed it).
    void storeTheHostFarm(const std::string& farm) {
        // The sample record serves as the container and writeAmf puts the farm's present state
        // into it. Without this step the account engine would judge a command by the farm as it
        // was loaded, for instance a speed-up on a coop it holds to be finished.
        mox::MoxASObject* record = testsupport::sampleRecord(farm);
        host_->writeAmf(record);
        loopback_->channel.setPlayerRecord(record);
    }
    // Whether the server received a command of that prefix since the rule's act began (every command
    // sent first).
    bool serverGot(const std::string& prefix) {
        // An EXPECT, because ASSERT can't be used in a function that returns a value. Settling
        // comes first, as a command still in the queue would count as not sent.
        EXPECT_TRUE(settle());
        const std::vector<std::string> all = received();
        // Skips what was received before the act. rfind with position 0 tests whether the text
        // starts with the prefix, so "90003|" matches that command whatever its arguments are.
        return std::any_of(all.begin() + static_cast<std::ptrdiff_t>(receivedBeforeAct_), all.end(),
                           [&](const std::string& text) { return text.rfind(prefix, 0) == 0; });
    }
    // Two effects of one rule that go together: the first, with a failure when they part.
    static bool together(bool first, bool second, const char* what) {
        // The two must agree in both runs: under a script neither may happen, and without one both
        // must. The caller goes on with the first value.
        EXPECT_EQ(first, second) << what;
        return first;
    }

    // Converts half the content size from the node's own coordinates, so the result does not
    // depend on the node's anchor. For a node of 100 by 40 that is its local point 50, 20.
    static engine::Point centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    }
    // The middle of the picture of a row's card in the open shop.
    engine::Point shopCardPicture(int id) const {
        // The shop must be open already, because the view is used without a null check.
        ShopView* shop = home_->getShopView();
        for (unsigned i = 0; i < shop->numberOfCellsInTableView(shop->getTable()); ++i) {
            // The cast gives null for an index without a cell as well as for a cell of another
            // class, and the test below passes over both.
            auto* cell = dynamic_cast<ShowViewTableCell*>(shop->getTable()->cellAtIndex(i));
            if (cell && cell->getConfig() && cell->getConfig()->gid == id)
                return centreOf(cell->getPicture());
        }
        // Records the failure without stopping the test, and hands back the point 0, 0 so that the
        // caller can carry on.
        ADD_FAILURE() << "no card of " << id;
        return {};
    }
    // The first window of a class on show; null when none.
    template <typename Window>
    Window* shown() const {
        return ui_test::firstShown<Window>(windowLayer_);
    }
    // A window the test opened (past its open animation); null when it is not on show.
    template <typename Window>
    Window* afterItOpens() {
        stepSeconds(0.5);
        return shown<Window>();
    }
    // A tap on a button of the visited farm's roadside shop, which leaves for the neighbour on it (the
    // window tapped goes; on arrival the neighbour's shop opens in a window of its own).
    void tapRoadsideNeighbour(int tag) {
        // Kept in a counted reference because the visit may open a second window of the same
        // class. The later check has to look at the window that was tapped, even after it has left
        // the scene.
        tappedShop_ = shown<LuBianXiaoDianView>();
        ASSERT_NE(tappedShop_, nullptr);
        tap(centreOf(tappedShop_->getButton(tag)));
    }
    bool leftForTheNeighbour(const std::string& name) {
        // The visit command carries the neighbour's name, so this tells the next shop from the
        // previous one as well as whether the player left.
        return together(serverGot("80007|" + name), tappedShop_->getParent() == nullptr,
                        "the window goes with the visit");
    }
    bool badgeShown(int oid) const {
        // A building may have no badge at all or a hidden one, and both count as not shown.
        engine::Sprite* badge = functionLayer(oid)->getNotice();
        return badge && badge->isVisible();
    }
    // A function building of the farm able to finish, ticked by the map, with a window open.
    void readyToFinish(int oid) {
        // Opened so there is something to close: level17StartedAt checks that the start of the
        // script empties the window manager, and that the window stays when the script is held
        // back.
        WindowManager::getInstance()->showSecondOptWindow("a", "b", nullptr);
        functionLayer(oid)->getBuilding()->status = Building::kBuilt;
        // A tick of zero time lets the map look at the new status without anything else growing
        // older.
        grid_->tick(0);
    }
    // The second half of level 17 started at the step, its caller having closed every window first.
    bool level17StartedAt(int step) {
        const bool started = tuto_->levelScript == 17 && tuto_->stepId == step;
        return together(started, WindowManager::getInstance()->getChildCount() == 0,
                        "every window closes for the script");
    }
    // The first tap on a speed-up button of the host's, which asks for a second tap to confirm.
    void tapOnceToSpeedUp(MenuItemSingleImage* button) {
        // The rule is about skipping the confirmation, so it proves nothing on a button that would
        // fire on one tap anyway.
        ASSERT_TRUE(button->needSecondConfirm());
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // The production window of the rich farm's mill, its buttons bought with one tap.
    ProductSelectView* millsWindow() {
        // With the setting on, a single tap on the capacity button sends the command, so the rule
        // measures the script's hold and not the confirmation.
        host_->notifyOption |= kOneTapBuys;
        home_->showProductView(layerOf(kMill));
        stepFrames(1);
        return home_->getProductView();
    }
    // The friends window's cell of the farm on its friends tab; null when none shows it.
    FriendItem* friendsCellOf(const std::string& name) const {
        // The friends window has to be on show. If another tab is open the cast gives null, the
        // loop runs over an empty list, and the helper reports a failure.
        auto* tab = dynamic_cast<MyFriendView*>(shown<FriendView>()->getTabView());
        for (FriendItem* cell : tab ? tab->getPages().getCells() : std::vector<FriendItem*>{}) {
            if (cell->isVisible() && cell->getName() == name)
                return cell;
        }
        ADD_FAILURE() << "no cell of " << name;
        return nullptr;
    }
    // The new farm's one visitor, whose order is the tutorial's first.
    static MoveAbleSprite* theFirstVisitor() {
        MoveAbleSprite* visitor = nullptr;
        for (engine::Ref* entry : *MoveAbleManager::getInstance()->getMoveAnimalList()) {
            if (auto* mover = dynamic_cast<MoveAbleSprite*>(entry);
                mover && mover->getKind() == MoveAbleSprite::kNpc)
                visitor = mover;
        }
        // Order type 1 marks the visitor whose arrival the tutorial reacts to. Another visitor
        // would make the arrival rule meaningless.
        EXPECT_TRUE(visitor && visitor->getOrder()->cid == 1);
        return visitor;
    }
    // The farm loaded, its visitor arrived and stood on the plaza already: it walks in once more (the
    // guide of its first arrival gone), due to stand there at its next tick.
    void theFirstVisitorWalksInAgain() {
        onTheNewFarm();
        MoveAbleSprite* visitor = theFirstVisitor();
        ASSERT_NE(visitor, nullptr);
        const int now = static_cast<int>(GameData::getInstance()->secondNow());
        visitor->walkInAgain(now);
        // An arrival time 60 seconds in the past is already due, so the next tick of the map lets
        // the visitor stand.
        visitor->getOrder()->arrivalTime = now - 60;
        // Clears the guide that the first arrival left, so a guide found later must come from the
        // second one.
        tuto_->initTutoStatus();
    }
    FunctionBuildLayer* functionLayer(int oid) const {
        return dynamic_cast<FunctionBuildLayer*>(layerOf(oid));
    }

    TopLayer* top_ = nullptr;
    WindowLayer* windowLayer_ = nullptr;
    // Declared before rules_, which keeps its address. Members are destroyed in reverse order, so
    // the store outlives the rules.
    devserver::AccountStore store_;
    std::unique_ptr<devserver::AccountRules> rules_;
    // How many commands the server had received before the act. It stays 0 for rules that run
    // without the loopback server.
    std::size_t receivedBeforeAct_ = 0;
    engine::RefPtr<LuBianXiaoDianView> tappedShop_;
    // The tab open before the tap. The act writes it and the same rule's check compares against
    // it.
    int tabBefore_ = 0;
};

// Built once and shared by all the cases. The functions get the fixture as an argument and keep
// none of its state, so the same row can run on a fresh fixture for each sub-stage. The index of a
// row is its test parameter.
const std::vector<HoldRule>& TutoLayerHoldsTest::rules() {
    using T = TutoLayerHoldsTest;
    const auto newFarm = [](T& t) { t.onTheNewFarm(); };
    const auto richFarm = [](T& t) { t.onTheRichFarm(); };
    const auto richOnTheServer = [](T& t) { t.againstTheAccountEngine("rich"); };
    // Arrived at friend-b's roadside shop, whose neighbours in rich's friends list are friend-a and
    // SystemNPC.
    const auto visitedRoadsideShop = [](T& t) {
        t.againstTheAccountEngine("rich");
        // Starts the visit without waiting. Settling lets the server's answer arrive, and the shop
        // then needs its opening animation before its buttons can be tapped.
        FriendManager::getInstance()->visitOtherCityAction("friend-b", FriendManager::kToRoadsideShop);
        ASSERT_TRUE(t.settle());
        ASSERT_NE(t.afterItOpens<LuBianXiaoDianView>(), nullptr);
    };
    // A row gives the name, the setup, the act and the check, with a trailing true for what
    // happens while a script runs. A row added here gets its two test cases without further
    // changes.
    static const std::vector<HoldRule> table = {
        {"a tap on a building", newFarm, [](T& t) { t.tap(screenOf(60, 50, 4, 4)); },
         [](T& t) { return t.screens_->opened == std::vector<std::string>{"repair"}; }},
        {"a HUD button", newFarm,
         [](T& t) {
             const engine::Rect area = t.home_->getSettingBtnArea();
             t.tap({area.getMidX(), area.getMidY()});
         },
         [](T& t) { return t.screens_->opened == std::vector<std::string>{"settings 1"}; }},
        {"a level-up window opens at once", newFarm,
         [](T&) { PlayerManager::getInstance()->playerLevelUp(); },
         [](T& t) {
             // The commands are held back in this rule, so the level itself must stay at 1. During
             // a script the new level waits in deferredLevels, and without one the list stays
             // empty.
             EXPECT_EQ(t.host_->level, 1);
             return t.tuto_->deferredLevels.empty();
         }},
        {"a shop card dragged to the map", newFarm,
         [](T& t) {
             t.home_->showShopView(engine::Integer::create(kChicken));
             t.stepFrames(1);
             const engine::Point picture = t.shopCardPicture(kChicken);
             t.touchBegan(picture);
             // Moving 51 to the right is enough to lift the card out of the shop and put the map
             // into its placing mode.
             t.touchMoved(picture + engine::Point(51, 0));
         },
         [](T& t) {
             // Read before the cancel, which gives the card back.
             const bool placing = t.grid_->getMode() == mox::GridLayer::kAddMode;
             t.touchCancelled(nowhere());  // the card goes back: nothing is bought
             return placing;
         }},
        {"a shop tab", newFarm,
         [](T& t) {
             t.home_->showShopView(engine::Integer::create(kFarmland));
             t.stepFrames(1);
             t.tabBefore_ = t.home_->getShopView()->getCurTab();
             // Picks a tab that is not the open one: 2 when tab 1 is open, otherwise 1. Tapping
             // the open tab would change nothing in either run.
             t.tap(centreOf(t.home_->getShopView()->getTabButton(t.tabBefore_ == 1 ? 2 : 1)));
         },
         [](T& t) { return t.home_->getShopView()->getCurTab() != t.tabBefore_; }},
        {"a pushed new event shows the poster", newFarm,
         [](T&) { commands()->handleResponseCommand(kNewEventPush, devserver::GameChannel::object()); },
         [](T& t) { return t.top_->getPoster() != nullptr; }},
        {"the poster's removal advances the script", newFarm,
         [](T& t) {
             // Shows the poster and takes it away again. With a script running the removal moves
             // the step on from 0; without one the step has to stay 0.
             t.top_->showHasNewActivityAni();
             t.top_->removeActivityAni(0);
         },
         [](T& t) { return t.tuto_->stepId != 0; }, true},
        {"a speed-up button fires on its first tap", [](T& t) { t.againstTheAccountEngine("new"); },
         [](T& t) {
             t.centreOn(60, 50);
             Building* coop = t.layerOf(kCoop)->getBuilding();
             coop->status = Building::kUnderConstruction;
             // Construction began 100 seconds ago, so it is under way. The changed farm then goes
             // to the server, whose engine has to find the same unfinished coop.
             coop->createTime = static_cast<int>(GameData::getInstance()->secondNow()) - 100;
             t.storeTheHostFarm("new");
             t.home_->showBuildCreateTime(t.layerOf(kCoop));
             t.stepFrames(1);
             t.tapOnceToSpeedUp(t.home_->getCreateTimeView()->getSpeedUpButton());
         },
         [](T& t) { return t.serverGot("10005|" + std::to_string(kCoop)); }, true},
        {"the visit HUD shows on a visited farm", newFarm,
         [](T&) {
             // Sets up a visit by hand with the visited player and the notification the HUD
             // listens for, so no server is needed.
             GameData::getInstance()->setVisitedPlayer(
                 mox::Player::generateByAmf(testsupport::sampleRecord("friend-a"), mox::Player::create()));
             engine::NotificationCenter::getInstance()->postNotification("VISIT_OTHER_CITY_SUCC");
         },
         [](T& t) { return t.home_->getVisitLayer()->isVisible(); }},
        {"the event board's badge shows a running event", richFarm, [](T& t) { t.grid_->tick(0); },
         [](T& t) { return t.badgeShown(kEventBoard); }},
        {"the mailbox's badge shows a thank-you card", richFarm, [](T& t) { t.grid_->tick(0); },
         [](T& t) { return t.badgeShown(kMailbox); }},
        {"the visited roadside shop's next arrow", visitedRoadsideShop,
         [](T& t) { t.tapRoadsideNeighbour(LuBianXiaoDianView::kNextArrowTag); },
         [](T& t) { return t.leftForTheNeighbour("SystemNPC"); }},
        {"the visited roadside shop's previous head", visitedRoadsideShop,
         [](T& t) { t.tapRoadsideNeighbour(LuBianXiaoDianView::kPreviousHeadTag); },
         [](T& t) { return t.leftForTheNeighbour("friend-a"); }},
        {"a visited farm's roadside shop opens on arrival", richOnTheServer,
         [](T&) {
             FriendManager::getInstance()->visitOtherCityAction("friend-a", FriendManager::kToRoadsideShop);
         },
         [](T& t) {
             // The visit goes through in both runs. What a script holds back is the shop window,
             // so isInVisit is checked in either case.
             EXPECT_TRUE(t.settle());
             EXPECT_TRUE(GameData::getInstance()->isInVisit());
             return t.shown<LuBianXiaoDianView>() != nullptr;
         }},
        {"the newspaper's refresh",
         [](T& t) {
             t.againstTheAccountEngine("rich");
             t.screens_->WindowManager::showPaperWindow();  // the real one, past the recorder
             ASSERT_NE(t.afterItOpens<PaperWindow>(), nullptr);
             ASSERT_TRUE(t.settle());
             t.advance(
                 GameConfig::getRow<PaperConfig>(PaperConfig::kRowId)->refreshTime);  // the free one is due
             t.stepFrames(1);
         },
         [](T& t) {
             // Held: in a script the tap may close the window.
             engine::RefPtr<MenuItemSingleImage> refresh(t.shown<PaperWindow>()->getRefreshButton());
             t.tap(centreOf(refresh.get()));
             // Without a free refresh the button asks to be tapped again, and the second tap
             // stands for the player's yes.
             if (refresh->isInsecondConfirm())
                 t.tap(centreOf(refresh.get()));  // the player confirms
         },
         [](T& t) { return t.serverGot("90003|"); }},
        {"a friends tab", richOnTheServer,
         [](T& t) {
             t.screens_->WindowManager::showFriendInfoWindow();  // the real one, past the recorder
             FriendView* friends = t.afterItOpens<FriendView>();
             ASSERT_NE(friends, nullptr);
             t.tap(centreOf(friends->getContent()
                                ->getChildByTag(FriendView::kMenuTag)
                                ->getChildByTag(FriendView::kRecommendedTab)));
         },
         [](T& t) {
             // Reads the tab first, and then settles the queue to see whether the tab asked the
             // server for its players.
             const bool switched = t.shown<FriendView>()->getCurTab() == FriendView::kRecommendedTab;
             return together(switched, t.serverGot("80009|"), "the recommended tab asks for its players");
         }},
        {"the tavern's finish starts its script", richFarm, [](T& t) { t.readyToFinish(kTavern); },
         [](T& t) { return t.level17StartedAt(1603); }},
        {"the dock's finish starts its script", richFarm, [](T& t) { t.readyToFinish(kDock); },
         [](T& t) { return t.level17StartedAt(1605); }},
        {"the HUD fades when the player is idle", newFarm,
         [](T& t) {
             // Idle time is counted while the game is running. The count starts here, 100 seconds
             // pass without a touch, and the HUD's tick then decides whether to fade.
             GameData::getInstance()->isInGame = true;
             t.top_->startCalTime();
             t.advance(100);
             t.home_->tick(0);  // as the root layer ticks it
         },
         [](T& t) { return !t.home_->isShown(); }},
        {"the animal status bar's speed-up fires on its first tap",
         [](T& t) {
             t.againstTheAccountEngine("rich");
             // Clears the one-tap setting, since with it the first tap would fire with or without
             // a script.
             t.host_->notifyOption &= ~kOneTapBuys;
             Animal* chicken = dynamic_cast<AnimalBuildLayer*>(t.layerOf(kRichCoop))
                                   ->getAnimalByOid(kEatingChicken)
                                   ->getAnimal();
             // The meal began 300 seconds ago and is still going. The server gets the same farm,
             // so it can accept a speed-up for this animal.
             chicken->eatTime = static_cast<int>(GameData::getInstance()->secondNow()) - 300;
             t.storeTheHostFarm("rich");
         },
         [](T& t) {
             engine::Array* feed = engine::Array::create();
             feed->addObject(GameConfig::getRow<ItemConfig>(kChickenFeed));
             t.home_->showOperateLayer(t.layerOf(kRichCoop), feed, kEatingChicken);
             t.stepFrames(1);
             t.tapOnceToSpeedUp(t.home_->getOperateLayer()->getStatusBar()->getSpeedUpButton());
         },
         [](T& t) { return t.serverGot("20002|" + std::to_string(kEatingChicken)); }, true},
        {"the production window's star button", richFarm,
         [](T& t) {
             ProductSelectView* window = t.millsWindow();
             ASSERT_NE(window, nullptr);
             t.tap(centreOf(window->getQueuePanel()
                                ->getChildByTag(ProductSelectView::kStarLayerTag)
                                ->getChildByTag(ProductSelectView::kMenuTag)
                                ->getChildByTag(ProductSelectView::kStarButtonTag)));
         },
         [](T& t) { return t.afterItOpens<StarInfoWindow>() != nullptr; }},
        {"the production window's capacity button", richOnTheServer,
         [](T& t) {
             ProductSelectView* window = t.millsWindow();
             ASSERT_NE(window, nullptr);
             // The mill must still have a slot for sale, or a missing command would say nothing
             // about the script.
             ASSERT_TRUE(window->getAddSlotButton()->isVisible());
             t.tap(centreOf(window->getAddSlotButton()->getAddBtn()));
         },
         [](T& t) { return t.serverGot("10008|" + std::to_string(kMill)); }},
        {"the friends window points at the game's own farms", richOnTheServer,
         [](T& t) {
             t.screens_->WindowManager::showFriendInfoWindow();  // the real one, past the recorder
             ASSERT_NE(t.afterItOpens<FriendView>(), nullptr);
         },
         [](T& t) {
             // Checked in both runs, so the arrow has to be tied to the game's own farm and not
             // appear on every cell.
             FriendItem* player = t.friendsCellOf("friend-a");
             EXPECT_TRUE(player && !player->getArrow()) << "a player's farm carries no arrow";
             FriendItem* ours = t.friendsCellOf("SystemNPC");
             return ours && ours->getArrow();
         },
         true},
        {"the settings window points at its social-account button", newFarm,
         [](T& t) {
             t.screens_->WindowManager::showSettingView(SystemSettingView::kSettingTab);  // the real one
             ASSERT_NE(t.afterItOpens<SystemSettingView>(), nullptr);
         },
         [](T& t) {
             // The cast gives null when the window shows something other than the settings tab,
             // and the rule then reports a failure as well as no arrow.
             auto* settings = dynamic_cast<SettingView*>(t.shown<SystemSettingView>()->getTabContent());
             EXPECT_NE(settings, nullptr);
             return settings && settings->getArrow();
         },
         true},
        {"the first visitor's arrival shows the guide", [](T& t) { t.theFirstVisitorWalksInAgain(); },
         [](T& t) { t.grid_->tick(0); },  // the map ticks its figures
         [](T& t) {
             // The visitor arrives in both runs. It is the guide that a running script holds back,
             // so its absence must not come from a visitor who is still walking.
             EXPECT_NE(theFirstVisitor()->getClipIndex(), MoveAbleSprite::kArriving);
             return t.tuto_->npcNode != nullptr;
         }},
    };
    return table;
}

// Runs one row at one sub-stage. The sub-stage is set between setup and act, so both runs of a row
// start from the same farm. A plain rule expects true at 0 and false at 1, and a rule marked
// onlyInAScript the reverse.
TEST_P(TutoLayerHoldsTest, TheGameHoldsBackOnlyWhileAScriptRuns) {
    const auto [index, subStage] = GetParam();
    const HoldRule& rule = rules()[static_cast<std::size_t>(index)];
    rule.setup(*this);
    // A failed ASSERT inside a setup function leaves that function alone, so the test has to ask
    // here before it acts on a half-built farm.
    ASSERT_FALSE(HasFatalFailure());
    // The baseline is taken after setup and before the act. Rules without a server have no
    // loopback to ask.
    if (loopback_)
        receivedBeforeAct_ = received().size();
    tuto_->subStage = subStage;
    rule.act(*this);
    // Gives effects that wait for the next frame the time to show before the check.
    stepFrames(2);
    EXPECT_EQ(rule.happened(*this), (subStage == 0) != rule.onlyInAScript);
}

// "a tap on a building" at sub-stage 0: ATapOnABuilding_WithNoScript.
std::string holdCaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    // GoogleTest takes letters, digits and underscores in a parameter name, so spaces end a word
    // and other signs are dropped. "the poster's removal" becomes ThePostersRemoval, and
    // "speed-up" becomes Speedup because the hyphen does not start a new word.
    std::string name;
    bool upper = true;
    for (const char* c = TutoLayerHoldsTest::rules()[static_cast<std::size_t>(std::get<0>(info.param))].name;
         *c; ++c) {
        // The cast to unsigned char is needed because isalnum and toupper are undefined for
        // negative values, which a plain char can hold.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else if (*c == ' ') {
            upper = true;
        }
    }
    // The suffix keeps the two runs of a row apart, as parameter names have to be unique within
    // the suite.
    return name + (std::get<1>(info.param) == 0 ? "_WithNoScript" : "_WhileAScriptRuns");
}

// Pairs each row index with the sub-stages 0 and 1. The range comes from the table's size, so it
// grows along with the table.
INSTANTIATE_TEST_SUITE_P(
    EveryRule, TutoLayerHoldsTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(TutoLayerHoldsTest::rules().size())),
                       ::testing::Values(0, 1)),
    holdCaseName);

}  // namespace
}  // namespace tuto_test
