/*
 * Drives the command queue against a test server over a channel and checks when batches leave,
 * what they hold and what their answers do. Commands wait in the queue until the commit time has
 * passed or an urgent one joins them, leave together, and nothing more is sent until the answer is
 * in. The timers run on virtual time, moved by stepping frames, while the traffic takes real time,
 * so the tests step for the timers and use the waitFor calls for the wire. Batch and answer counts
 * run on through a test, so loops wait for the earlier total plus one.
 */
#include "state/DataManager.h"

#include <gtest/gtest.h>

#include "app/PresentationWiring.h"
#include "onboarding/TutoLayer.h"
#include "model/SystemActivity.h"
#include "tests/app/ChannelFixture.h"
#include "ui/GameView.h"
#include "ui/TopLayer.h"

using devserver::GameChannel;

namespace {

// Flattens a batch to "type|args" strings so that content and order can be compared in one check.
// A harvest of 1234 becomes "30001|1234", and a command without arguments keeps its bar, as in
// "2|".
std::vector<std::string> texts(const GameChannel::Batch& batch) {
    std::vector<std::string> out;
    for (const auto& command : batch.commands)
        out.push_back(std::to_string(command.type) + "|" + command.args);
    return out;
}

class DataManagerTest : public ChannelFixture {
protected:
    // The base SetUp has to run before connect(). The overlay and the keep-alive both depend on
    // isInGame, hence it starts as true and the tests of the other case switch it off.
    void SetUp() override {
        ChannelFixture::SetUp();
        connect();
        GameData::getInstance()->isInGame = true;
        GameData::getInstance()->sessionToken = "token-1";
    }

