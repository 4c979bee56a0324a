#pragma once

// A farm on the map for the building tests, on the world tests' fixture: a sample player as the host
// (the server clock following the frames from kNow, moved further with advance), the map grid with the
// player's buildings and the home screen in the running scene, and recorders at the window, tip,
// dialog, fly-in and tutorial seams and at the audio engine. Commands are held in the queue (a batch awaits
// its reply), so their texts stay visible; connectLoopback() sends them to the in-process loopback game
// server instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "tests/support/CoreSeams.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/support/LoopbackGame.h"
#include "tests/support/MainThreadPump.h"
#include "tests/world/WorldFixture.h"
#include "ui/GameView.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MoveAbleManager.h"

namespace buildings_test {

// What the buildings asked of the windows.
class Windows : public WindowManagerSeam {
public:
    std::vector<std::string> calls;
    engine::RefPtr<engine::Dictionary> lastNeed;
    MaterialCallback lastCallback;

    void showBuyMaterial(engine::Dictionary* need, MaterialCallback callback, int) override {
        calls.push_back("buyMaterial");
        lastNeed = need;
        lastCallback = std::move(callback);
    }
    void showBuyMaterial(const std::string&, MaterialCallback callback, int) override {
        calls.push_back("buyMaterial");
        lastCallback = std::move(callback);
    }
    void showBuyGoldWindows() override { calls.push_back("buyGold"); }
    void showBuyMoneyWindows() override { calls.push_back("buyMoney"); }
    void showCapacityNoEnough(int kind) override { calls.push_back("capacity" + std::to_string(kind)); }
    void showExpanAreaView(int areaId) override { calls.push_back("expansion" + std::to_string(areaId)); }
};

class Tips : public TipManagerSeam {
public:
    std::vector<std::string> tips;
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
};

class Dialogs : public DialogManagerSeam {
public:
    int outOfStep = 0;
    void throwDataNoSync() override { ++outOfStep; }
};

class FlyIns : public GameViewSeam {
public:
    std::vector<std::string> gains;
    std::vector<std::string> spends;
    void showGetItem(int id, int count, const engine::Point&) override {
        gains.push_back(std::to_string(id) + ":" + std::to_string(count));
    }
    void showDropItem(int id, int count, const engine::Point&) override {
        spends.push_back(std::to_string(id) + ":" + std::to_string(count));
    }
};

// The tutorial's state and what the farm asked of it.
class Tutorial : public TutoLayerSeam {
public:
    std::vector<std::string> calls;
    void next(bool keepStep) override { calls.push_back(keepStep ? "next(true)" : "next"); }
    void feedAnimalCheck() override { calls.push_back("feedAnimalCheck"); }
    void colleckAnimalCheck() override { calls.push_back("colleckAnimalCheck"); }
    void buyFeedAnimalCheck() override { calls.push_back("buyFeedAnimalCheck"); }
    void speedAnimalCheck() override { calls.push_back("speedAnimalCheck"); }
};

class BuildingsFixture : public world_test::WorldFixture {
protected:
    static constexpr int kHomePriority = -301000;
    static constexpr int kHomeZ = 1000;
    // A rate no draw of 0 to 100 stays within.
    static constexpr int kNoWildAnimals = -1;

    void SetUp() override {
        WorldFixture::SetUp();
        // The server clock follows the frames, and advance() moves it further.
        setWallClockSource([this] { return wallNow(); });
        auto audio = std::make_unique<engine::RecordingAudioEngine>();
        audio_ = audio.get();
        engine::AudioEngine::setInstance(std::move(audio));
        AudioManager::getInstance()->initSound();
        audio_->clearCalls();
        windows_ = new Windows();
        WindowManagerSeam::replaceImplementation(windows_);
        tips_ = new Tips();
        TipManagerSeam::replaceImplementation(tips_);
        dialogs_ = new Dialogs();
        DialogManagerSeam::replaceImplementation(dialogs_);
        flyIns_ = new FlyIns();
        GameViewSeam::replaceImplementation(flyIns_);
        tutorial_ = new Tutorial();
        TutoLayerSeam::replaceImplementation(tutorial_);
        holdCommands();
    }

    void TearDown() override {
        if (gridTicking_)
            director()->getScheduler()->unscheduleUpdate(grid_);
        if (queueTicking_)
            director()->getScheduler()->unscheduleUpdate(commands());
        if (home_)
            home_->removeFromParent();
        home_ = nullptr;
        AudioManager::Destroy();
        WorldFixture::TearDown();
        engine::AudioEngine::end();
        loopback_.reset();
        engine::MainThreadQueue::instance().drain();
    }

    // The sample player as the host, its farm on the map (the staged loading run to its end) and the
    // home screen.
    mox::Player* loadFarm(const std::string& name) {
        host_ = sampleHost(name);
        home_ = HomeLayer::create(kHomePriority);
        scene()->addChild(home_, kHomeZ);
        GameView::getInstance()->setHomeLayer(home_);
        makeGrid();
        GridLayerSeam::install([this]() -> GridLayerSeam* { return grid_; });
        grid_->initBuildList(host_->buildList.get());
        for (int i = 0; i < 64 && grid_->getLoadingPhase() != 5; ++i)
            grid_->tick(0);
        return host_;
    }

