// The exploration party at the dock (building 113) on the fixture farm against the loopback server's
// account engine: an own adventurer and a friend's helper chosen through the choose window, a clover
// bought through the material window, the start, the members taken out through the detail window,
// each command applied to the stored account and read back by a log-in; the choose window's pages,
// the empty party's tip.
#include "views/social/NpcExploreWindow.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "model/EmployInfo.h"
#include "model/NpcConfig.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/SystemConfig.h"
#include "tests/views/social/TavernFixture.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/PageBarLayer.h"
#include "ui/SecondOptConfirmWindow.h"
#include "views/economy/BuyMateralWindow.h"
#include "views/social/ExploreNpcDetailWindow.h"
#include "views/social/ExploreNpcItem.h"
#include "views/social/ExploreSelectNpcWindow.h"
#include "world/BuildingLayer.h"

namespace {

class NpcExploreWindowTest : public tavern_test::TavernFixture {
protected:
    void SetUp() override {
        TavernFixture::SetUp();
        loadExploringRich();
        centreOn(66, 60);
        advance(301);  // 802 has rested
        stepFrames(1);
    }
    NpcExploreWindow* open(int level = 1) {
        manager()->showExploreNpcSelectWindows(layerOf(kDock), level);
        stepSeconds(0.5);
        return shown<NpcExploreWindow>();
    }
    // The newest window of a class.
    template <typename Window>
    Window* top() const {
        const auto& children = windowLayer_->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* window = dynamic_cast<Window*>(*it))
                return window;
        }
        return nullptr;
    }
    ExploreSelectNpcWindow* choose(NpcExploreWindow* party, int slot) {
        tapOn(party->getCard(slot));
        stepSeconds(0.5);
        return top<ExploreSelectNpcWindow>();
    }
    static void press(engine::MenuItem* item) { item->activate(); }
    // The next day's list of helpers taken is empty, on the server and here.
    void newDay() {
        ASSERT_TRUE(settle());
        GameData::getInstance()->getPlayer()->dailyInfo->exploreHelpFriends->removeAllObjects();
        loopback_->channel.setPlayerRecord(GameData::getInstance()->getPlayer()->toAmf());
    }
    PlayerExplore* dock() const { return GameData::getInstance()->getPlayer()->myPlayerExploreByCid(1012); }
    static std::string text(engine::LabelTTF* label) { return label ? label->getString() : ""; }
};

TEST_F(NpcExploreWindowTest, AnEmptyPartyShowsTheLevelAndEmptyCardsAndIsNotSent) {
    NpcExploreWindow* party = open(1);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(text(party->getTitleLabel()), "Basic exploration");
    EXPECT_EQ(text(party->getTimeLabel()).rfind("TIME:", 0), 0u);
    for (int slot = 0; slot < NpcExploreWindow::kSlots; ++slot)
        EXPECT_EQ(party->getCard(slot)->getNpc(), nullptr) << slot;
    EXPECT_EQ(party->getCard(NpcExploreWindow::kHelperSlot)->getType(), ExploreNpcItem::kHelperType);
    EXPECT_EQ(text(party->getCloverCount()), "0");
    EXPECT_TRUE(party->getCloverPrice()->isVisible());
    EXPECT_TRUE(party->getBoosterButton()->isVisible());

    press(dynamic_cast<engine::MenuItem*>(button(party->getFrame(), NpcExploreWindow::kStartTag)));
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"The party cannot be empty"}));
    EXPECT_EQ(party->getParent(), windowLayer_);  // stays open to be filled
    EXPECT_TRUE(exploreCommands().empty());
}

