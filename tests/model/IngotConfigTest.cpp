/*
 * Checks the price labels and the purchase rules of the shop rows. Rows come from the sample
 * tables through getRow, or are built on the spot with generateByAmf where a case needs values of
 * its own. The offer tests write offerId and nextBuyOfferTime straight into the host and let
 * dueOffer or buyOffer judge them. buyOffer answers 1 when it sells, 2 when the offer is not due
 * and 3 when the money is short.
 */
#include "model/IngotConfig.h"

#include <gtest/gtest.h>

#include "model/MoneyToGoldConfig.h"
#include "model/OfferConfig.h"
#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::object;

namespace {

class IngotConfigTest : public PlayerFixture {};

TEST_F(IngotConfigTest, OldPriceKeepsTheCurrencySigns) {
    struct Case {
        const char* store;
        int price;
        int oPrice;
        const char* old;
    };
    for (Case c :
         {Case{"NT$60.00", 60, 90, "NT$90.00"}, Case{"US$1,099", 2, 3, "US$,1648.50"}, Case{"", 1, 1, "???"},
          Case{"free", 1, 1, "???"}, Case{"$0", 1, 2, "???"}, Case{"$5", 0, 2, "???"}}) {
        IngotConfig* row =
            IngotConfig::generateByAmf(object({{"price", integer(c.price)}, {"oPrice", integer(c.oPrice)}}));
        row->storePrice = c.store;
        EXPECT_EQ(row->getOldPrice(), c.old) << c.store;
    }
}

TEST_F(IngotConfigTest, ValueLabelAgainstTheReferencePack) {
    // Reference pack 100 for 1; pack 3 is 1200 for 10.
    IngotConfig* big = GameConfig::getRow<IngotConfig>(3);
    // 1200 / 10 is 120 for each unit of price, against 100 in the reference pack. Pack 1 measured
    // against itself is no better than the reference, so it is not marked.
    EXPECT_EQ(big->getTHString(), "120%");
    EXPECT_TRUE(big->isInTh());
    EXPECT_FALSE(GameConfig::getRow<IngotConfig>(1)->isInTh());
    EXPECT_EQ(IngotConfig::getIngotConfigByPid("farm.gems.1200"), big);
    EXPECT_EQ(IngotConfig::getIngotConfigByPid("none"), nullptr);
    IngotConfig* free = IngotConfig::generateByAmf(object({{"gid", integer(9)}, {"count", integer(5)}}));
    EXPECT_EQ(free->getTHString(), "");  // no price: no ratio
    EXPECT_FALSE(free->isInTh());
}

TEST_F(IngotConfigTest, ExchangeLabel) {
    // moneyToGold 100: 10 money for 900 gold.
    MoneyToGoldConfig* row = GameConfig::getRow<MoneyToGoldConfig>(1);
    // 10 x 100 = 1000, and 1000 / 900 = 1.11, shown as whole percent.
    EXPECT_EQ(row->getTHString(), "111%");
    EXPECT_TRUE(row->isInTh());
}

TEST_F(IngotConfigTest, DailyOffer) {
    OfferConfig* offer = GameConfig::getRow<OfferConfig>(1);
    // The exact price is 13.5; the fraction is dropped.
    EXPECT_EQ(offer->needMoney(), 13);  // 10 x 3 x 45 / 100
    mox::Player* player = host("rich");
    // A buying time equal to now is still too early.
    player->nextBuyOfferTime = static_cast<int>(kNow);
    EXPECT_EQ(offer->buyOffer(), 2);
    EXPECT_EQ(dialogs_->outOfStep, 1);
    player->nextBuyOfferTime = 0;
    player->offerId = 1;
    int money = player->money;
    int stock = player->getItems(401);
    // The host must be able to pay, or the purchase below would answer 3 instead of 1.
    ASSERT_GE(money, 13);
    EXPECT_EQ(offer->buyOffer(), 1);
    EXPECT_EQ(player->money, money - 13);
    EXPECT_EQ(player->getItems(401), stock + 10);
    EXPECT_EQ(player->offerId, 0);
    // The purchase set offerId to 0, so it is set again here; 12 is one short of the price.
    player->offerId = 1;
    player->money = 12;
    EXPECT_EQ(offer->buyOffer(), 3);
}

// The newspaper shows the offer and the purchase buys it under one rule: an offer id with a row, and
// the next buying time strictly before the server's now.
TEST_F(IngotConfigTest, TheOfferIsDueOnlyWithARowAndItsTimePassed) {
    mox::Player* player = host("rich");
    struct Case {
        int offerId;
        double timeFromNow;
        bool due;
    };
    // The last three cases have a time that has passed, so only the missing row can make them not
    // due.
    for (Case c : {Case{1, -1, true}, Case{1, 0, false}, Case{1, 1, false}, Case{0, -1, false},
                   Case{-1, -1, false}, Case{99, -1, false}}) {
        player->offerId = c.offerId;
        player->nextBuyOfferTime = static_cast<int>(kNow + c.timeFromNow);
        OfferConfig* due = OfferConfig::dueOffer(player);
        EXPECT_EQ(due != nullptr, c.due) << c.offerId << " at " << c.timeFromNow;
        // Both values are read again in each round because the dialogs and the host are shared by
        // all the cases.
        const int outOfStep = dialogs_->outOfStep;
        const int money = player->money;
        // Not due: the purchase is out of step and nothing is spent.
        if (!c.due && GameConfig::getRow<OfferConfig>(c.offerId)) {
            EXPECT_EQ(GameConfig::getRow<OfferConfig>(c.offerId)->buyOffer(), 2);
            EXPECT_EQ(dialogs_->outOfStep, outOfStep + 1);
            EXPECT_EQ(player->money, money);
        }
    }
    EXPECT_EQ(OfferConfig::dueOffer(nullptr), nullptr);
}

}  // namespace