    // Steps frames until the server has n requests, at most `seconds` of virtual time; each frame
    // waits (bounded) for what its send put on the wire. The virtual time at which it happened.
    double stepUntilBatches(std::size_t n, double seconds) {
        // The count n is a total over the whole test, not a number of new batches. The result is
        // -1 when the time runs out, which the callers' checks reject, so a batch that never
        // leaves fails there.
        double start = clock().now();
        while (clock().now() - start < seconds) {
            stepFrames(1);
            // With no reply awaited there is nothing on the wire, and a real-time wait for the
            // server would be wasted on each idle frame.
            if (channel_->batches().size() < n && !queue()->isAwaitingReply())
                continue;
            waitForBatches(n);
            // The total can still be short of n here, for instance while the batch in flight is an
            // earlier one; then the stepping goes on.
            if (channel_->batches().size() >= n)
                return clock().now() - start;
        }
        return -1;
    }
};

TEST_F(DataManagerTest, TwoHarvestsOneSecondApartLeaveInOneBatchAtCommitTime) {
    // The arguments are commit time, overlay delay, reply timeout and keep-alive time, in seconds.
    // A 0 in the last place turns the keep-alive off, which keeps its batches out of the counts.
    setTimings(3, 3, 30, 0);
    queue()->addCommand(30001, "1234", 0);
    stepSeconds(1);
    queue()->addCommand(30001, "1235", 0);
    double sentAfter = stepUntilBatches(1, 5);
    // The second harvest does not restart the timer: 1 s is already gone, so 3 - 1 = 2 s are left.
    // A restart would give 3.
    EXPECT_NEAR(sentAfter, 2.0, 1.5 / 30);  // 3 s after the first harvest
    ASSERT_EQ(channel_->batches().size(), 1u);
    GameChannel::Batch batch = channel_->batches().front();
    EXPECT_TRUE(batch.isBatch);
    EXPECT_EQ(batch.token, "token-1");
    EXPECT_EQ(batch.sequence, 1);
    EXPECT_EQ(texts(batch), (std::vector<std::string>{"30001|1234", "30001|1235"}));
    EXPECT_TRUE(waitForAnswers(1));
}

TEST_F(DataManagerTest, ASingleCommandLeavesAsTypeAndArguments) {
    // The last argument 1 marks the command as urgent, so no commit time has to be stepped
    // through; with 0 it would wait for the timer. Being alone, it is not wrapped as a batch.
    queue()->addCommand(40001, "7,2", 1);
    ASSERT_TRUE(waitForBatches(1));
    GameChannel::Batch batch = channel_->batches().front();
    EXPECT_FALSE(batch.isBatch);
    ASSERT_EQ(batch.commands.size(), 1u);
    EXPECT_EQ(batch.commands[0].type, 40001);
    EXPECT_EQ(batch.commands[0].args, "7,2");
}

TEST_F(DataManagerTest, ImmediateCommandWhileIdleLeavesAtOnceAndWhileInFlightWaitsForReplyThenTimer) {
    setTimings(3, 3, 30, 0);
    // Holding the replies keeps a batch in flight for as long as the test needs it there.
    channel_->holdReplies(true);
    queue()->addCommand(30001, "1", 0);
    queue()->addCommand(60014, "name", 1);  // urgent: takes the queued harvest along at once
    ASSERT_TRUE(waitForBatches(1));
    EXPECT_EQ(texts(channel_->batches()[0]), (std::vector<std::string>{"30001|1", "60014|name"}));

    queue()->addCommand(60014, "other", 1);  // a batch is in flight: it only joins the queue
    stepSeconds(1);
    // Urgency does not break the rule of one batch at a time; the command is still queued after a
    // second of frames.
    EXPECT_EQ(queue()->getQueue().size(), 1u);
    channel_->releaseReplies();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(channel_->batches().size(), 1u);
    // Goes out once commit time has passed since the answered batch was sent.
    double sentAfter = stepUntilBatches(2, 5);
    // The time counts from the send, not from the answer. 1 s was stepped while the batch was in
    // flight, so 3 - 1 = 2 s are left; a timer started by the answer would give 3.
    EXPECT_NEAR(sentAfter, 2.0, 1.5 / 30);
    EXPECT_EQ(channel_->batches()[1].sequence, 2);
}

TEST_F(DataManagerTest, WaitingOverlayAtShowRequestTimeOncePerBatchAndOnlyInTheGame) {
    setTimings(3, 5, 30, 0);
    struct Case {
        bool inGame;
        bool switchingFarms;
        int overlays;
    };
    // The overlay needs both conditions, being in the game and not switching farms, so each of the
    // last two rows breaks one of them.
    for (Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        GameData::getInstance()->isInGame = c.inGame;
        GameData::getInstance()->isSwitchingFarms = c.switchingFarms;
        PostCounter posts({"NOTIFIC_WAITING"});
        channel_->holdReplies(true);
        std::size_t before = channel_->batches().size();
        queue()->addCommand(30001, "1", 1);
        ASSERT_TRUE(waitForBatches(before + 1));
        // 4.9 s is just short of the 5 s delay. The 10 s that follow make 14.9 s, long past the
        // delay but below the 30 s timeout, so a repeated overlay would be counted and no
        // connection dialog gets in the way.
        stepSeconds(4.9);
        EXPECT_EQ(posts.count("NOTIFIC_WAITING"), 0);
        stepSeconds(10);
        EXPECT_EQ(posts.count("NOTIFIC_WAITING"), c.overlays) << c.inGame << c.switchingFarms;
        // The answer has to be in before the next row, whose urgent command would otherwise only
        // join the queue behind the unanswered batch.
        channel_->holdReplies(false);
        channel_->releaseReplies();
        ASSERT_TRUE(waitForAnswers(before + 1));
        stepFrames(1);
    }
}

// The pair {true, 7} tells a timeout from an error sent by the server, which gives {false, 8}.
TEST_F(DataManagerTest, OverdueReplyOpensTheRestartDialogOfSite7Once) {
    setTimings(3, 3, 20, 0);
    dialogs_->pauses = false;  // the queue itself must not ask again every frame
    PostCounter posts({"NOTIFIC_CANCEL_WAITING"});
    channel_->holdReplies(true);
    queue()->addCommand(30001, "1", 1);
    ASSERT_TRUE(waitForBatches(1));
    stepSeconds(19.9);
    EXPECT_TRUE(dialogs_->networkErrors.empty());
    // 19.9 + 10 = 29.9 s, so many frames have passed since the 20 s limit, and the dialog must
    // still be counted once.
    stepSeconds(10);
    EXPECT_EQ(dialogs_->networkErrors, (std::vector<RecordingDialogs::NetworkError>{{true, 7}}));
    EXPECT_EQ(posts.count("NOTIFIC_CANCEL_WAITING"), 1);
    // Nothing more is sent while the reply is overdue.
    queue()->addCommand(30001, "2", 1);
    // 5 s is more than the commit time, so neither the urgent flag nor the timer gets the second
    // command out.
    stepSeconds(5);
    EXPECT_EQ(channel_->batches().size(), 1u);
}

TEST_F(DataManagerTest, KeepAliveAfterTickTimePlusCommitTimeAndNoneWithTickTimeZero) {
    setTimings(3, 3, 30, 60);
    queue()->addCommand(30001, "1", 1);
    ASSERT_TRUE(waitForAnswers(1));
    // The commit time comes on top of the tick time, 60 + 3 = 63 s, and the limit of 70 leaves
    // room for that.
    double sentAfter = stepUntilBatches(2, 70);
    EXPECT_NEAR(sentAfter, 63.0, 2.0 / 30);
    ASSERT_EQ(channel_->batches().size(), 2u);
    EXPECT_EQ(texts(channel_->batches()[1]), std::vector<std::string>{"2|"});

    setTimings(3, 3, 30, 0);
    ASSERT_TRUE(waitForAnswers(2));
    // At 63 s apart, three keep-alives would fit into 200 s, the third at 189 s, so an unchanged
    // count shows that they are off.
    stepSeconds(200);
    EXPECT_EQ(channel_->batches().size(), 2u);
}

// For the first three timings a value of 0 or less does not mean "at once": they fall back to 3, 3
// and 30 s. The fourth is different, as its 0 switches the keep-alive off.
TEST_F(DataManagerTest, ZeroOrNegativeTimingsKeepTheDefaults) {
    dialogs_->pauses = false;
    for (int timing : {0, -5}) {
        SCOPED_TRACE(timing);
        setTimings(timing, timing, timing, 0);
        PostCounter posts({"NOTIFIC_WAITING"});
        std::size_t before = channel_->batches().size();
        channel_->holdReplies(true);
        queue()->addCommand(30001, "1", 0);
        // The submit timer runs 3 s.
        EXPECT_NEAR(stepUntilBatches(before + 1, 5), 3.0, 1.5 / 30);
        // The overlay comes 3 s and the connection dialog 30 s after the send.
        stepSeconds(2.9);
        EXPECT_EQ(posts.count("NOTIFIC_WAITING"), 0);
        stepSeconds(0.2);
        EXPECT_EQ(posts.count("NOTIFIC_WAITING"), 1);
        // 2.9 + 0.2 + 26.8 = 29.9 s since the send, just before the 30 s limit; the 0.2 s stepped
        // next cross it.
        stepSeconds(26.8);
        EXPECT_TRUE(dialogs_->networkErrors.empty());
        stepSeconds(0.2);
        EXPECT_EQ(dialogs_->networkErrors, (std::vector<RecordingDialogs::NetworkError>{{true, 7}}));
        // The second pass uses the same recorder and expects a single entry again.
        dialogs_->networkErrors.clear();
        channel_->holdReplies(false);
        channel_->releaseReplies();
        ASSERT_TRUE(waitForAnswers(before + 1));
    }
}

// With a tick time of 60 s a keep-alive would be due after 63 s, so 200 s are ample to show that
// isInGame holds it back.
TEST_F(DataManagerTest, NoKeepAliveBeforeEnteringTheGame) {
    setTimings(3, 3, 30, 60);
    GameData::getInstance()->isInGame = false;
    stepSeconds(200);
    EXPECT_TRUE(channel_->batches().empty());
}

TEST_F(DataManagerTest, APushWithoutSideEffectsDuringABatchLetsNoSecondBatchLeave) {
    setTimings(3, 3, 30, 0);
    PostCounter posts({"commandType:81005"});
    channel_->holdReplies(true);
    queue()->addCommand(30001, "1", 1);
    ASSERT_TRUE(waitForBatches(1));
    // pushNow sends although a batch is unanswered, whereas push holds the message back until the
    // answer has gone out.
    channel_->pushNow(81005, GameChannel::object(0));
    ASSERT_TRUE(waitFor([&] { return posts.count("commandType:81005") == 1; }));
    queue()->addCommand(30001, "2", 0);
    // 5 s exceed the 3 s commit time. Had the push been taken for the batch's answer, the second
    // command would have left by now.
    stepSeconds(5);
    EXPECT_EQ(channel_->batches().size(), 1u);
    channel_->releaseReplies();
    ASSERT_TRUE(waitForAnswers(1));
    // A result of -1 would mean that the waiting command never left, even with the answer in.
    EXPECT_GT(stepUntilBatches(2, 5), 0);
}

TEST_F(DataManagerTest, APushDuringABatchIsDispatchedAndTheBatchStillWaitsForItsReply) {
    PostCounter posts({"commandType:61002", "commandType:30001"});
    channel_->holdReplies(true);
    queue()->addCommand(30001, "1", 1);
    ASSERT_TRUE(waitForBatches(1));
    channel_->pushNow(61002, GameChannel::object(0));
    ASSERT_TRUE(waitFor([&] { return posts.count("commandType:61002") == 1; }));
    // The push has been dispatched, but it must not count as the answer; only the released reply
    // ends the wait.
    EXPECT_TRUE(queue()->isAwaitingReply());
    channel_->releaseReplies();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(posts.count("commandType:30001"), 1);
}

TEST_F(DataManagerTest, PushesWaitUntilNoBatchIsUnanswered) {
    PostCounter posts({"commandType:81005"});
    channel_->holdReplies(true);
    queue()->addCommand(30001, "1", 1);
    ASSERT_TRUE(waitForBatches(1));
    channel_->push(81005, GameChannel::object(0));
    // Passing takes the full 100 ms of real time, since a post that must not come can only be
    // ruled out for a while.
    EXPECT_FALSE(
        waitFor([&] { return posts.count("commandType:81005") > 0; }, std::chrono::milliseconds(100)));
    channel_->releaseReplies();
    ASSERT_TRUE(waitFor([&] { return posts.count("commandType:81005") == 1; }));
}

TEST_F(DataManagerTest, LogInThroughTheChannelGivesTheSessionTheNextBatchCarries) {
    // The token from SetUp has to go, or the log-in batch would carry it and the check for an
    // empty one would fail.
    GameData::getInstance()->sessionToken.clear();
    mox::MoxASObject* record = GameChannel::object(1);
    GameChannel::add(record, "name", mox::MoxASObject::objectWithString("farmer-from-record"));
    channel_->setPlayerRecord(record);
    // onPlayerInfoRead gives 1 with a player and 0 without, so a -1 left standing shows that the
    // observer was not called.
    int read = -1;
    // What the loading layer does with the answer to 1001.
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [&read](engine::Ref* answer) {
            read = DataManager::onPlayerInfoRead(static_cast<mox::MoxASObject*>(answer));
        },
        "commandType:1001", nullptr);
    queue()->addCommand(1001, "farmer-from-record,secret", 1);
    ASSERT_TRUE(waitForAnswers(1));
    // The observer writes to the local variable read, so it has to be removed before the test
    // returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->accountName(), "farmer-from-record");
    EXPECT_EQ(channel_->batches()[0].token, "");
    queue()->addCommand(30001, "1", 1);
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(channel_->batches()[1].token, GameData::getInstance()->sessionToken);
    // Without this check, two empty tokens would satisfy the comparison above.
    EXPECT_FALSE(GameData::getInstance()->sessionToken.empty());
}

