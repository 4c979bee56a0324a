#pragma once

// The game's store purchases against the loopback servers: the real command queue and channel, the
// sample configuration and player, the desktop Java side with its loopback store (outcomes scripted),
// and a game server whose store purchases check the loopback store's signatures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/NotificationCenter.h"
#include "javaside/DesktopJavaHelper.h"
#include "javaside/JavaHelper.h"
#include "model/ConfigPackage.h"
#include "model/GameConfig.h"
#include "model/IngotConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "platform/HelperFunctions.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "tests/app/ChannelFixture.h"

class PurchaseFixture : public ChannelFixture {
protected:
    static constexpr const char* kPack = "farm.gems.100";
    static constexpr int kPackMoney = 100;
    static constexpr int kStartMoney = 20;  // the sample new player's

    void SetUp() override {
        ChannelFixture::SetUp();
        GameData::getInstance()->initGameInfo();
        loadSampleTables();
        const std::string served = std::string(FARM_BINARY_DIR) + "/content/served/";
        ASSERT_TRUE(channel_->loadPlayerRecord(served + "players/new.amf"));
        ASSERT_TRUE(channel_->purchases().loadPacks(served + "amf/1.amf"));
        store().setFile(writablePath() + "store.json");
        javaside::JavaHelper::setCurrent(&desktop_);
        dialogs_->pauses = false;
        MoxGoldManager::getInstance();  // made at start, as the root layer does
    }

    void TearDown() override {
        javaside::JavaHelper::setCurrent(nullptr);
        GameConfig::setCurrentConfig(nullptr);
        ChannelFixture::TearDown();
    }

    void loadSampleTables() {
        std::ifstream in(std::string(FARM_BINARY_DIR) + "/content/served/amf/1.amf", std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        ConfigLoadResult result = ConfigPackage::load(std::move(bytes));
        ASSERT_TRUE(result.ok()) << result.error;
        sampleTables_ = result.tables;
        GameConfig::setCurrentConfig(sampleTables_.get());
    }

    javaside::LoopbackStore& store() { return desktop_.store(); }

    // Logs in as the server's stored player (command 1001), who becomes the host.
    bool logIn() {
        bool read = false;
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [&](engine::Ref* answer) {
                read = DataManager::onPlayerInfoRead(static_cast<mox::MoxASObject*>(answer)) == 1;
            },
            CommandManager::getCommandTypeListner(1001), nullptr);
        PlayerManager::getInstance()->requestPlayerInfoAction("uuid-new-0001", "password");
        queue()->commitToServer();
        bool done = waitFor([&] { return read; });
        engine::NotificationCenter::getInstance()->removeObserver(
            this, CommandManager::getCommandTypeListner(1001));
        return done;
    }

    // What entering the game does for purchases: billing starts (owed purchases come), the prices
    // are asked for, and every pending record is reported again.
    void enterGame() {
        MoxGoldManager::getInstance()->initialize();
        MoxGoldManager::checkNeedComitBuyIngot();
    }

    int hostMoney() const {
        mox::Player* host = GameData::getInstance()->getPlayer();
        return host ? host->money : -1;
    }
    static std::vector<std::string> records() { return MoxGoldManager::pendingRecordNames(); }

    // The purchase reports the server received, as their argument texts.
    std::vector<std::string> reports() const {
        std::vector<std::string> texts;
        for (const auto& command : channel_->commands()) {
            if (command.type == 2002)
                texts.push_back(command.args);
        }
        return texts;
    }

    // Waits until the server credited n orders, the client took the last answer and no record is left.
    bool waitForSettled(std::size_t credited) {
        return waitFor([&] {
            return channel_->purchases().creditedOrders().size() == credited && !queue()->isAwaitingReply() &&
                   records().empty();
        });
    }

    javaside::DesktopJavaHelper desktop_;
    engine::RefPtr<engine::Dictionary> sampleTables_;
};
