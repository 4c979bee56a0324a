/*
 * Checks the rules for an event's contributions and phase rewards by sending commands straight to
 * the rules engine, with no network between. Each case stores a sample farm with a chosen event
 * row and end time, plays a command, and compares the stored player before and after. Command
 * 60019 hands in items and 60020 claims a phase reward.
 */
#include "devserver/EventRules.h"

#include <gtest/gtest.h>

#include <string>

#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/AutoreleasePool.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemActivity.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "tests/devserver/RulesFixture.h"
#include "tests/support/SampleContent.h"

namespace devserver {
namespace {

using mox::MoxASObject;

// Inside the rich farm's current event (...913600 to ...086400).
constexpr double kNow = 1700000000;
constexpr int kContributionRow = 2;  // hands in 2 bread (401) and 3 eggs (201); phases at 10, 30, 60

class EventRulesTest : public RulesFixture {
protected:
    EventRulesTest() : RulesFixture(kNow) {}

    // Rich's farm, its current event set on a row and ending at a time.
    void storeRich(int row, double endTime = kNow + 3600) {
        MoxASObject* record = testsupport::sampleRecord("rich");
        MoxASObject* event = record->valueForKey("curActivity");
        // A fatal assertion leaves only this helper, not the calling test, but it keeps a null
        // event from being written to.
        ASSERT_NE(event, nullptr);
        GameConfig::setMember(event, "cid", MoxASObject::objectWithInt(row));
        GameConfig::setMember(event, "endTime", MoxASObject::objectWithInt(static_cast<long long>(endTime)));
        channel_.setPlayerRecord(record);
    }
    // Whether the engine took the command; a refusal answers error 5 and keeps the record as it was.
    bool play(int type, const std::string& args) {
        // The snapshot has to be taken before the command runs, as it is what proves that a
        // refusal changed nothing.
        const std::string bytes = channel_.playerRecordBytes();
        MoxASObject* reply = rules_.answer(GameChannel::Command{"", 1, type, args});
        // A null reply is not a refusal; only an object of the error class is.
        const bool refused = reply && reply->getClassName() == GameChannel::kErrorClass;
        if (refused) {
            EXPECT_EQ(reply->valueForKey("errorCode")->getIntValue(), AccountRules::kImpossible);
            EXPECT_EQ(channel_.playerRecordBytes(), bytes) << type << ": the record changed";
        }
        return !refused;
    }
};

TEST_F(EventRulesTest, AContributionSpendsTheItemsPaysTheirOrderGoldAndRaisesTheScores) {
    storeRich(kContributionRow);
    // The comparison needs separate objects from the two stored() calls, one read before the
    // command and one after.
    mox::Player* before = stored();
    ASSERT_TRUE(play(60019, "1"));
    mox::Player* after = stored();
    EXPECT_EQ(after->getItems(401), before->getItems(401) - 2);
    EXPECT_EQ(after->getItems(201), before->getItems(201) - 3);
    // The gold is each item's order price times its count: 2 bread at 25 and 3 eggs at 11 make 83.
    EXPECT_EQ(after->gold, before->gold + 2 * 25 + 3 * 11);
    EXPECT_EQ(after->curActivity->myScore, before->curActivity->myScore + 1);
    EXPECT_EQ(after->curActivity->totalScore, before->curActivity->totalScore + 1);
}

TEST_F(EventRulesTest, AContributionIsRefusedWhenItCannotBeMade) {
    struct Case {
        const char* what;
        int row;
        double endTime;
        const char* args;
    };
    const Case cases[] = {
        {"short of bread", kContributionRow, kNow + 3600, "2"},
        {"no count", kContributionRow, kNow + 3600, "0"},
        {"a bonus event", 1, kNow + 3600, "1"},
        {"ended", kContributionRow, kNow - 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored anew for each case, so that none depends on what an earlier one left behind.
        storeRich(c.row, c.endTime);
        EXPECT_FALSE(play(60019, c.args));
    }
}

TEST_F(EventRulesTest, APhaseRewardIsPaidOnceForEachReachedPhase) {
    // Score 40, one phase claimed: the second (30) is reached, the third (60) not.
    storeRich(kContributionRow);
    mox::Player* before = stored();
    ASSERT_TRUE(play(60020, ""));
    mox::Player* after = stored();
    // The phase goes from 1 to 2, and the reward is 1000 gold and one of item 8.
    EXPECT_EQ(after->curActivity->myPhase, 2);
    EXPECT_EQ(after->gold, before->gold + 1000);
    EXPECT_EQ(after->getItems(8), before->getItems(8) + 1);
    // The next phase needs 60 and the score is still 40, so a second claim finds nothing to pay.
    EXPECT_FALSE(play(60020, ""));

    // Storing the farm again puts the claimed phases back to one. The second phase is then reached
    // and unpaid, which leaves the end time as the reason for the refusal.
    storeRich(kContributionRow, kNow - 1);
    EXPECT_FALSE(play(60020, ""));  // ended
}

}  // namespace
}  // namespace devserver