// Here the error objects come from the server's handler as answers to real commands, so the way
// over the channel is tested along with the choice of dialog.
TEST_F(DataManagerTest, ServerErrorCodesThroughTheChannel) {
    struct Case {
        int code;
        int command;
        std::vector<RecordingDialogs::NetworkError> networkErrors;
        int outOfStep;
        int sessionTimeouts;
        std::size_t maintenance;
    };
    const Case cases[] = {
        {1, 30001, {{false, 8}}, 0, 0, 0},
        {-1, 30001, {{false, 8}}, 0, 0, 0},
        {64, 30001, {}, 0, 1, 0},
        {67, 30001, {}, 0, 0, 1},
        {70, 30001, {}, 1, 0, 0},
        {5, 30001, {}, 1, 0, 0},
        {5, 1001, {}, 0, 0, 0},
    };
    std::size_t requests = 0;
    for (const Case& c : cases) {
        *dialogs_ = RecordingDialogs();
        // The code is copied into the handler, which therefore holds no reference to the row.
        channel_->setHandler(c.command, [code = c.code](const GameChannel::Command&) {
            return GameChannel::errorObject(code, "closed for repairs");
        });
        PostCounter posts({"commandType:" + std::to_string(c.command)});
        queue()->addCommand(c.command, "1", 1);
        // Answers are counted over the whole test, so the expected total goes up by one with each
        // row.
        ASSERT_TRUE(waitForAnswers(++requests)) << c.code;
        EXPECT_EQ(dialogs_->networkErrors, c.networkErrors) << c.code;
        EXPECT_EQ(dialogs_->outOfStep, c.outOfStep) << c.code;
        EXPECT_EQ(dialogs_->sessionTimeouts, c.sessionTimeouts) << c.code;
        EXPECT_EQ(dialogs_->maintenance.size(), c.maintenance) << c.code;
        EXPECT_EQ(posts.count("commandType:" + std::to_string(c.command)), c.command == 1001 ? 1 : 0)
            << c.code;
        channel_->setHandler(c.command, {});
        director()->resume();  // the player answered
    }
}

