#include "devserver/RoadsideRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "tests/devserver/RulesFixture.h"
#include "tests/support/SampleContent.h"

namespace devserver {
namespace {

using mox::MoxASObject;
using P = const mox::Player&;

// The rich sample farm's clock: its advert is free, its free newspaper due at ...020.
constexpr double kNow = 1700000000;

using Case = RuleCase;

// The host "rich" on a server whose account store holds the two friends' farms.
class RoadsideRulesTest : public RulesFixture {
protected:
    RoadsideRulesTest() : RulesFixture(kNow) {}

    void SetUp() override {
        RulesFixture::SetUp();
        for (const char* name : {"friend-a", "friend-b"}) {
            MoxASObject* farm = testsupport::sampleRecord(name);
            ASSERT_TRUE(store_.addSamplePlayer(GameConfig::textValue(farm->valueForKey("uuid")), name,
                                               GameChannel::recordBytes(farm)));
        }
        channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
    }

    mox::Player* farmOf(const std::string& name) {
        MoxASObject* record = GameChannel::recordFromBytes(store_.findByName(name)->farm);
        return mox::Player::generateByAmf(record, mox::Player::create());
    }
};

TEST_F(RoadsideRulesTest, TheShopsRulesApplyToTheStoredAccountOrRefuseChangingNothing) {
    const Case cases[] = {
        {90000, "102,6,42,1,3", true,
         [](P b, P a, MoxASObject* reply) {
             EXPECT_EQ(a.getItems(102), b.getItems(102) - 6);
             EXPECT_EQ(a.getOrderByIndex(3)->status, PlayerOrder::kOnSale);
             EXPECT_EQ(a.orderInfo->lastAdTime, static_cast<int>(kNow));
             EXPECT_EQ(reply->valueForKey("position")->getIntValue(), 3);
             EXPECT_EQ(reply->valueForKey("itemNum")->getIntValue(), 6);
             // The sample's slot 3 names no owner: the record names the host.
             EXPECT_EQ(GameConfig::textValue(reply->valueForKey("ownName")), "farmer-rich");
             EXPECT_EQ(a.getOrderByIndex(3)->ownName, "farmer-rich");
         }},
        // Slot 5 is one the capacity opens (a friend's), never stored: the rule makes the missing ones.
        {90000, "102,6,42,0,5", true,
         [](P, P a, MoxASObject* reply) {
             ASSERT_EQ(a.playerOrderList->count(), 5u);
             EXPECT_EQ(a.getOrderByIndex(4)->status, PlayerOrder::kEmpty);
             EXPECT_EQ(a.getOrderByIndex(5)->status, PlayerOrder::kOnSale);
             EXPECT_EQ(reply->valueForKey("position")->getIntValue(), 5);
         }},
        {90000, "102,13,42,0,3", false, {}},  // more than held
        {90000, "102,6,42,0,1", false, {}},   // slot on sale
        {90000, "102,6,42,0,9", false, {}},   // beyond the capacity
        {90000, "102,6,42", false, {}},
        {90001, "1", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.orderInfo->adNums, 4); }},
        {90001, "3", false, {}},  // nothing on sale
        {90002, "1", true,
         [](P b, P a, MoxASObject* reply) {
             EXPECT_EQ(a.money, b.money - 1);
             EXPECT_EQ(a.getOrderByIndex(1)->status, PlayerOrder::kEmpty);
             EXPECT_EQ(reply->valueForKey("status")->getIntValue(), PlayerOrder::kEmpty);
         }},
        {90002, "2", false, {}},
        {90005, "2", true, [](P b, P a, MoxASObject*) { EXPECT_EQ(a.gold, b.gold + 40); }},
        {90005, "1", false, {}},
        {90006, "", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.money, b.money - 10);
             EXPECT_EQ(a.orderInfo->maxCapacity, 5);
             // The bought slot follows the capacity's slots, each at its own place.
             ASSERT_EQ(a.playerOrderList->count(), 6u);
             for (int n = 1; n <= 6; ++n)
                 EXPECT_EQ(a.getOrderByIndex(n)->position, n);
         }},
        {90007, "", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.orderInfo->lastAdTime, 0); }},
        {90003, "2", false, {}},
        {60008, "", false, {}},  // the offer is not due before ...3600
    };
    for (const Case& c : cases)
        run(c);
}

