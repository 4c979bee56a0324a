// The results of an exploration at the dock (building 113) on the rich farm against the loopback
// server's account engine: 802 and friend-a's helper sent, started and come home on the clock; the
// result row with each member's clip by result, the items window with its member layers, the ending
// paid out and read back by a log-in; a full storage keeping the exploration for later; a level-up
// waiting for the windows to close.
#include "views/social/NpcExploreResultWindow.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "model/Building.h"
#include "model/ItemConfig.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/views/social/TavernFixture.h"
#include "ui/CommandEffectLayer.h"
#include "views/economy/CapacityNoEnoughWindow.h"
#include "views/social/ExploreNpcLevelUpWindow.h"
#include "views/social/NpcExpoloreGetWindow.h"
#include "world/BuildingLayer.h"

namespace {

class NpcExploreResultWindowTest : public tavern_test::TavernFixture {
protected:
    void SetUp() override {
        TavernFixture::SetUp();
        loadRichWithRules();
        centreOn(66, 60);
        advance(301);  // 802 has rested
        stepFrames(1);
        Building* building = layerOf(kDock)->getBuilding();
        ExploreManager* manager = ExploreManager::getInstance();
        ASSERT_EQ(manager->addNpcToExploreAction(kRested, building, 1, {}), ExploreManager::kDone);
        ASSERT_EQ(manager->addFrinedNPCToExploreAction(building, kFriend), ExploreManager::kDone);
        ASSERT_EQ(manager->startExploreAction(building), ExploreManager::kDone);
        ASSERT_TRUE(settle());  // started on the server at the same second
        advance(7200);          // level 1 at the dock
        grid_->tick(1);         // the building's tick marks it finished
        ASSERT_EQ(dock()->status, PlayerExplore::kFinished);
    }
    PlayerExplore* dock() const { return GameData::getInstance()->getPlayer()->myPlayerExploreByCid(1012); }
    PlayerExploreNPC* rested() const {
        return GameData::getInstance()->getPlayer()->myPlayerExploreNPC(kRested);
    }
    NpcExploreResultWindow* open() {
        manager()->showExploreResultWindows(layerOf(kDock));
        stepSeconds(0.5);
        return shown<NpcExploreResultWindow>();
    }
    // The result window's next (or close) button: the items window on top.
    // Pressed as the menu does, nothing else holding the window: it closes itself inside the call.
    NpcExpoloreGetWindow* next(NpcExploreResultWindow* result, int tag = NpcExploreResultWindow::kNextTag) {
        static_cast<engine::MenuItem*>(button(result->getFrame(), tag))->activate();
        drainAutoreleasePool();
        EXPECT_EQ(shown<NpcExploreResultWindow>(), nullptr);
        stepSeconds(0.5);
        return shown<NpcExpoloreGetWindow>();
    }
    static KPXMovieClipStage* clipOf(engine::Node* cell) {
        for (engine::Node* child : cell->getChildren()) {
            if (auto* clip = dynamic_cast<KPXMovieClipStage*>(child))
                return clip;
        }
        return nullptr;
    }
    static bool hasStars(engine::Node* cell) {
        for (engine::Node* child : cell->getChildren()) {
            if (dynamic_cast<CommandEffectLayer*>(child))
                return true;
        }
        return false;
    }
};

TEST_F(NpcExploreResultWindowTest, ClosingTheResultsLeadsToTheItemsWhoseOkEndsTheExplorationForGood) {
    const int gold = GameData::getInstance()->getPlayer()->gold;
    engine::RefPtr<engine::Array> finds(dock()->getExplorItems());
    NpcExploreResultWindow* result = open();
    ASSERT_NE(result, nullptr);
    // 802 in slot 0, the helper in slot 3; the party's reward is two shares.
    ASSERT_EQ(result->getCells()->count(), 2u);
    EXPECT_FLOAT_EQ(static_cast<engine::Node*>(result->getCells()->objectAtIndex(0))->getPositionX(), 25);
    EXPECT_FLOAT_EQ(static_cast<engine::Node*>(result->getCells()->objectAtIndex(1))->getPositionX(), 475);
    EXPECT_EQ(result->getGoldLabel()->getString(), "400");
    EXPECT_EQ(result->getLevelLabel()->getString(), "Basic exploration");

    NpcExpoloreGetWindow* items = next(result, NpcExploreResultWindow::kCloseTag);
    ASSERT_NE(items, nullptr);
    EXPECT_FLOAT_EQ(items->getContent()->getContentSize().height, 440);
    EXPECT_FLOAT_EQ(items->getScroll()->getContentOffset().y, 240 - 440);
    ASSERT_NE(items->getMember(2), nullptr);
    EXPECT_EQ(
        static_cast<engine::LabelTTF*>(items->getMember(1)->getChildByTag(NpcExpoloreGetWindow::kNameTag))
            ->getString(),
        "Ida");
    static_cast<engine::MenuItem*>(button(items->getFrame(), NpcExpoloreGetWindow::kOkTag))->activate();
    drainAutoreleasePool();
    EXPECT_EQ(shown<NpcExpoloreGetWindow>(), nullptr);
    EXPECT_EQ(dock()->status, PlayerExplore::kIdle);
    EXPECT_EQ(dock()->exploreNum, 1);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->gold, gold + 400);
    EXPECT_GT(rested()->retainCoolTime(), 0);
    EXPECT_EQ(exploreCommands(),
              (std::vector<std::string>{"70102|802,113,1", "70103|113,friend-a", "70104|113", "70105|113"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    mox::Player* again = logInAgain();
    EXPECT_EQ(again->gold, gold + 400);
    EXPECT_EQ(again->myPlayerExploreByCid(1012)->exploreNum, 1);
    EXPECT_EQ(again->myPlayerExploreByCid(1012)->status, PlayerExplore::kIdle);
    EXPECT_GT(finds->count(), 0u);
}

TEST_F(NpcExploreResultWindowTest, EachResultPlaysItsClipAndOnlyABigSuccessItsStars) {
    const struct {
        int result;
        const char* clip;
        bool stars;
    } cases[] = {{0, "fail", false}, {1, "success2", false}, {2, "success1", true}};
    for (const auto& c : cases) {
        rested()->exporeResult = c.result;
        NpcExploreResultWindow* result = open();
        auto* cell = static_cast<engine::Node*>(result->getCells()->objectAtIndex(0));
        KPXMovieClipStage* clip = clipOf(cell);
        ASSERT_NE(clip, nullptr) << c.result;
        ASSERT_EQ(clip->getMovieClipInstances().size(), 1u);
        EXPECT_EQ(clip->getMovieClipInstances().front()->getName(), c.clip);
        EXPECT_LT(clip->getMovieClipInstances().front()->getRepeat(), 0);
        EXPECT_EQ(hasStars(cell), c.stars) << c.result;
        result->removeFromParent();
    }
}

TEST_F(NpcExploreResultWindowTest, FiveFindsShowThreeAndAddFiveAndALevelUpWaitsForTheWindows) {
    constexpr int kCorn = 102;
    rested()->exporeItems = "102,102,102,102,102";
    dock()->helperItems = "";
    rested()->exploreNum = 2;  // the third exploration makes level 2
    const int corn = GameData::getInstance()->getPlayer()->getItems(kCorn);
    NpcExpoloreGetWindow* items = next(open());
    ASSERT_NE(items, nullptr);
    engine::Node* member = items->getMember(1);
    for (int tag = NpcExpoloreGetWindow::kFirstItemTag; tag < NpcExpoloreGetWindow::kFirstItemTag + 3; ++tag)
        EXPECT_NE(member->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(member->getChildByTag(NpcExpoloreGetWindow::kFirstItemTag + 3), nullptr);
    engine::RefPtr<NpcExpoloreGetWindow> held(items);
    items->menuCallback(button(items->getFrame(), NpcExpoloreGetWindow::kOkTag));
    EXPECT_EQ(GameData::getInstance()->getPlayer()->getItems(kCorn), corn + 5);
    EXPECT_EQ(rested()->curLevel(), 2);
    // The adventurer's level-up waits in the queue (the root layer's tick) while a window is open, here
    // the player's own level-up from the experience.
    ASSERT_GT(windowCount(), 0);
    manager()->tick(0);
    EXPECT_EQ(shown<ExploreNpcLevelUpWindow>(), nullptr);
    windowLayer_->removeAllChildren();
    manager()->tick(0);
    EXPECT_NE(shown<ExploreNpcLevelUpWindow>(), nullptr);
}

TEST_F(NpcExploreResultWindowTest, FindsThatDoNotFitOpenTheStorageWindowAndTheExplorationEndsLater) {
    // Both stores full: whichever the finds need is short.
    mox::Player* player = GameData::getInstance()->getPlayer();
    constexpr int kWheat = 101, kPlank = 801;
    const int wheat = player->getItems(kWheat), plank = player->getItems(kPlank);
    player->addItems(kWheat, player->foodsMax(), false);
    player->addItems(kPlank, player->goodsMax(), false);
    engine::RefPtr<NpcExpoloreGetWindow> items(next(open()));
    items->menuCallback(button(items->getFrame(), NpcExpoloreGetWindow::kOkTag));
    EXPECT_NE(shown<CapacityNoEnoughWindow>(), nullptr);
    EXPECT_EQ(dock()->status, PlayerExplore::kFinished);
    EXPECT_EQ(player->getItems(kWheat), wheat + player->foodsMax());
    EXPECT_TRUE(exploreCommands().size() == 3u);  // no 70105
    manager()->removeAllWindow();

    // Room made: the windows end it now.
    player->addItems(kWheat, wheat - player->getItems(kWheat), false);
    player->addItems(kPlank, plank - player->getItems(kPlank), false);
    items = next(open());
    items->menuCallback(button(items->getFrame(), NpcExpoloreGetWindow::kCloseTag));
    EXPECT_EQ(dock()->status, PlayerExplore::kIdle);
    EXPECT_EQ(exploreCommands().back(), "70105|113");
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

}  // namespace