TEST_F(DataManagerTest, BatchReplyThroughTheChannelAppliesEachSubReply) {
    engine::RefPtr<mox::Player> host(mox::Player::create());  // outlives its replacement
    GameData::getInstance()->setHostPlayer(host.get());
    // The command's argument becomes the count of item "1", so the two harvests with "2" and "3"
    // add 2 + 3 = 5 gold.
    channel_->setHandler(30001, [](const GameChannel::Command& command) {
        mox::MoxASObject* payload = GameChannel::object(2);
        mox::MoxASObject* items = GameChannel::object(1);
        GameChannel::add(items, "1", mox::MoxASObject::objectWithInt(std::stoi(command.args)));
        GameChannel::add(payload, "getExtItem", items);
        return payload;
    });
    channel_->setHandler(60001, [](const GameChannel::Command&) {
        mox::MoxASObject* record = GameChannel::object(1);
        GameChannel::add(record, "name", mox::MoxASObject::objectWithString("levelled-up"));
        mox::MoxASObject* payload = GameChannel::object(1);
        GameChannel::add(payload, "playerInfo", record);
        return payload;
    });
    channel_->setHandler(40001, [](const GameChannel::Command&) { return GameChannel::errorObject(70, ""); });
    PostCounter posts({"commandType:30001", "commandType:60001", "commandType:40001"});
    queue()->addCommand(30001, "2", 0);
    queue()->addCommand(40001, "9", 0);
    queue()->addCommand(30001, "3", 0);
    // The urgent command takes the three queued ones along in one batch. It has to be last: its
    // record replaces the host player, and gold applied after that would no longer reach the host
    // checked below.
    queue()->addCommand(60001, "", 1);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(posts.count("commandType:30001"), 2);
    EXPECT_EQ(posts.count("commandType:60001"), 1);
    // The error between the two harvests costs only its own command; the harvest after it still
    // adds its 3 gold.
    EXPECT_EQ(posts.count("commandType:40001"), 0);
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(host->gold, 5);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->accountName(), "levelled-up");
}

