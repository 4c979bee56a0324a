#pragma once

// The friends window on the rich sample farm with the real window manager, the friend manager behind
// the core's seam and a tutorial state tests can set. connectFriends() adds the loopback game server
// whose account engine keeps the sample players (rich's record as the host's, the others in its
// store), so every command the window sends is applied there and can be read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/AccountRules.h"
#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "devserver/SamplePlayers.h"
#include "engine/core/Touch.h"
#include "model/Player.h"
#include "tests/support/SampleContent.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "views/social/FriendManager.h"
#include "views/social/FriendView.h"

namespace friends_test {

class FriendWindowFixture : public economy_test::FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        FriendManager::Destory();
        FriendManagerSeam::install([] { return FriendManager::getInstance(); });
        loadFarm("rich");
    }
    void TearDown() override {
        FriendManager::Destory();
        rules_.reset();
        FarmWindowsFixture::TearDown();
    }

    // The loopback server with the sample players; rich is the host there too.
    void connectFriends() {
        ASSERT_GT(devserver::seedSamplePlayers(store_, testsupport::servedFolder() + "players"), 3);
        connectLoopback();
        loopback_->channel.setPlayerRecord(testsupport::sampleRecord("rich"));
        rules_ = std::make_unique<devserver::AccountRules>(loopback_->channel, "", &store_);
        rules_->install();
    }
    // The records the server keeps: the host's, and another farm by name.
    mox::Player* storedHost() const {
        return mox::Player::generateByAmf(loopback_->channel.playerRecordCopy(), mox::Player::create());
    }
    mox::Player* storedFarm(const std::string& name) const {
        return mox::Player::generateByAmf(
            devserver::GameChannel::recordFromBytes(store_.findByName(name)->farm), mox::Player::create());
    }

    FriendView* openFriends() {
        manager()->showFriendInfoWindow();
        stepSeconds(0.5);
        return shown<FriendView>();
    }
    // A finger that lands at one point and lifts at another, through the dispatcher.
    void drag(engine::Point from, engine::Point to) {
        touchBegan(from);
        touchMoved(to);
        touchEnded(to);
        stepFrames(1);
    }
    // A tab's button of the friends window.
    static engine::Node* tabButton(FriendView* window, int tag) {
        return button(window->getContent(), tag, FriendView::kMenuTag);
    }

    std::unique_ptr<devserver::AccountRules> rules_;
    devserver::AccountStore store_;
};

}  // namespace friends_test
