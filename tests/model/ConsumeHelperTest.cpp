/*
 * Checks how a need, written as id:count entries joined by semicolons, is compared with the host
 * player's stock, spent, or turned into a question. Fake windows and dialogs record what would be
 * shown, and the tests play the player's answer by calling the stored callback. The combined check
 * returns 1 when the stock suffices and 3 when it opens a purchase, while the callback receives 2
 * once the action may go ahead.
 */
#include "model/ConsumeHelper.h"

#include <gtest/gtest.h>

#include "tests/model/PlayerFixture.h"

using amftree::integer;

namespace {

class ConsumeHelperTest : public PlayerFixture {
protected:
    ConsumeHelper* gate() { return ConsumeHelper::getInstance(); }

    // The stock that the needs below are measured against: 100 gold (id 1), one of 101, five of
    // 102 and five of 301.
    mox::Player* stocked() {
        mox::Player* player = bareHost(10);
        player->gold = 100;
        player->addFoods(101, 1);
        player->addFoods(102, 5);
        player->addGoods(301, 5);
        return player;
    }
};

TEST_F(ConsumeHelperTest, CheckAndShortfall) {
    EXPECT_EQ(gate()->getMaterialDict("101:3"), nullptr);  // no host player
    // Without a host there is no stock to compare with, and the check answers true rather than
    // false.
    EXPECT_TRUE(gate()->checkMaterialEnough("101:3"));
    stocked();
    struct Case {
        const char* need;
        bool enough;
    };
    // A need equal to the stock is enough, as 1:100 shows, and one short entry fails the whole
    // need: 101:3 against a stock of 1 decides it although 102:2 is covered.
    for (Case c : {Case{"", true}, Case{"101:1", true}, Case{"101:3;102:2", false}, Case{"102:5;1:100", true},
                   Case{"1:101", false}, Case{"301:6", false}}) {
        EXPECT_EQ(gate()->checkMaterialEnough(c.need), c.enough) << c.need;
    }
    // The result holds the missing amount, not the amount asked for: 3 - 1 = 2 for 101. 102 is
    // covered and so has no entry.
    engine::Dictionary* missing = gate()->getNoEnoughMaterial("101:3;102:2");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->count(), 1u);
    EXPECT_EQ(intIn(missing, "101"), 2);
    EXPECT_TRUE(gate()->getNoEnoughMaterial("")->empty());
    EXPECT_EQ(intIn(gate()->getMaterialDict("101:3;101:4"), "101"), 4);  // a repeated id keeps its last count
}

TEST_F(ConsumeHelperTest, SpendingAShortEntryIsOutOfStepAndTheRestIsSpent) {
    mox::Player* player = stocked();
    // Entries are settled one by one. 101:3 is short, so its single piece stays and the dialog is
    // raised, while 102 goes from 5 to 3 and gold from 100 to 90.
    gate()->consumeMateria("101:3;102:2;1:10", engine::Point(5, 5));
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(player->getFoods(101), 1);
    EXPECT_EQ(player->getFoods(102), 3);
    EXPECT_EQ(player->gold, 90);
    gate()->consumeMateria("", engine::Point());
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(ConsumeHelperTest, ShortNeedOpensThePurchaseAndReturns3) {
    stocked();
    int answers = 0;
    auto count = [&answers](int) { ++answers; };
    // The text form and the dictionary form of a need open different purchase windows. In both
    // cases the callback is left uncalled when the method returns.
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(std::string("1:500"), count, 0), 3);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyMaterialText"});
    EXPECT_EQ(windows_->lastNeed, "1:500");
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(gate()->getMaterialDict("301:9"), count, 0, true), 3);
    EXPECT_EQ(windows_->calls.back(), "buyMaterial");
    EXPECT_EQ(answers, 0);
}

TEST_F(ConsumeHelperTest, EnoughNeedProceedsAtOnce) {
    stocked();
    std::vector<int> answers;
    auto record = [&answers](int result) { answers.push_back(result); };
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(std::string("1:50"), record, 0), 1);
    // All five pieces of 102 are asked for, but the false flag turns the last-seed question off.
    // The same need passes again on the next line because checking takes nothing from the stock,
    // and that call also shows that a null callback is accepted.
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(gate()->getMaterialDict("102:5"), record, 0, false), 1);
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(gate()->getMaterialDict("102:5"), nullptr, 0, false), 1);
    EXPECT_EQ(answers, (std::vector<int>{2, 2}));
    EXPECT_TRUE(windows_->calls.empty());
}

TEST_F(ConsumeHelperTest, LastSeedAsksFirstUnlessAFieldGrowsIt) {
    stocked();
    std::vector<int> answers;
    auto record = [&answers](int result) { answers.push_back(result); };
    // Corn (102) is a farmland seed: using the whole stock asks first.
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(gate()->getMaterialDict("102:5"), record, 0, true), 1);
    ASSERT_EQ(windows_->calls, std::vector<std::string>{"useLastItem"});
    EXPECT_EQ(intIn(windows_->lastItems.get(), "102"), 5);
    EXPECT_TRUE(answers.empty());
    windows_->lastAnswer(0);  // cancelled
    EXPECT_TRUE(answers.empty());
    windows_->lastAnswer(1);
    EXPECT_EQ(answers, std::vector<int>{2});

    // Not a seed (chicken feed), or a seed some field is growing: no question.
    windows_->calls.clear();
    answers.clear();
    // 301:5 uses up its stock just as 102:5 does, so what spares it the question is that it is not
    // a seed.
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(gate()->getMaterialDict("301:5"), record, 0, true), 1);
    place({{"cid", integer(10000)}, {"status", integer(3)}, {"productCID", integer(102)}});
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(gate()->getMaterialDict("102:5"), record, 0, true), 1);
    EXPECT_TRUE(windows_->calls.empty());
    EXPECT_EQ(answers, (std::vector<int>{2, 2}));
}

// Only a field growing the seed spares the question: a machine that makes the same item is no field.
TEST_F(ConsumeHelperTest, LastSeedAsksEvenWhileAMachineOtherThanAFieldMakesTheItem) {
    stocked();
    // Same status and product as the placed field of the test above; the different cid alone
    // brings the question back.
    place({{"cid", integer(10009)}, {"status", integer(3)}, {"productCID", integer(102)}});
    int calls = 0;
    EXPECT_EQ(gate()->checkMeterialEnoughAndCallBack(
                  gate()->getMaterialDict("102:5"), [&calls](int) { ++calls; }, 0, true),
              1);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"useLastItem"});
    EXPECT_EQ(intIn(windows_->lastItems.get(), "102"), 5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