// Counts the requests for the new-activity poster instead of showing it, so that the test sees the
// decision alone.
class TopProbe : public TopLayer {
public:
    static TopProbe* create() { return createWithPriority<TopProbe>(-100010000); }
    void showHasNewActivityAni() override { ++posters; }
    int posters = 0;
};

TEST_F(DataManagerTest, ActivityEventsArePostedAndAskForTheActivitiesAgain) {
    installPresentation();  // the poster and the tutorial are the registered layers
    engine::RefPtr<TopProbe> top(TopProbe::create());
    engine::RefPtr<TutoLayer> tutorial(TutoLayer::create(-2200000));
    GameView::getInstance()->setTopLayer(top.get());
    GameView::getInstance()->setTutoLayer(tutorial.get());
    struct Case {
        int event;
        int subStage;
        int posters;
    };
    std::size_t requests = 0;
    // Of these events only 61001 brings the poster, and a tutorial at subStage 2 holds it back.
    // The notification and the new request for the activities are expected in all four rows.
    for (Case c : {Case{61001, 0, 1}, Case{61001, 2, 0}, Case{61002, 0, 0}, Case{61004, 0, 0}}) {
        tutorial->subStage = c.subStage;
        top->posters = 0;
        std::string name = "commandType:" + std::to_string(c.event);
        PostCounter posts({name});
        channel_->pushNow(c.event, GameChannel::object(0));
        // Each event makes the client send one 60018 request, so the answer to it also shows that
        // the event was handled.
        ASSERT_TRUE(waitForAnswers(++requests)) << c.event;
        EXPECT_EQ(posts.count(name), 1) << c.event;
        EXPECT_EQ(top->posters, c.posters) << c.event << " " << c.subStage;
        EXPECT_EQ(texts(channel_->batches().back()), std::vector<std::string>{"60018|"});
    }
    // The two layers are held by this test's own pointers, so GameView is told to drop them before
    // those go out of scope.
    GameView::getInstance()->setTopLayer(nullptr);
    GameView::getInstance()->setTutoLayer(nullptr);
}

// Follows the whole round: the push 61002, the client's own request 60018, the handler's answer
// and at last curActivity on the host. The test queues no command itself.
TEST_F(DataManagerTest, AnActivityPushBringsTheNewActivityIntoTheModel) {
    engine::RefPtr<mox::Player> host(mox::Player::create());
    GameData::getInstance()->setHostPlayer(host.get());
    channel_->setHandler(60018, [](const GameChannel::Command&) {
        mox::MoxASObject* activity = GameChannel::object(2);
        GameChannel::add(activity, "gid", mox::MoxASObject::objectWithString("harvest-week"));
        GameChannel::add(activity, "cid", mox::MoxASObject::objectWithInt(2));
        mox::MoxASObject* payload = GameChannel::object(1);
        GameChannel::add(payload, "curActivity", activity);
        return payload;
    });
    PostCounter posts({"commandType:60018"});
    channel_->pushNow(61002, GameChannel::object(0));
    ASSERT_TRUE(waitFor([&] { return posts.count("commandType:60018") == 1; }));
    ASSERT_TRUE(host->curActivity);
    EXPECT_EQ(host->curActivity->gid, "harvest-week");
    EXPECT_EQ(host->curActivity->cid, 2);
}

}  // namespace
