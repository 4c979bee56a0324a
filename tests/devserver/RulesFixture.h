#pragma once

// What each test of the account engine stands on: the sample tables, a channel at a fixed server
// clock whose engine reaches an account store of its own, and the game state a rule leaves behind
// cleared after each test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "devserver/AccountRules.h"
#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "model/ExploreManager.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "tests/support/SampleContent.h"

namespace devserver {

// One command of a table of rule cases: accepted or refused, and what the stored player shows
// afterwards against the one before.
struct RuleCase {
    int type;
    std::string args;
    bool accepted;
    std::function<void(const mox::Player& before, const mox::Player& after, mox::MoxASObject* reply)> check;
};

class RulesFixture : public ::testing::Test {
protected:
    explicit RulesFixture(double now) : now_(now) {}

    void SetUp() override {
        tables_ = testsupport::sampleTables();
        GameConfig::setCurrentConfig(tables_.get());
        channel_.setServerTime(now_);
    }
    void TearDown() override {
        GameData::purgeGameState();
        PlayerManager::Destory();
        ExploreManager::Destory();
        GameConfig::setCurrentConfig(nullptr);
        engine::AutoreleasePool::current().drain();
    }

    // The stored record, read into a player of its own.
    mox::Player* stored() {
        return mox::Player::generateByAmf(channel_.playerRecordCopy(), mox::Player::create());
    }
    mox::MoxASObject* send(int type, const std::string& args) {
        return rules_.answer(GameChannel::Command{"", 1, type, args});
    }
    static bool refused(const mox::MoxASObject* reply) {
        return reply && reply->getClassName() == GameChannel::kErrorClass;
    }
    // Plays the case on the rich sample farm, or on the farm given: a refusal answers error 5 and
    // leaves the record byte for byte as it was.
    void run(const RuleCase& c, mox::MoxASObject* start = nullptr) {
        channel_.setPlayerRecord(start ? start : testsupport::sampleRecord("rich"));
        const std::string bytes = channel_.playerRecordBytes();
        mox::Player* before = stored();
        mox::MoxASObject* reply = send(c.type, c.args);
        ASSERT_EQ(!refused(reply), c.accepted) << c.type << " " << c.args;
        if (!c.accepted) {
            EXPECT_EQ(reply->valueForKey("errorCode")->getIntValue(), AccountRules::kImpossible);
            EXPECT_EQ(channel_.playerRecordBytes(), bytes)
                << c.type << " " << c.args << ": the record changed";
        } else if (c.check) {
            SCOPED_TRACE(std::to_string(c.type) + " " + c.args);
            c.check(*before, *stored(), reply);
        }
    }

    const double now_;
    engine::RefPtr<engine::Dictionary> tables_;
    AccountStore store_;
    GameServer server_{0};
    GameChannel channel_{server_};
    AccountRules rules_{channel_, "", &store_};
};

}  // namespace devserver