// The newspaper holds the other accounts' advertised listings on sale and the friends who asked for
// help; only a due or paid request starts the next wait.
TEST_F(RoadsideRulesTest, TheNewspaperListsOtherShopsAdvertisedListings) {
    MoxASObject* reply = send(90003, "0");
    ASSERT_FALSE(refused(reply));
    MoxASObject* listings = reply->valueForKey("playerOrderList");
    ASSERT_NE(listings, nullptr);
    std::vector<std::string> owners;
    for (std::size_t i = 0; i < listings->getChildCount(); ++i) {
        PlayerOrder* listing = PlayerOrder::generateByAmf(listings->getChildAt(i));
        EXPECT_EQ(listing->status, PlayerOrder::kOnSale);
        EXPECT_EQ(listing->ad, 1);
        owners.push_back(listing->ownName);
    }
    EXPECT_EQ(owners, (std::vector<std::string>{"friend-a", "friend-a", "friend-b", "friend-b"}));
    MoxASObject* askers = reply->valueForKey("needHelpNameList");
    ASSERT_EQ(askers->getChildCount(), 1u);
    EXPECT_EQ(GameConfig::textValue(askers->getChildAt(0)), "friend-a");
    EXPECT_EQ(stored()->orderInfo->lastReqOrderTime, 1699999900);  // not yet due: the wait goes on
    EXPECT_EQ(stored()->money, 340);

    reply = send(90003, "1");
    ASSERT_FALSE(refused(reply));
    EXPECT_EQ(stored()->money, 339);  // 20 s early: 1
    EXPECT_EQ(stored()->orderInfo->lastReqOrderTime, static_cast<int>(kNow));
    EXPECT_EQ(reply->valueForKey("orderInfo")->valueForKey("lastReqOrderTime")->getIntValue(),
              static_cast<int>(kNow));
}

// A purchase edits both farms: the buyer's goods and gold, the seller's slot sold to the buyer.
TEST_F(RoadsideRulesTest, APurchaseFromAnotherShopEditsBothFarmsOnce) {
    MoxASObject* reply = send(90004, "1,friend-a");
    ASSERT_FALSE(refused(reply));
    EXPECT_EQ(reply->valueForKey("succ")->getIntValue(), 1);
    EXPECT_EQ(PlayerOrder::generateByAmf(reply->valueForKey("order"))->status, PlayerOrder::kSold);
    EXPECT_EQ(stored()->getItems(101), 35);
    EXPECT_EQ(stored()->gold, 25000 - 30);
    PlayerOrder* sold = farmOf("friend-a")->getOrderByIndex(1);
    EXPECT_EQ(sold->status, PlayerOrder::kSold);
    EXPECT_EQ(sold->buyName, "farmer-rich");
    EXPECT_EQ(sold->buyShowName, "Golden Acres");
    EXPECT_EQ(sold->buyTime, static_cast<int>(kNow));

    reply = send(90004, "1,friend-a");
    ASSERT_FALSE(refused(reply));
    EXPECT_EQ(reply->valueForKey("succ")->getIntValue(), 0);
    EXPECT_EQ(stored()->gold, 25000 - 30);

    for (const char* args : {"9,friend-a", "1,nobody", "1,farmer-rich", "x,friend-a", "1"}) {
        SCOPED_TRACE(args);
        EXPECT_TRUE(refused(send(90004, args)));
    }
    EXPECT_EQ(stored()->gold, 25000 - 30);
}

}  // namespace
}  // namespace devserver
