#pragma once

// What each test of the account engine stands on: the sample tables, a channel at a fixed server
// clock whose engine reaches an account store of its own, and the game state a rule leaves behind
// cleared after each test.

#include <gtest/gtest.h>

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
#include "state/GameData.h"
#include "tests/support/SampleContent.h"

namespace devserver {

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

    const double now_;
    engine::RefPtr<engine::Dictionary> tables_;
    AccountStore store_;
    GameServer server_{0};
    GameChannel channel_{server_};
    AccountRules rules_{channel_, "", &store_};
};

}  // namespace devserver
