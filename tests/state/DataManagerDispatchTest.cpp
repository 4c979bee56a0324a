/*
 * Feeds hand-built server replies straight into the command queue and checks what the client does
 * with them: which dialogs and tips open, which notifications are posted and what changes in
 * GameData and the host player. The replies do not travel over a channel; handleSocketReply is
 * called directly, so the checks can follow on the next line. An envelope carries a command
 * number, a payload and usually the server's time. A PostCounter is set up before the reply whose
 * posts it counts, and tests that look at the host player install one first and keep a pointer of
 * their own to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Array.h"
#include "model/GameError.h"
#include "model/PlayerDailyInfo.h"
#include "model/SystemActivity.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "tests/app/ChannelFixture.h"

using devserver::GameChannel;
using mox::MoxASObject;

namespace {

class DataManagerDispatchTest : public ChannelFixture {
protected:
    // The quarter second is exact in a double, so a clock that dropped the fraction would miss the
    // 1e-6 tolerances of the clock tests by 0.25 s.
    static constexpr double kServerTime = 1700000123.25;

    // Hands the queue a finished envelope as if it had come off the socket. The payload may be
    // null, which stands for a reply without one. Since the envelope carries kServerTime, an
    // ordinary call also sets the clock offset.
    void reply(int type, MoxASObject* payload) {
        queue()->handleSocketReply(GameChannel::envelope(type, payload, 1, kServerTime));
    }
    // Attaches a getExtItem map of item id to count and returns the same payload, so that the call
    // can stand inside another expression. For example {{"1", 2}} adds two of item "1", which the
    // batch test then finds as 2 gold.
    static MoxASObject* withItems(MoxASObject* payload, std::vector<std::pair<const char*, int>> items) {
        MoxASObject* extra = GameChannel::object(items.size());
        for (auto [id, count] : items)
            GameChannel::add(extra, id, MoxASObject::objectWithInt(count));
        GameChannel::add(payload, "getExtItem", extra);
        return payload;
    }
};

// Each row gives a command, an error code and the full set of outcomes, with zeros for what must
// not happen. A reply that opens a second dialog therefore fails just like one that opens none.
TEST_F(DataManagerDispatchTest, ErrorObjectsAndMissingPayloadsEndInTheirDialogs) {
    dialogs_->pauses = false;
    struct Case {
        const char* name;
        int command;
        int code;  // 0: no payload at all
        std::vector<RecordingDialogs::NetworkError> networkErrors;
        int outOfStep;
        int sessionTimeouts;
        std::size_t maintenance;
        bool postedToScreen;
    };
    // Code 5 has no outcome of its own, so the command decides: the farm command 30001 counts as
    // out of step, like code 70, while 1001 and 2003 hand the error to the screen. Codes 1 and -1
    // and a missing payload all end in the same network error, {false, 8}.
    const Case cases[] = {
        {"missing payload", 30001, 0, {{false, 8}}, 0, 0, 0, false},
        {"general", 30001, 1, {{false, 8}}, 0, 0, 0, false},
        {"unknown", 40001, -1, {{false, 8}}, 0, 0, 0, false},
        {"session expired", 30001, 64, {}, 0, 1, 0, false},
        {"maintenance", 30001, 67, {}, 0, 0, 1, false},
        {"out of step", 30001, 70, {}, 1, 0, 0, false},
        {"other code, farm command", 30001, 5, {}, 1, 0, 0, false},
        {"other code, log-in", 1001, 5, {}, 0, 0, 0, true},
        {"other code, account binding", 2003, 5, {}, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        *dialogs_ = RecordingDialogs();
        // The assignment above overwrites the whole recorder, this flag included, so it has to be
        // set again for each row.
        dialogs_->pauses = false;
        std::string name = CommandManager::getCommandTypeListner(c.command);
        PostCounter posts({name, "NOTIFIC_CANCEL_WAITING"});
        reply(c.command, c.code ? GameChannel::errorObject(c.code, "down for a while") : nullptr);
        EXPECT_EQ(dialogs_->networkErrors, c.networkErrors) << c.name;
        EXPECT_EQ(dialogs_->outOfStep, c.outOfStep) << c.name;
        EXPECT_EQ(dialogs_->sessionTimeouts, c.sessionTimeouts) << c.name;
        EXPECT_EQ(dialogs_->maintenance.size(), c.maintenance) << c.name;
        // Due exactly once in every row, also where the error goes to a screen and no dialog
        // opens.
        EXPECT_EQ(posts.count("NOTIFIC_CANCEL_WAITING"), 1) << c.name;
        EXPECT_EQ(posts.count(name), c.postedToScreen ? 1 : 0) << c.name;
        if (c.postedToScreen) {
            // The screen receives a GameError in place of the payload. Both rows that get here use
            // code 5, which is why the values below are fixed.
            auto* error = dynamic_cast<mox::GameError*>(posts.objects[name]);
            ASSERT_NE(error, nullptr) << c.name;
            EXPECT_EQ(error->errorCode, 5);
            EXPECT_EQ(error->errorMessage, "down for a while");
        }
    }
}

// The dialog must show the text sent along with code 67, so the message has to survive the way
// from the error object to the dialog.
TEST_F(DataManagerDispatchTest, MaintenanceShowsTheErrorsMessage) {
    reply(30001, GameChannel::errorObject(67, "back at noon"));
    EXPECT_EQ(dialogs_->maintenance, std::vector<std::string>{"back at noon"});
}

TEST_F(DataManagerDispatchTest, EveryReplyWithoutAHandlerIsPostedUnderItsCommandNumber) {
    PostCounter posts({"commandType:30001", "commandType:1001", "commandType:90001"});
    for (int type : {30001, 1001, 90001}) {
        MoxASObject* payload = GameChannel::object(0);
        reply(type, payload);
        std::string name = "commandType:" + std::to_string(type);
        EXPECT_EQ(posts.count(name), 1) << type;
        // Compares pointers: observers get the payload object itself, not a copy and not the
        // envelope around it.
        EXPECT_EQ(posts.objects[name], payload) << type;
    }
    EXPECT_EQ(dialogs_->fatalCount(), 0);
}

// Command 1 wraps a batch: its seqCommand list holds the sub-replies, each with its own command
// number under "c". The list mixes a good reply, a null, a failed one and another good one; the
// last shows that neither the null nor the error ends the loop.
TEST_F(DataManagerDispatchTest, BatchReplyDispatchesEachSubReplyChecksEachForErrorsAndAppliesExtraItems) {
    dialogs_->pauses = false;
    engine::RefPtr<mox::Player> host(mox::Player::create());  // outlives its replacement
    GameData::getInstance()->setHostPlayer(host.get());
    PostCounter posts({"commandType:30001", "commandType:40001", "commandType:50001", "commandType:1"});
    MoxASObject* list = MoxASObject::objectArrayWithCapacity(4);
    MoxASObject* harvest = withItems(GameChannel::object(2), {{"1", 2}});
    GameChannel::add(harvest, "c", MoxASObject::objectWithInt(30001));
    MoxASObject* failed = GameChannel::errorObject(70, "");
    // The error sits on the sub-reply, next to its command number, so it touches that command
    // alone.
    GameChannel::add(failed, "c", MoxASObject::objectWithInt(50001));
    MoxASObject* machine = GameChannel::object(1);
    GameChannel::add(machine, "c", MoxASObject::objectWithInt(40001));
    list->getChildren()->addObject(harvest);
    list->getChildren()->addObject(MoxASObject::create());  // AMF null: skipped
    list->getChildren()->addObject(failed);
    list->getChildren()->addObject(machine);
    // The wrapper can carry items of its own beside the list. These 50 of item "2" become money,
    // whereas the 2 of item "1" inside the harvest become gold.
    MoxASObject* payload = withItems(GameChannel::object(2), {{"2", 50}});
    GameChannel::add(payload, "seqCommand", list);
    reply(1, payload);

    EXPECT_EQ(posts.count("commandType:30001"), 1);
    EXPECT_EQ(posts.count("commandType:40001"), 1);
    // The failed command is not posted; its error shows up as the single out-of-step dialog
    // instead. The wrapper's own number is not posted either.
    EXPECT_EQ(posts.count("commandType:50001"), 0);
    EXPECT_EQ(posts.count("commandType:1"), 0);
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(host->gold, 2);
    EXPECT_EQ(host->money, 50);
}

// The playerInfo key brings a player record, which becomes the host player and is announced with
// PLAYER_INFO_CHANGE. The record's "name" is read back through accountName().
TEST_F(DataManagerDispatchTest, PlayerInfoBecomesTheHostPlayer) {
    PostCounter posts({"PLAYER_INFO_CHANGE"});
    MoxASObject* record = GameChannel::object(1);
    GameChannel::add(record, "name", MoxASObject::objectWithString("farmer-9"));
    MoxASObject* payload = GameChannel::object(1);
    GameChannel::add(payload, "playerInfo", record);
    reply(60001, payload);
    ASSERT_NE(GameData::getInstance()->getPlayer(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getPlayer()->accountName(), "farmer-9");
    EXPECT_EQ(posts.count("PLAYER_INFO_CHANGE"), 1);
}

// A float could not hold this offset: near 1e9 its neighbouring values lie 64 apart, so whole
// seconds would be lost along with the fraction.
TEST_F(DataManagerDispatchTest, ServerTimeSetsTheClockOffsetToTheSecondsFraction) {
    advanceWallClock(-1e9);  // a device clock far off: the offset is large and must keep its fraction
    reply(30001, GameChannel::object(0));
    GameData* data = GameData::getInstance();
    EXPECT_NEAR(data->secondNow(), kServerTime, 1e-6);
    // The offset is server time less device time, both in seconds, so device time plus offset
    // gives the server's present time.
    EXPECT_NEAR(data->serverTimeOffset, kServerTime - millisecondNow(), 1e-6);
    // A reply without "s" keeps the offset.
    MoxASObject* envelope = GameChannel::object(2);
    // Built by hand because reply() always passes a server time. The payload goes under "o" and
    // the command number under "c".
    GameChannel::add(envelope, "o", GameChannel::object(0));
    GameChannel::add(envelope, "c", MoxASObject::objectWithInt(30001));
    advanceWallClock(10);
    queue()->handleSocketReply(envelope);
    // The device clock went on by 10 s and the old offset still applies, which gives
    // 1700000133.25. Reading the missing time as 0 would throw the clock back to 1970.
    EXPECT_NEAR(data->secondNow(), kServerTime + 10, 1e-6);
}

// The range matters because times are later cast to int, as loadTime is. 3.0e9 is past 2147483647,
// the largest signed 32-bit value, and casting an infinity or a NaN to int is undefined in C++.
// Negative times are turned away too, even -1.0, which would fit.
TEST_F(DataManagerDispatchTest, AServerTimeOutsideTheGamesSecondCountersKeepsTheClock) {
    // An ordinary reply comes first, so that there is a good offset to keep.
    reply(30001, GameChannel::object(0));
    GameData* data = GameData::getInstance();
    const double offset = data->serverTimeOffset;
    for (double seconds : {-1.1e14, -1.0, 3.0e9, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        queue()->handleSocketReply(GameChannel::envelope(30001, GameChannel::object(0), 1, seconds));
        // Exact equality is meant, since the offset must not be touched. A NaN that got in would
        // fail here as well, because it equals nothing.
        EXPECT_EQ(data->serverTimeOffset, offset) << seconds;
        // A record read after it gets a load time it can hold.
        EXPECT_NEAR(data->secondNow(), kServerTime, 1e-6) << seconds;
    }
}

// The return value tells whether the answer held a player: 1 for the full answer, 0 for the empty
// one at the end.
TEST_F(DataManagerDispatchTest, LogInAnswerSetsTheSessionAndTheHostPlayer) {
    MoxASObject* record = GameChannel::object(1);
    GameChannel::add(record, "name", MoxASObject::objectWithString("farmer-1"));
    MoxASObject* answer = GameChannel::object(3);
    GameChannel::add(answer, "sessionToken", MoxASObject::objectWithString("s-77"));
    GameChannel::add(answer, "password", MoxASObject::objectWithString("pw"));
    GameChannel::add(answer, "player", record);
    GameChannel::add(answer, "gold", MoxASObject::objectWithInt(7));  // the whole answer applies too
    EXPECT_EQ(DataManager::onPlayerInfoRead(answer), 1);
    EXPECT_EQ(GameData::getInstance()->sessionToken, "s-77");
    EXPECT_EQ(GameData::getInstance()->password, "pw");
    EXPECT_EQ(GameData::getInstance()->getPlayer()->accountName(), "farmer-1");
    // The gold stood beside the player record, not in it, yet it has to reach the player that this
    // same answer brought.
    EXPECT_EQ(GameData::getInstance()->getPlayer()->gold, 7);
    EXPECT_EQ(DataManager::onPlayerInfoRead(GameChannel::object(0)), 0);  // no player in it
}

// The order of the steps counts. The second change arrives while configChangeCode still holds 1,
// so neither its code 2 nor its version 13 is taken and the stored pair stays together.
TEST_F(DataManagerDispatchTest, CommonKeysOfThePayload) {
    GameData* data = GameData::getInstance();
    // A change of configuration is taken once; a later one waits until the first is acted on.
    MoxASObject* change = GameChannel::object(2);
    GameChannel::add(change, "gameConfig", MoxASObject::objectWithInt(1));
    GameChannel::add(change, "gcVersion", MoxASObject::objectWithInt(12));
    reply(30001, change);
    EXPECT_EQ(data->configChangeCode, 1);
    EXPECT_EQ(data->configVersion, 12);
    MoxASObject* later = GameChannel::object(2);
    GameChannel::add(later, "gameConfig", MoxASObject::objectWithInt(2));
    GameChannel::add(later, "gcVersion", MoxASObject::objectWithInt(13));
    reply(30001, later);
    EXPECT_EQ(data->configChangeCode, 1);
    EXPECT_EQ(data->configVersion, 12);

    // A new client is needed: the dialog, and nothing is dispatched.
    PostCounter posts({"commandType:30001"});
    MoxASObject* download = GameChannel::object(2);
    GameChannel::add(download, "needDownLoad", MoxASObject::objectWithInt(1));
    GameChannel::add(download, "downloadUrl", MoxASObject::objectWithString("http://get/it"));
    reply(30001, download);
    EXPECT_EQ(dialogs_->downloads, std::vector<std::string>{"http://get/it"});
    EXPECT_EQ(data->downloadUrl, "http://get/it");
    EXPECT_EQ(posts.count("commandType:30001"), 0);
}

// The answer to 2001 is used up by its tip and not posted. That tip comes first in the list below
// because its reply is sent before the flash texts.
TEST_F(DataManagerDispatchTest, FreeGoldAndFlashTextsAreTips) {
    PostCounter posts({"commandType:2001"});
    reply(2001, GameChannel::object(0));
    EXPECT_EQ(posts.count("commandType:2001"), 0);
    // The same text goes out with both flash types and lands once among the tips and once among
    // the dialog messages, so flashType picks the place.
    for (int type : {0, 1}) {
        MoxASObject* flash = GameChannel::object(2);
        GameChannel::add(flash, "flash", MoxASObject::objectWithString("double harvest today"));
        GameChannel::add(flash, "flashType", MoxASObject::objectWithInt(type));
        reply(30001, flash);
    }
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"获取钻石成功！", "double harvest today"}));
    EXPECT_EQ(dialogs_->messages, std::vector<std::string>{"double harvest today"});
}

TEST_F(DataManagerDispatchTest, DailyRecordRepliesReplaceItAndArePosted) {
    engine::RefPtr<mox::Player> host(mox::Player::create());
    GameData::getInstance()->setHostPlayer(host.get());
    PostCounter posts({"commandType:60010"});
    MoxASObject* daily = GameChannel::object(1);
    GameChannel::add(daily, "freeMoney", MoxASObject::objectWithInt(3));
    MoxASObject* payload = GameChannel::object(1);
    GameChannel::add(payload, "PlayerDailyInfo", daily);
    reply(60010, payload);
    ASSERT_TRUE(host->dailyInfo);
    EXPECT_EQ(host->dailyInfo->freeMoney, 3);
    // The reply's own server time has set the clock, so this is 1700000123, the quarter second
    // being cut off by the cast.
    EXPECT_EQ(host->dailyInfo->loadTime, static_cast<int>(GameData::getInstance()->secondNow()));
    EXPECT_EQ(posts.count("commandType:60010"), 1);
    EXPECT_EQ(posts.objects["commandType:60010"], payload);

    // Without a record the old one stays; the visitors tab still hears of the reply.
    PlayerDailyInfo* kept = host->dailyInfo.get();
    reply(60010, GameChannel::object(0));
    // The same pointer means that the record was left alone, not replaced by an empty one.
    EXPECT_EQ(host->dailyInfo.get(), kept);
    EXPECT_EQ(posts.count("commandType:60010"), 2);
}

// Both rows send the name "Green Acres", so succ alone decides whether it is taken, which tip
// appears and whether the rename is counted.
TEST_F(DataManagerDispatchTest, NameChangeReplyRenamesOnlyOnSuccess) {
    engine::RefPtr<mox::Player> host(mox::Player::create());
    GameData::getInstance()->setHostPlayer(host.get());
    host->showName = "Old Farm";
    PostCounter posts({"commandType:60014"});
    struct Case {
        int succ;
        const char* showName;
        const char* tip;
        int renames;  // the tutorial's count of accepted names afterwards
    };
    // The refused row has to come first: both rows share one host, and an accepted name would stay
    // on it, with its count of 1, for the row after.
    for (Case c : {Case{0, "Old Farm", "invalid name", 0}, Case{1, "Green Acres", "change name succ", 1}}) {
        tips_->tips.clear();
        MoxASObject* payload = GameChannel::object(2);
        GameChannel::add(payload, "succ", MoxASObject::objectWithInt(c.succ));
        GameChannel::add(payload, "name", MoxASObject::objectWithString("Green Acres"));
        reply(60014, payload);
        EXPECT_EQ(host->showName, c.showName) << c.succ;
        EXPECT_EQ(tips_->tips, std::vector<std::string>{c.tip}) << c.succ;
        EXPECT_EQ(host->getPlayerOptTimes(DataManager::kRenameOperation, 0), c.renames) << c.succ;
    }
    // Neither outcome is posted; the tip is the only word of it.
    EXPECT_EQ(posts.count("commandType:60014"), 0);
}

TEST_F(DataManagerDispatchTest, ActivityReplyReplacesTheCurrentAndTheLastActivity) {
    engine::RefPtr<mox::Player> host(mox::Player::create());
    GameData::getInstance()->setHostPlayer(host.get());
    MoxASObject* previous = GameChannel::object(1);
    GameChannel::add(previous, "gid", MoxASObject::objectWithString("spring"));
    // A last activity is planted beforehand so that its absence afterwards shows that the reply
    // cleared it. On a player who never had one the check would prove nothing.
    host->lastActivity = SystemActivity::generateByAmf(previous);
    PostCounter posts({"commandType:60018"});
    MoxASObject* current = GameChannel::object(2);
    GameChannel::add(current, "gid", MoxASObject::objectWithString("summer"));
    GameChannel::add(current, "myScore", MoxASObject::objectWithInt(40));
    MoxASObject* payload = GameChannel::object(1);
    GameChannel::add(payload, "curActivity", current);
    reply(60018, payload);
    ASSERT_TRUE(host->curActivity);
    EXPECT_EQ(host->curActivity->gid, "summer");
    EXPECT_EQ(host->curActivity->myScore, 40);
    EXPECT_FALSE(host->lastActivity);  // absent from the reply: none
    EXPECT_EQ(posts.count("commandType:60018"), 1);
}

TEST_F(DataManagerDispatchTest, ServerMessageIsShownWithItsTypes) {
    MoxASObject* message = GameChannel::object(3);
    GameChannel::add(message, "ms", MoxASObject::objectWithString("Server going down"));
    GameChannel::add(message, "mt", MoxASObject::objectWithInt(2));
    GameChannel::add(message, "dt", MoxASObject::objectWithInt(0));
    reply(10, message);
    ASSERT_EQ(dialogs_->serverMessages.size(), 1u);
    // The recorded number is that of mt. As dt is sent with a different value, 0, a mix-up of the
    // two would show here.
    EXPECT_EQ(dialogs_->serverMessages[0], (std::pair<std::string, int>{"Server going down", 2}));
}

}  // namespace
