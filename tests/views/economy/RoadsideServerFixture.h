#pragma once

// The roadside windows' scenarios on the rich farm against the loopback game server's account
// engine: rich's record on the server, friend-a's farm as an account of the store (reached by a
// purchase or the newspaper), and the stored records read back as players.

#include <memory>
#include <string>

#include "devserver/AccountRules.h"
#include "devserver/AccountStore.h"
#include "tests/support/SampleContent.h"
#include "tests/views/economy/FarmWindowsFixture.h"

namespace economy_test {

class RoadsideServerFixture : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
        mox::MoxASObject* friendA = testsupport::sampleRecord("friend-a");
        ASSERT_TRUE(store_.addSamplePlayer(GameConfig::textValue(friendA->valueForKey("uuid")), "friend-a",
                                           devserver::GameChannel::recordBytes(friendA)));
        rules_ = std::make_unique<devserver::AccountRules>(loopback_->channel, "", &store_);
        rules_->install();
    }
    void TearDown() override {
        FarmWindowsFixture::TearDown();
        rules_.reset();
    }
    // The host's record as the server keeps it.
    mox::Player* stored() {
        return mox::Player::generateByAmf(loopback_->channel.playerRecordCopy(), mox::Player::create());
    }
    // Another account's farm as the store keeps it.
    mox::Player* storedFarm(const std::string& name) {
        return mox::Player::generateByAmf(
            devserver::GameChannel::recordFromBytes(store_.findByName(name)->farm), mox::Player::create());
    }

    devserver::AccountStore store_;
    std::unique_ptr<devserver::AccountRules> rules_;
};

}  // namespace economy_test
