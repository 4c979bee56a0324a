#pragma once

// The settings windows on the rich sample farm: the economy windows' fixture (real window manager,
// recording Java side, tutorial and tip recorders), the loopback game server holding the rich
// player's record with the account engine applying every command to it, and helpers to open a window
// the way its opener does and to read what the server stored.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devserver/AccountRules.h"
#include "model/Player.h"
#include "tests/support/SampleContent.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/WindowManager.h"

namespace settings_test {

class SettingsFixture : public economy_test::FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
        rules_ = std::make_unique<devserver::AccountRules>(loopback_->channel,
                                                           testsupport::servedFolder() + "amf/1.amf");
        rules_->install();
    }

    // A window created with the next priority and added above the open ones, without its animation.
    template <typename Window>
    Window* openWindow() {
        Window* window = Window::create(manager()->getCurWindowPriority());
        manager()->addWindow(window);
        stepFrames(1);
        return window;
    }
    // The host player as the server stores it now (after the queue sent everything).
    mox::Player* stored() {
        EXPECT_TRUE(settle());
        return mox::Player::generateByAmf(loopback_->channel.playerRecordCopy(), mox::Player::create());
    }

    std::unique_ptr<devserver::AccountRules> rules_;  // outlives the channel's use of it
};

}  // namespace settings_test
