#pragma once

// The game shell against the in-process loopback game server: the real command queue and channel,
// a recording dialog manager and a small player model seam. The server's channel runs on the main
// thread (through the main-thread queue), so waiting for a round trip drains that queue without
// stepping the virtual clock.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "net/MoxWebSocketManager.h"
#include "net/codec/MoxASObject.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/MainThreadPump.h"

// Records every dialog request. Like the platform's dialogs, a fatal dialog pauses the director and
// further requests are dropped while it is paused (unless pauses is false).
class RecordingDialogs : public DialogManagerSeam {
public:
    struct NetworkError {
        bool restartOnly;
        int site;
        bool operator==(const NetworkError&) const = default;
    };
    bool pauses = true;
    std::vector<NetworkError> networkErrors;
    int outOfStep = 0;
    int sessionTimeouts = 0;
    std::vector<std::string> maintenance;
    std::vector<std::string> downloads;
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, int>> serverMessages;

    int fatalCount() const {
        return static_cast<int>(networkErrors.size() + maintenance.size() + downloads.size()) + outOfStep +
               sessionTimeouts;
    }

    void showNetWorkError(bool restartOnly, int site) override {
        if (open())
            networkErrors.push_back({restartOnly, site});
    }
    void throwDataNoSync() override {
        if (open())
            ++outOfStep;
    }
    void showSessionTimeout() override {
        if (open())
            ++sessionTimeouts;
    }
    void showSystemInRemian(const std::string& text) override {
        if (open())
            maintenance.push_back(text);
    }
    void showNeedDownloadNewClient(const std::string& text) override {
        if (open())
            downloads.push_back(text);
    }
    void showMessageFromServer(const std::string& text, int type, int) override {
        serverMessages.emplace_back(text, type);
    }
    void showCommonMessage(const std::string&, const std::string& text, Answer, int) override {
        messages.push_back(text);
    }

private:
    bool open() {
        if (!pauses)
            return true;
        engine::Director* director = engine::Director::getInstance();
        if (director->isPaused())
            return false;
        director->pause();
        return true;
    }
};

class RecordingTips : public TipManagerSeam {
public:
    std::vector<std::string> tips;
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
};

// Counts the posts of notification names.
class PostCounter {
public:
    explicit PostCounter(std::vector<std::string> names) {
        for (const std::string& name : names) {
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, name](engine::Ref* object) {
                    ++counts[name];
                    objects[name] = object;
                },
                name, nullptr);
        }
    }
    ~PostCounter() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;

    int count(const std::string& name) const {
        auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }

    std::map<std::string, int> counts;
    std::map<std::string, engine::Ref*> objects;  // the last object posted
};

class ChannelFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        server_ = std::make_unique<devserver::GameServer>(0);
        channel_ =
            std::make_unique<devserver::GameChannel>(*server_, devserver::GameChannel::postToMainThread());
        dialogs_ = new RecordingDialogs();
        DialogManagerSeam::replaceImplementation(dialogs_);
        tips_ = new RecordingTips();
        TipManagerSeam::replaceImplementation(tips_);
        MoxWebSocketManager::setNextPacketNumber(1);
        GameData::getInstance()->initialize();
        // The root layer's tick, reduced to the queue's clock.
        director()->getScheduler()->scheduleUpdate(queue(), 0, false,
                                                   [this](float) { queue()->tickForSubmitCommand(); });
    }

    void TearDown() override {
        director()->getScheduler()->unscheduleUpdate(queue());
        ShellFixture::TearDown();
        channel_.reset();
        server_.reset();
        engine::MainThreadQueue::instance().drain();
    }

    DataManager* queue() { return GameData::getInstance()->getDataManager(); }
    MoxWebSocketManager* socket() { return MoxWebSocketManager::getInstance(); }

    // Opens the channel and waits for it.
    void connect() {
        ASSERT_TRUE(socket()->startConnect(server_->webSocketUrl().c_str()));
        waitForOpen(1);
    }
    // The client's socket is open and the server has registered the n-th connection (its open hook
    // may run after the client saw the handshake).
    void waitForOpen(std::size_t connections) {
        ASSERT_TRUE(waitFor(
            [&] { return socket()->getReadyState() == 1 && server_->connections().size() >= connections; }));
    }
    // Drains the main-thread queue (no frame, no virtual time) until done holds; bounded.
    static bool waitFor(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return testsupport::pumpUntil(done, limit);
    }
    // Waits until the server answered n requests and the client has taken the last answer.
    bool waitForAnswers(std::size_t n) {
        return waitFor([&] { return channel_->batchesAnswered() >= n && !queue()->isAwaitingReply(); });
    }
    bool waitForBatches(std::size_t n) {
        return waitFor([&] { return channel_->batches().size() >= n; });
    }

    // Installs a system row with the queue timings and hands it to the queue.
    void setTimings(int commitTime, int showReqTime, int restartWaitTime, int tickTime) {
        mox::MoxASObject* row = devserver::GameChannel::object(4);
        devserver::GameChannel::add(row, "commitTime", mox::MoxASObject::objectWithInt(commitTime));
        devserver::GameChannel::add(row, "showReqTime", mox::MoxASObject::objectWithInt(showReqTime));
        devserver::GameChannel::add(row, "restartWaitTime", mox::MoxASObject::objectWithInt(restartWaitTime));
        devserver::GameChannel::add(row, "tickTime", mox::MoxASObject::objectWithInt(tickTime));
        engine::Dictionary* rows = engine::Dictionary::create();
        rows->setObject(SystemConfig::generateByAmf(row), std::to_string(SystemConfig::kRowId));
        tables_ = engine::Dictionary::create();
        tables_->setObject(rows, SystemConfig::kTableName);
        GameConfig::setCurrentConfig(tables_.get());
        queue()->onConfigReadSucc();
    }

    std::unique_ptr<devserver::GameServer> server_;
    std::unique_ptr<devserver::GameChannel> channel_;
    RecordingDialogs* dialogs_ = nullptr;
    RecordingTips* tips_ = nullptr;
    engine::RefPtr<engine::Dictionary> tables_;
};
