#pragma once

// The home screen's chat against the in-process loopback chat service: the home screen of the world
// tests on the server clock of the player fixture (still unless moved with advance), the chosen
// server's chat address pointing at the service, and the rich farm as the host in the sample guild,
// whose record the sample players do not name (a fixture beside the tests sets it).

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devserver/ChatServer.h"
#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "model/Guild.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "tests/world/HomeFixture.h"
#include "views/social/ChatLayer.h"
#include "views/social/ChatMessage.h"

namespace chat_test {

class ChatFixture : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        GameData::getInstance()->chatUrl = chat_.url();
        for (const char* name : {"HAS_NEW_CHAT", "HAS_NEW_HD_CHAT"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, [this, name](engine::Ref*) { posted_.push_back(name); }, name, nullptr);
        }
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        engine::HttpClient::destroyInstance();
        HomeFixture::TearDown();
    }

    // Rich in the sample guild (or the new player, in none) on a fresh home screen.
    HomeLayer* homeOf(const std::string& player) {
        mox::Player* host = this->host(player);
        if (host->guild)
            host->guild->guildName = devserver::ChatServer::kSampleGuild;
        makeHome();
        stepFrames(1);  // the frame's end lets the new home screen's auto-release go
        idleCount_ = home_->getReferenceCount();
        return home_;
    }
    // Frames until every chat request has completed: a request holds the home screen until then.
    bool settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            stepFrames(1);
            if (home_->getReferenceCount() == idleCount_)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The chat lines' contents, oldest first.
    std::vector<std::string> contents(engine::Array* lines) const {
        std::vector<std::string> texts;
        for (engine::Ref* line : *lines)
            texts.push_back(static_cast<ChatMessage*>(line)->content);
        return texts;
    }
    std::vector<std::string> chatContents() const { return contents(home_->getChatList()); }
    // The requests the service received.
    std::vector<devserver::Request> requests() const { return chat_.requests(); }

    devserver::ChatServer chat_;
    std::vector<std::string> posted_;
    unsigned idleCount_ = 0;
};

}  // namespace chat_test