TEST_F(NpcExploreWindowTest, ThePartyIsChosenBoostedAndStartedAndALogInShowsIt) {
    NpcExploreWindow* party = open(1);
    // Own slot: only 802 is free and rested (801 is on exploration 157).
    ExploreSelectNpcWindow* own = choose(party, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isHelperMode());
    ASSERT_EQ(own->getCandidates()->count(), 1u);
    EXPECT_EQ(own->candidateAt(0)->gid, kRested);
    EXPECT_EQ(own->getMaterialId(0), 401);
    EXPECT_TRUE(own->getLine(5)->isVisible());
    press(own->getSendButton());
    EXPECT_EQ(top<ExploreSelectNpcWindow>(), nullptr);
    EXPECT_EQ(party->getCard(0)->getNpc()->gid, kRested);
    EXPECT_EQ(dock()->exploreLevel, 1);

    // The helper slot: friend-a (friend-b lends none) was taken today: marked, and not sent.
    ExploreSelectNpcWindow* helper = choose(party, NpcExploreWindow::kHelperSlot);
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->isHelperMode());
    ASSERT_EQ(helper->getCandidates()->count(), 1u);
    EXPECT_TRUE(helper->getCell(0)->getChildByTag(ExploreSelectNpcWindow::kCellMarkTag)->isVisible());
    EXPECT_FALSE(helper->getSendButton()->isEnabled());
    EXPECT_FALSE(helper->getLine(4)->isVisible());
    press(dynamic_cast<engine::MenuItem*>(button(helper->getFrame(), ExploreSelectNpcWindow::kCloseTag)));
    // A new day empties the list: friend-a can be sent.
    newDay();
    helper = choose(party, NpcExploreWindow::kHelperSlot);
    ASSERT_TRUE(helper->getSendButton()->isEnabled());
    press(helper->getSendButton());
    EXPECT_EQ(party->getCard(NpcExploreWindow::kHelperSlot)->getNpc()->friendName, kFriend);
    EXPECT_EQ(text(party->getGoldLabel()), std::to_string(dock()->getGold()));

    // No clover: the material window buys one, then the booster is used.
    press(party->getBoosterButton());
    BuyMateralWindow* buy = top<BuyMateralWindow>();
    ASSERT_NE(buy, nullptr);
    buy->menuCallback(buy->getBuyButton());
    stepFrames(1);
    EXPECT_EQ(dock()->useExtItem, 1);
    EXPECT_FALSE(party->getBoosterButton()->isVisible());
    EXPECT_TRUE(party->getBoosterMark()->isVisible());
    EXPECT_FALSE(party->getCloverPrice()->isVisible());

    // The start button closes its own window inside its call, nothing else holding it.
    press(dynamic_cast<engine::MenuItem*>(button(party->getFrame(), NpcExploreWindow::kStartTag)));
    drainAutoreleasePool();
    EXPECT_EQ(shown<NpcExploreWindow>(), nullptr);
    EXPECT_EQ(dock()->status, PlayerExplore::kExploring);
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70102|802,113,1", "70103|113,friend-a",
                                                           "60000|9:1,", "70109|113", "70104|113"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    mox::Player* again = logInAgain();
    PlayerExplore* kept = again->myPlayerExploreByCid(1012);
    EXPECT_EQ(kept->status, PlayerExplore::kExploring);
    EXPECT_EQ(kept->helperName(), kFriend);
    EXPECT_EQ(kept->useExtItem, 1);
    EXPECT_EQ(again->myPlayerExploreNPC(kRested)->exporeId, kept->gid);
}

TEST_F(NpcExploreWindowTest, TheDetailWindowTakesMembersOutAskingOnlyWhenItCosts) {
    NpcExploreWindow* party = open(1);
    press(choose(party, 0)->getSendButton());
    newDay();
    press(choose(party, NpcExploreWindow::kHelperSlot)->getSendButton());

    // The helper goes for nothing and without a question.
    tapOn(party->getCard(NpcExploreWindow::kHelperSlot));
    ExploreNpcDetailWindow* detail = top<ExploreNpcDetailWindow>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCard()->getType(), ExploreNpcItem::kHelperType);
    press(dynamic_cast<engine::MenuItem*>(button(detail->getFrame(), ExploreNpcDetailWindow::kRemoveTag)));
    EXPECT_EQ(top<SecondOptConfirmWindow>(), nullptr);
    EXPECT_EQ(top<ExploreNpcDetailWindow>(), nullptr);
    EXPECT_FALSE(dock()->hasHelpers());

    // An own adventurer costs npcRecoverMoney (2): asked with the price first.
    const int money = GameData::getInstance()->getPlayer()->money;
    tapOn(party->getCard(0));
    detail = top<ExploreNpcDetailWindow>();
    ASSERT_NE(detail, nullptr);
    press(dynamic_cast<engine::MenuItem*>(button(detail->getFrame(), ExploreNpcDetailWindow::kRemoveTag)));
    SecondOptConfirmWindow* confirm = top<SecondOptConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    confirm->menuCallback(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kConfirmTag));
    EXPECT_EQ(top<ExploreNpcDetailWindow>(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->money, money - 2);
    // The last own member out drops the level too.
    EXPECT_EQ(dock()->exploreLevel, 0);
    EXPECT_EQ(party->getCard(0)->getNpc(), nullptr);
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70102|802,113,1", "70103|113,friend-a",
                                                           "70110|113", "70108|113,802"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    mox::Player* again = logInAgain();
    EXPECT_EQ(again->myPlayerExploreByCid(1012)->exploreLevel, 0);
    EXPECT_EQ(again->myPlayerExploreNPC(kRested)->exporeId, 0);
}

