/*
 * Checks how purchase reports are judged: which are credited, refused or left without a reply. The
 * reports are signed with one test key, and the fixture gives each of its tests a new
 * StorePurchases holding the public half of that key and two packs. Each report goes through
 * report(), and its Decision is compared with what the signature, the product and the orders
 * credited earlier call for. The last test takes its packs from the served configuration instead.
 */
#include "devserver/StorePurchases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/devserver/TestStoreKey.h"

using devserver::StorePurchases;
using devserver::testing::TestStoreKey;

namespace {

// Made on first use and then shared, so the slow RSA key generation runs once and the key that
// signs is the one whose public half was set.
const TestStoreKey& storeKey() {
    static const TestStoreKey key;
    return key;
}

class StorePurchasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        purchases_.setPublicKey(storeKey().publicKey());
        purchases_.setPack("farm.gems.100", 100);
        purchases_.setPack("farm.gems.550", 550);
    }
    StorePurchases purchases_;
};

// Each order id is credited once; a report that is not the store's, or not of a pack sold, is refused.
TEST_F(StorePurchasesTest, SignedReportsAreCreditedOncePerOrder) {
    // A valid report for an order that is never sent unaltered; two rows below each spoil one part
    // of it.
    const std::string forged = storeKey().report("farm.gems.100", "GPA.3");
    const std::string sep = TestStoreKey::kSeparator;
    const struct {
        std::string argument;
        bool succ;
        int credit;
    } cases[] = {
        {storeKey().report("farm.gems.100", "GPA.1"), true, 100},
        {storeKey().report("farm.gems.100", "GPA.1"), true, 0},  // the same order again
        {storeKey().report("farm.gems.550", "GPA.2"), true, 550},
        {forged.substr(0, forged.size() - 8) + "AAAAAAA=", false, 0},                        // signature
        {"farm.gems.550" + forged.substr(forged.find(sep)), false, 0},                       // other product
        {storeKey().report("farm.gems.9", "GPA.4"), false, 0},                               // not sold
        {"farm.gems.100" + sep + "t" + sep + "{}", false, 0},                                // three fields
        {"farm.gems.100" + sep + "t" + sep + "{}" + sep + storeKey().sign("{}"), false, 0},  // no order id
    };
    // The rows share one purchases_, so their order matters: the second earns 0 only because the
    // first has already credited GPA.1.
    for (const auto& c : cases) {
        StorePurchases::Decision decision = purchases_.report(c.argument);
        EXPECT_EQ(decision.succ, c.succ) << c.argument;
        EXPECT_EQ(decision.credit, c.credit) << c.argument;
        EXPECT_TRUE(decision.reply);
        EXPECT_EQ(decision.error.empty(), c.succ) << c.argument;
    }
    // Refused orders leave no trace among the credited ones, while the report count takes in all
    // eight rows, refused and repeated alike.
    EXPECT_EQ(purchases_.creditedOrders(), (std::vector<std::string>{"GPA.1", "GPA.2"}));
    EXPECT_EQ(purchases_.reportCount(), std::size(cases));
}

// Each scripted fault is used up by one report. Withhold credits nothing and LoseReply credits
// 100, both without a reply; Refuse replies with a failure. The fourth report meets no fault and
// finds GPA.1 credited during the lost reply, so it succeeds with credit 0.
TEST_F(StorePurchasesTest, ScriptedFaultsMeetTheNextReportsInOrder) {
    purchases_.scriptFaults(
        {StorePurchases::Fault::Withhold, StorePurchases::Fault::LoseReply, StorePurchases::Fault::Refuse});
    StorePurchases::Decision withheld = purchases_.report(storeKey().report("farm.gems.100", "GPA.1"));
    EXPECT_FALSE(withheld.reply);
    EXPECT_EQ(withheld.credit, 0);
    StorePurchases::Decision lost = purchases_.report(storeKey().report("farm.gems.100", "GPA.1"));
    EXPECT_FALSE(lost.reply);
    EXPECT_EQ(lost.credit, 100);
    StorePurchases::Decision refused = purchases_.report(storeKey().report("farm.gems.550", "GPA.2"));
    EXPECT_FALSE(refused.succ);
    EXPECT_TRUE(refused.reply);
    StorePurchases::Decision again = purchases_.report(storeKey().report("farm.gems.100", "GPA.1"));
    EXPECT_TRUE(again.succ);
    EXPECT_TRUE(again.reply);
    EXPECT_EQ(again.credit, 0);
    EXPECT_EQ(purchases_.creditedOrders(), std::vector<std::string>{"GPA.1"});
}

TEST(StorePurchasesPackTest, PacksComeFromTheServedConfiguration) {
    StorePurchases purchases;
    purchases.setPublicKey(storeKey().publicKey());
    ASSERT_TRUE(purchases.loadPacks(std::string(FARM_BINARY_DIR) + "/content/served/amf/1.amf"));
    EXPECT_EQ(purchases.report(storeKey().report("farm.gems.1200", "GPA.1")).credit, 1200);
    EXPECT_EQ(purchases.report(storeKey().report("farm.gems.offer", "GPA.2")).credit, 300);
    EXPECT_FALSE(purchases.loadPacks(std::string(FARM_BINARY_DIR) + "/no-such.amf"));
    // The failed load just before has not cleared the packs: this product still credits 100.
    EXPECT_EQ(purchases.report(storeKey().report("farm.gems.100", "GPA.3")).credit, 100);
}

}  // namespace
