// The two developer cheats against the in-process loopback game server: each changes the host and
// goes out at once, without waiting for the batch time.
#include "model/CheatManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "state/DataManager.h"
#include "tests/model/PlayerFixture.h"
#include "tests/support/LoopbackGame.h"
#include "tests/support/MainThreadPump.h"

namespace {

class CheatManagerTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        loopback_ = std::make_unique<testsupport::LoopbackGame>();
        ASSERT_TRUE(loopback_->connect());
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        loopback_.reset();
        engine::MainThreadQueue::instance().drain();
    }
    // The commands the server has received, waiting (no frame, no virtual time) for the n-th.
    std::vector<std::string> received(std::size_t n) {
        testsupport::pumpUntil([&] { return loopback_->channel.commands().size() >= n; });
        return loopback_->received();
    }

    std::unique_ptr<testsupport::LoopbackGame> loopback_;
};

TEST_F(CheatManagerTest, LevelUpAndMoneyGoOutAtOnce) {
    mox::Player* player = host("new");
    const int level = player->level;
    const int need = player->nextLevelNeedExp();
    ASSERT_GT(need, 0);
    EXPECT_EQ(CheatManager::getInstance()->cheatLevelUp(), 1);
    EXPECT_EQ(player->level, level + 1);  // the re-publish takes the level step
    EXPECT_EQ(received(1), std::vector<std::string>{"3000|"});

    // Once the first is answered, the next goes out at once too.
    ASSERT_TRUE(
        testsupport::pumpUntil([] { return !GameData::getInstance()->getDataManager()->isAwaitingReply(); }));
    const int money = player->money;
    EXPECT_EQ(CheatManager::getInstance()->cheatAddMoney(500), 1);
    EXPECT_EQ(player->money, money + 500);
    EXPECT_EQ(received(2), (std::vector<std::string>{"3000|", "3001|500"}));
    CheatManager::Destory();
}

TEST_F(CheatManagerTest, WithoutAHostNothingIsSent) {
    EXPECT_EQ(CheatManager::getInstance()->cheatAddMoney(500), 2);
    EXPECT_EQ(CheatManager::getInstance()->cheatLevelUp(), 2);
    testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(loopback_->channel.commands().empty());
    CheatManager::Destory();
}

}  // namespace