TEST_F(NpcExploreWindowTest, WithoutARemovalPriceAnOwnMemberLeavesUnasked) {
    SystemConfig* settings = GameData::getSystemConfig();
    const int price = settings->npcRecoverMoney;
    settings->npcRecoverMoney = 0;
    NpcExploreWindow* party = open(1);
    press(choose(party, 0)->getSendButton());
    tapOn(party->getCard(0));
    ExploreNpcDetailWindow* detail = top<ExploreNpcDetailWindow>();
    ASSERT_NE(detail, nullptr);
    press(dynamic_cast<engine::MenuItem*>(button(detail->getFrame(), ExploreNpcDetailWindow::kRemoveTag)));
    EXPECT_EQ(top<SecondOptConfirmWindow>(), nullptr);
    EXPECT_EQ(dock()->npcList ? dock()->npcList->count() : 0u, 0u);
    const auto commands = exploreCommands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "70108|113,802");
    EXPECT_EQ(dialogs_->outOfStep, 0);
    settings->npcRecoverMoney = price;
}

TEST_F(NpcExploreWindowTest, FiveCandidatesMakeTwoPagesTurnedBySwipesOf51PointsNot50) {
    // Three more rested adventurers, on this client only (nothing is sent).
    mox::Player* player = GameData::getInstance()->getPlayer();
    for (int kind : {30101, 30102, 30103}) {
        PlayerExploreNPC* npc = PlayerExploreNPC::create(GameConfig::getRow<NpcConfig>(kind));
        player->employInfo->employNpcList->addObject(npc);
    }
    player->myPlayerExploreNPC(kOnSite)->exporeId = 0;  // five free
    NpcExploreWindow* party = open(1);
    ExploreSelectNpcWindow* own = choose(party, 1);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->getCandidates()->count(), 5u);
    EXPECT_EQ(own->getPageCount(), 2);
    EXPECT_EQ(own->getPageBar()->getPageCount(), 2);
    EXPECT_TRUE(own->getSendButton()->isEnabled());

    const engine::Point start = middleOf(own->getCell(1));
    const struct {
        float by;
        int page;
    } swipes[] = {{50, 0}, {51, 1}, {-51, 0}};
    for (const auto& swipe : swipes) {
        touchBegan(start);
        touchMoved(start + engine::Point(0, swipe.by));
        touchEnded(start + engine::Point(0, swipe.by));
        stepFrames(1);
        EXPECT_EQ(own->getPage(), swipe.page) << swipe.by;
    }
    // Page 2 holds the fifth alone; its first cell sends it.
    touchBegan(start);
    touchMoved(start + engine::Point(0, 60));
    touchEnded(start + engine::Point(0, 60));
    stepFrames(1);
    EXPECT_FALSE(own->getCell(1)->isVisible());
    PlayerExploreNPC* fifth = own->candidateAt(0);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth, own->getCandidates()->objectAtIndex(4));
    tapOn(own->getCell(0));
    EXPECT_EQ(own->getPreview()->getNpc(), fifth);
}

}  // namespace
