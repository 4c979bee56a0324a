// The roadside shop's actions against the loopback game server's account engine, the rich farm at
// home and visiting friend-a: every command is applied to the stored accounts, a sale on the server
// reaches the host by the pushed slot, and a purchase from friend-a's shop moves goods and gold only
// with its reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ModelKeyTable.h"
#include "model/PlayerOrder.h"
#include "tests/views/economy/RoadsideServerFixture.h"
#include "views/economy/PlayerOrderManager.h"

namespace {

using economy_test::RoadsideServerFixture;

class PlayerOrderManagerScenarioTest : public RoadsideServerFixture {
protected:
    static PlayerOrderManager& orders() { return *PlayerOrderManager::getInstance(); }
};

TEST_F(PlayerOrderManagerScenarioTest, ListingASaleOnTheServerAndCollectingItKeepTheStoredFarmInStep) {
    ASSERT_EQ(orders().addOrderAction(102, 6, 42, 1, 3), PlayerOrderManager::kDone);
    ASSERT_EQ(orders().collectOrderAction(2), PlayerOrderManager::kDone);
    EXPECT_EQ(sent("9000"), (std::vector<std::string>{"90000|102,6,42,1,3", "90005|2"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(stored()->getOrderByIndex(3)->status, PlayerOrder::kOnSale);
    EXPECT_EQ(stored()->getItems(102), 6);
    EXPECT_EQ(stored()->gold, host_->gold);

    // Another player buys slot 3 on the server, which pushes the slot's record.
    mox::MoxASObject* soldRecord = nullptr;
    loopback_->channel.editPlayerRecord([&](mox::MoxASObject* record) {
        mox::Player* farm = mox::Player::generateByAmf(record, mox::Player::create());
        PlayerOrder* slot = farm->getOrderByIndex(3);
        slot->status = PlayerOrder::kSold;
        slot->buyName = "friend-a";
        farm->writeAmf(record);
        soldRecord = slot->toAmf();
        soldRecord->retain();
        return true;
    });
    loopback_->channel.push(91004, soldRecord);
    soldRecord->release();
    // The push reaches the game in a frame.
    for (int frame = 0; frame < 300 && host_->getOrderByIndex(3)->status != PlayerOrder::kSold; ++frame) {
        stepFrames(1);
        testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    ASSERT_EQ(host_->getOrderByIndex(3)->status, PlayerOrder::kSold);
    const int gold = host_->gold;
    ASSERT_EQ(orders().collectOrderAction(3), PlayerOrderManager::kDone);
    EXPECT_EQ(sent("90005"), (std::vector<std::string>{"90005|2", "90005|3"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(host_->gold, gold + 42);
    EXPECT_EQ(stored()->gold, host_->gold);
}

TEST_F(PlayerOrderManagerScenarioTest, BuyingFromAFriendsShopMovesGoodsAndGoldWithTheReply) {
    GameData::getInstance()->setVisitedPlayer(
        mox::Player::generateByAmf(testsupport::sampleRecord("friend-a"), nullptr));
    const int gold = host_->gold;
    const int wheat = host_->getItems(101);
    ASSERT_EQ(orders().buyOrderAction(1, "friend-a"), PlayerOrderManager::kDone);
    EXPECT_EQ(host_->gold, gold);  // nothing before the reply
    EXPECT_EQ(sent("9000"), std::vector<std::string>{"90004|1,friend-a"});
    EXPECT_EQ(host_->gold, gold - 30);
    EXPECT_EQ(host_->getItems(101), wheat + 5);
    EXPECT_EQ(GameData::getInstance()->getCurShowPlayer()->getOrderByIndex(1)->status, PlayerOrder::kSold);
    EXPECT_EQ(storedFarm("friend-a")->getOrderByIndex(1)->buyName, "farmer-rich");
    EXPECT_EQ(stored()->gold, host_->gold);
    // The listing is sold now: a second purchase is refused on the spot, nothing sent.
    EXPECT_EQ(orders().buyOrderAction(1, "friend-a"), PlayerOrderManager::kRefused);
    EXPECT_EQ(sent("9000").size(), 1u);
    EXPECT_EQ(dialogs_->outOfStep, 0);
    GameData::getInstance()->setVisitedPlayer(nullptr);
}

}  // namespace
