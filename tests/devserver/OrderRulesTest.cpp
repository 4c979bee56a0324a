// The account engine's order and letter rules on the rich sample farm at its clock: a delivered cart
// order loads the cart, a visitor's order is paid as on the player's screen, what cannot be delivered
// is refused with the record left as it was, and the sample letters are claimed once.
#include "devserver/OrderRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/AccountRules.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/AutoreleasePool.h"
#include "model/CardBonusConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemOrder.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "tests/devserver/RulesFixture.h"
#include "tests/support/SampleContent.h"

namespace devserver {
namespace {

constexpr double kNow = 1700000000;

class OrderRulesTest : public RulesFixture {
protected:
    OrderRulesTest() : RulesFixture(kNow) {}

    void SetUp() override {
        RulesFixture::SetUp();
        channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
    }
    // The answer's error code; 0 for an acknowledgement.
    int send(int type, const std::string& args) {
        mox::MoxASObject* reply = rules_.answer(GameChannel::Command{"", 1, type, args});
        if (reply && reply->getClassName() == GameChannel::kErrorClass)
            return reply->valueForKey("errorCode")->getIntValue();
        return 0;
    }
};

TEST_F(OrderRulesTest, ACartOrderCollectsTheLastLoadThenLoadsTheCart) {
    mox::Player* before = stored();
    ASSERT_EQ(send(60001, "152"), 0);
    mox::Player* after = stored();
    ASSERT_NE(orderrules::orderOf(*after, 152), nullptr);  // redrawn in its place
    EXPECT_EQ(after->getItems(401), before->getItems(401) - 1);
    EXPECT_EQ(after->getItems(301), before->getItems(301) - 2);
    EXPECT_EQ(after->gold, before->gold + 120);  // the load that was back, collected on the way
    EXPECT_EQ(after->carInfo.rfind(std::to_string(static_cast<long long>(kNow)) + ";30;120;4", 0), 0u);
    // The cart is away now: a second delivery waits for it.
    const std::string bytes = channel_.playerRecordBytes();
    EXPECT_EQ(send(60003, "153"), 0);
    EXPECT_EQ(send(60001, "153"), AccountRules::kImpossible);
    EXPECT_NE(channel_.playerRecordBytes(), bytes);  // the paid cool-down stays
}

TEST_F(OrderRulesTest, AVisitorsOrderIsSpentAndPaidAsAtTheFigure) {
    // Order 154 wants three corn (rich holds twelve) and pays 12 experience and 40 gold.
    mox::Player* before = stored();
    ASSERT_EQ(send(60001, "154"), 0);
    mox::Player* after = stored();
    EXPECT_EQ(after->getItems(102), before->getItems(102) - 3);
    EXPECT_GE(after->gold, before->gold + 40);
    EXPECT_GT(after->exp, before->exp);
}

TEST_F(OrderRulesTest, WhatCannotBeDeliveredIsRefusedAndChangesNothing) {
    struct Case {
        const char* why;
        std::string args;
    };
    for (const Case& c : {Case{"cooling", "153"}, Case{"no such order", "999"}, Case{"a building", "130"},
                          Case{"two fields", "152,1"}, Case{"no number", "x"}}) {
        SCOPED_TRACE(c.why);
        const std::string bytes = channel_.playerRecordBytes();
        EXPECT_EQ(send(60001, c.args), AccountRules::kImpossible);
        EXPECT_EQ(channel_.playerRecordBytes(), bytes);
    }
    // Short of the needs: the farm without its corn.
    channel_.editPlayerRecord([](mox::MoxASObject* record) {
        mox::Player* player = mox::Player::generateByAmf(record, mox::Player::create());
        player->addItems(102, -player->getItems(102), false);
        player->writeAmf(record);
        return true;
    });
    const std::string bytes = channel_.playerRecordBytes();
    EXPECT_EQ(send(60001, "154"), AccountRules::kImpossible);
    EXPECT_EQ(channel_.playerRecordBytes(), bytes);
}

// The sample letters are mailed until claimed; a claim adds the letter's items once, and the stored
// record remembers it.
TEST_F(OrderRulesTest, LettersAreMailedUntilClaimedAndAClaimPaysOnce) {
    auto keys = [this] {
        std::vector<std::string> found;
        mox::MoxASObject* reply = rules_.answer(GameChannel::Command{"", 1, 60021, ""});
        mox::MoxASObject* list = reply ? reply->valueForKey("rewardList") : nullptr;
        for (std::size_t i = 0; list && i < list->getChildCount(); ++i)
            found.push_back(GameConfig::textValue(list->getChildAt(i)->valueForKey("rewardKey")));
        return found;
    };
    EXPECT_EQ(keys(), (std::vector<std::string>{"welcome-gift", "harvest-gift"}));
    const int money = stored()->money;
    ASSERT_EQ(send(60022, "welcome-gift"), 0);
    EXPECT_EQ(stored()->money, money + 20);
    EXPECT_EQ(keys(), std::vector<std::string>{"harvest-gift"});
    for (const char* refused : {"welcome-gift", "no-such-letter", "", "harvest-gift,1"}) {
        SCOPED_TRACE(refused);
        const std::string bytes = channel_.playerRecordBytes();
        EXPECT_EQ(send(60022, refused), AccountRules::kImpossible);
        EXPECT_EQ(channel_.playerRecordBytes(), bytes);
    }
    const int cards = stored()->getItems(5);
    ASSERT_EQ(send(60022, "harvest-gift"), 0);
    EXPECT_EQ(stored()->getItems(5), cards + 20);  // its first entry is no item
    EXPECT_TRUE(keys().empty());
}

// The gift-card exchange: the cards of the row are spent and its reward drawn with the shared draw, as
// the client does; a farm short of cards or a row that does not exist is refused.
TEST_F(OrderRulesTest, AGiftCardExchangeSpendsTheRowsCardsAndDrawsAsTheClientDoes) {
    using P = const mox::Player&;
    auto withCards = [](int cards) {
        mox::MoxASObject* record = testsupport::sampleRecord("rich");
        mox::Player* player = mox::Player::generateByAmf(record, mox::Player::create());
        player->addItems(CardBonusConfig::kGiftCard, cards, false);
        player->writeAmf(record);
        return record;
    };
    // Bonus 1 (three cards, drop 5) and 4 (fifteen cards, drop 8) on a farm of fifteen cards.
    for (int row : {1, 4}) {
        SCOPED_TRACE(row);
        const int need = GameConfig::getRow<CardBonusConfig>(row)->needCard;
        run({60012, std::to_string(row), true,
             [need](P b, P a, mox::MoxASObject*) {
                 EXPECT_NE(a.randomKey, b.randomKey);  // the reward was drawn
                 EXPECT_GE(a.getItems(CardBonusConfig::kGiftCard),
                           b.getItems(CardBonusConfig::kGiftCard) - need);
                 EXPECT_LE(a.getItems(CardBonusConfig::kGiftCard),
                           b.getItems(CardBonusConfig::kGiftCard) - need + 3);  // a drop holds at most three
             }},
            withCards(15));
    }
    for (const char* args : {"4", "9", "0", "1,1", ""}) {
        SCOPED_TRACE(args);
        run({60012, args, false, {}}, withCards(14));
    }
}

}  // namespace
}  // namespace devserver
