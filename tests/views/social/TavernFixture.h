#pragma once

// The tavern and exploration windows on the rich sample farm against the loopback game server, whose
// account engine applies every command to the stored account (error 5 when impossible): the real
// window manager, the farm's record on the server, and a log-in again that reads the farm back as a
// restart would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/AccountRules.h"
#include "engine/core/NotificationCenter.h"
#include "model/ExploreManager.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExploreNPC.h"
#include "net/codec/MoxASObject.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "tests/support/MainThreadPump.h"
#include "tests/views/economy/FarmWindowsFixture.h"

namespace tavern_test {

class TavernFixture : public economy_test::FarmWindowsFixture {
protected:
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        ExploreManager::Destory();
        FarmWindowsFixture::TearDown();
        rules_.reset();
    }

    // The rich farm on the map and on the server, with the account engine behind the server.
    void loadRichWithRules() {
        loadRich();
        rules_ = std::make_unique<devserver::AccountRules>(loopback_->channel,
                                                           testsupport::servedFolder() + "amf/1.amf");
        rules_->install();
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [this](engine::Ref* reply) {
                DataManager::onPlayerInfoRead(dynamic_cast<mox::MoxASObject*>(reply));
                ++logIns_;
            },
            CommandManager::getCommandTypeListner(1001), nullptr);
    }
    // The fixture of the exploration windows, on the map and on the server: rich, whose adventurer 801
    // is on its running exploration 157 (site 1011) with friend-a's helper, so friend-a is in today's
    // list of helpers taken; the dock (building 113, site 1012) is idle with nothing chosen.
    void loadExploringRich() {
        loadRichWithRules();
        mox::Player* player = GameData::getInstance()->getPlayer();
        player->myPlayerExploreNPC(kOnSite)->exporeId = kRunningExplore;
        player->dailyInfo->addExploreHelper(kFriend);
        loopback_->channel.setPlayerRecord(player->toAmf());
    }
    static constexpr int kDock = 113;
    static constexpr int kOnSite = 801;
    static constexpr int kRested = 802;
    static constexpr int kRunningExplore = 157;
    static constexpr const char* kFriend = "friend-a";

    // The stored account, read into a player of its own.
    mox::Player* stored() {
        return mox::Player::generateByAmf(loopback_->channel.playerRecordCopy(), mox::Player::create());
    }
    // Logs in again (as after a restart): the host becomes the farm the server keeps.
    mox::Player* logInAgain() {
        EXPECT_TRUE(settle());
        const int before = logIns_;
        commands()->addCommand(1001, "uuid-rich,password", 1);
        EXPECT_TRUE(testsupport::pumpUntil([&] {
            stepFrames(1);
            return logIns_ > before;
        }));
        return GameData::getInstance()->getPlayer();
    }
    // The tavern, exploration and material commands the server received, in order.
    std::vector<std::string> exploreCommands() {
        std::vector<std::string> texts;
        for (const std::string& text : sent()) {
            if (text.rfind("70", 0) == 0 || text.rfind("60000|", 0) == 0)
                texts.push_back(text);
        }
        return texts;
    }

    std::unique_ptr<devserver::AccountRules> rules_;
    int logIns_ = 0;
};

}  // namespace tavern_test
