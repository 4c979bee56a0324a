#pragma once

// The roadside shop's tests on the economy windows' fixture: the rich farm, with the loopback game
// server's account engine holding the friends' farms when a test plays against it; a visited farm
// from the sample players; the shop window as the farm opens it; and a sale of a host slot done on
// the server and pushed to the game.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "devserver/AccountStore.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "tests/support/SampleContent.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "views/economy/LuBianXiaoDianView.h"

namespace economy_test {

class RoadsideShopFixture : public FarmWindowsFixture {
protected:
    void TearDown() override {
        GameData::getInstance()->setVisitedPlayer(nullptr);
        FarmWindowsFixture::TearDown();
    }

    // Rich at home against the server, whose account store holds friend-a and friend-b.
    void playAgainstTheAccountEngine() {
        loadRich();
        for (const char* name : {"friend-a", "friend-b"}) {
            mox::MoxASObject* farm = testsupport::sampleRecord(name);
            ASSERT_TRUE(store_.addSamplePlayer(GameConfig::textValue(farm->valueForKey("uuid")), name,
                                               devserver::GameChannel::recordBytes(farm)));
        }
        installRules(&store_);
    }
    // Another account's farm as the store keeps it.
    mox::Player* storedFarm(const std::string& name) {
        return mox::Player::generateByAmf(
            devserver::GameChannel::recordFromBytes(store_.findByName(name)->farm), mox::Player::create());
    }

    static void visit(const std::string& name) {
        GameData::getInstance()->setVisitedPlayer(
            mox::Player::generateByAmf(testsupport::sampleRecord(name), nullptr));
    }
    // The shop window as the farm opens it, after its open animation.
    LuBianXiaoDianView* openShop() {
        manager()->showLuBianXiaoDianWindow();
        stepSeconds(0.5);
        return shown<LuBianXiaoDianView>();
    }

    // Another player buys the host's slot on the server, which pushes the slot's record; frames run
    // until it has reached the game.
    void sellOnServer(int position, const std::string& buyer, const std::string& buyerShown) {
        mox::MoxASObject* soldRecord = nullptr;
        loopback_->channel.editPlayerRecord([&](mox::MoxASObject* record) {
            mox::Player* farm = mox::Player::generateByAmf(record, mox::Player::create());
            PlayerOrder* slot = farm->getOrderByIndex(position);
            slot->status = PlayerOrder::kSold;
            slot->buyName = buyer;
            slot->buyShowName = buyerShown;
            farm->writeAmf(record);
            soldRecord = slot->toAmf();
            soldRecord->retain();
            return true;
        });
        ASSERT_NE(soldRecord, nullptr);
        loopback_->channel.push(91004, soldRecord);
        soldRecord->release();
        for (int frame = 0; frame < 300 && host_->getOrderByIndex(position)->status != PlayerOrder::kSold;
             ++frame) {
            stepFrames(1);
            testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(5));
        }
        ASSERT_EQ(host_->getOrderByIndex(position)->status, PlayerOrder::kSold);
    }

    devserver::AccountStore store_;
};

}  // namespace economy_test