    // The farm's visitors and wild animals kept away (they would walk into the taps), and the map grid
    // and the home screen ticked every frame as the root layer ticks them.
    void tickQuietly() {
        if (host_ && host_->sysNpcOrderList)
            host_->sysNpcOrderList->removeAllObjects();
        if (SystemConfig* settings = GameData::getSystemConfig())
            settings->ysAnimalRate = kNoWildAnimals;
        director()->getScheduler()->scheduleUpdate(grid_, 0, false, [this](float seconds) {
            grid_->tick(seconds);
            home_->tick(seconds);
        });
        gridTicking_ = true;
    }

    // A command queue that holds every command: its first batch awaits a reply that never comes.
    static void holdCommands() {
        DataManager* queue = DataManager::create();
        GameData::getInstance()->replaceDataManager(queue);
        queue->release();
        queue->addCommand(DataManager::kKeepAliveCommand, "", 1);
    }
    static DataManager* commands() { return GameData::getInstance()->getDataManager(); }
    static std::vector<std::string> queued() { return commands()->getQueue(); }

    // The in-process loopback game server, the channel open to it and the queue ticking every frame on
    // the sample timings.
    void connectLoopback() {
        loopback_ = std::make_unique<testsupport::LoopbackGame>();
        loopback_->channel.setServerTime(wallNow());
        ASSERT_TRUE(loopback_->connect());
        commands()->onConfigReadSucc();
        // Every frame the server's clock is the test's, so no reply moves the game's clock, and the
        // queue runs its timers (the root layer's tick).
        director()->getScheduler()->scheduleUpdate(commands(), 0, false, [this](float) {
            loopback_->channel.setServerTime(wallNow());
            commands()->tickForSubmitCommand();
        });
        queueTicking_ = true;
    }
    // Every command text the loopback server received so far.
    std::vector<std::string> received() const { return loopback_->received(); }
    // Steps frames until the queue is empty and its last batch answered; a batch in flight is waited
    // for in real time, without frames (bounded).
    bool settle(int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            stepFrames(1);
            if (commands()->isAwaitingReply())
                testsupport::pumpUntil([] { return !commands()->isAwaitingReply(); },
                                       std::chrono::seconds(10));
            if (commands()->getQueue().empty() && !commands()->isAwaitingReply())
                return true;
        }
        return false;
    }

    void advance(double seconds) { offset_ += seconds; }
    double wallNow() { return kNow + offset_ + clock().now(); }

    // The middle of a tile rectangle on screen.
    static engine::Point screenOf(int x, int y, int w = 1, int h = 1) {
        return GameMapUtil::getScreenPositionByTileRect(
            engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                         static_cast<float>(h)),
            1);
    }
    static BuildingConfig* row(int gid) { return GameConfig::getRow<BuildingConfig>(gid); }
    // The nearest tile to (66, 66), ring by ring, where a w x h building may be placed.
    engine::Point freeSpot(int w, int h, int cx = 66, int cy = 66) const {
        for (int ring = 0; ring <= 30; ++ring) {
            for (int y = cy - ring; y <= cy + ring; ++y) {
                for (int x = cx - ring; x <= cx + ring; ++x) {
                    const bool onRing = std::abs(x - cx) == ring || std::abs(y - cy) == ring;
                    if (onRing && grid_->checkRegionPlaceable(x, y, w, h))
                        return engine::Point(static_cast<float>(x), static_cast<float>(y));
                }
            }
        }
        ADD_FAILURE() << "no free " << w << " x " << h << " spot";
        return {};
    }
    // Open ground near (66, 66): no building, no road, not locked.
    engine::Point openGround() const { return freeSpot(1, 1); }
    // The layer of a building by object id, or on a tile.
    BuildingLayer* layerOf(int oid) const {
        auto at = grid_->getBuildingTable().find(oid);
        return at == grid_->getBuildingTable().end() ? nullptr : at->second.get();
    }
    BuildingLayer* layerAt(int x, int y) const { return grid_->getEntity(x, y); }
    // Brings a tile to the middle of the screen at once (touch tests need it on screen).
    void centreOn(int x, int y) {
        grid_->centerTileMapOnTileCoord(engine::Rect(static_cast<float>(x), static_cast<float>(y), 1, 1),
                                        false);
    }

    // Whether an effect of that name was played (the audio manager plays one a frame).
    bool played(const std::string& sound) {
        stepFrames(3);
        return std::any_of(audio_->calls().begin(), audio_->calls().end(),
                           [&](const std::string& call) { return call.find(sound) != std::string::npos; });
    }

    mox::Player* host_ = nullptr;
    HomeLayer* home_ = nullptr;
    Windows* windows_ = nullptr;
    Tips* tips_ = nullptr;
    Dialogs* dialogs_ = nullptr;
    FlyIns* flyIns_ = nullptr;
    Tutorial* tutorial_ = nullptr;
    engine::RecordingAudioEngine* audio_ = nullptr;
    std::unique_ptr<testsupport::LoopbackGame> loopback_;
    bool queueTicking_ = false;
    bool gridTicking_ = false;
    double offset_ = 0;
};

}  // namespace buildings_test
