#pragma once

// A headless game shell for tests: the engine's headless runtime (virtual clock, temporary writable
// folder) with the wall clock following the virtual clock, packaged content in a folder of its own,
// the recording Java side and the recording audio engine. Tear-down drops the global state and the
// managers before the engine.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "javaside/RecordingJavaHelper.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "state/PlayerFacts.h"
#include "state/ResourceRequest.h"
#include "tests/support/CoreSeams.h"
#include "tests/support/HeadlessRuntime.h"

// A host player as the shell reads it.
class FakePlayer : public PlayerFacts {
public:
    std::string name = "player-1";
    std::vector<int> notifyOptions;  // switches that are on
    bool hasBuildingList = true;
    std::vector<NotifyBuilding> buildings;
    std::vector<int> animalTypes;
    bool activityRunning = false;
    bool threeDayNoRecharge = false;
    std::string boundId;
    int freeCapacity = 0;
    int gold = 0;
    int money = 0;
    bool secondConfirm = false;

    std::string accountName() const override { return name; }
    bool isNotifyEnable(int option) const override {
        for (int on : notifyOptions) {
            if (on == option)
                return true;
        }
        return false;
    }
    const std::vector<NotifyBuilding>* notifyBuildings() const override {
        return hasBuildingList ? &buildings : nullptr;
    }
    std::vector<int> ownedAnimalTypes() const override { return animalTypes; }
    bool isActivityRunning() const override { return activityRunning; }
    bool isThreeDayNoRecharge() const override { return threeDayNoRecharge; }
    std::string boundThirdPartId() const override { return boundId; }
    bool checkItemsCapacityEnough(int, int count) const override { return count <= freeCapacity; }
    bool checkEnoughForCID(int itemId, int count) const override {
        return count <= (itemId == 1 ? gold : itemId == 2 ? money : 0);
    }
    bool needSecondConfirm() const override { return secondConfirm; }
};

class ShellFixture : public engine::test::HeadlessRuntime {
protected:
    // The wall clock at the virtual clock's 0: a fixed day, so day boundaries are exact.
    static constexpr double kWallStart = 1700000000;

    void SetUp() override {
        HeadlessRuntime::SetUp();
        setWallClockSource([this] { return kWallStart + wallOffset_ + clock().now(); });
        resourceRoot_ = writablePath() + "res";
        std::filesystem::create_directories(resourceRoot_);
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot_);
        GameSettings::current() = GameSettings{};
        auto audio = std::make_unique<engine::RecordingAudioEngine>();
        audio_ = audio.get();
        engine::AudioEngine::setInstance(std::move(audio));
        // The sound manager outlives every test, as it outlives a restart: start it afresh.
        AudioManager::getInstance()->initSound();
        audio_->clearCalls();
        // The start-up's download center: one of the test's own, idle unless a fixture replaces it, so
        // no test reaches the process-wide center (and its one-second cadence).
        useDownloadCenter(KPResourceCenter::Timing{std::chrono::hours(1)});
    }

    // Puts a center of that timing in the shared one's place (its tick on this test's director).
    void useDownloadCenter(KPResourceCenter::Timing timing) {
        auto* center = new KPResourceCenter(timing);
        KPResourceCenter::replaceSharedInstance(center);
        center->release();
    }

    void TearDown() override {
        GameData::purgeGameState();
        KPResourceCenter::replaceSharedInstance(nullptr);
        KPResourceCenter::setDownloadAll({});
        // It outlives a restart, not the engine the test ran on.
        MoxGoldManager::Destory();
        testsupport::resetCoreSeams();
        AudioManager::Destroy();
        setResourceRequestHandler({});
        HeadlessRuntime::TearDown();
        engine::AudioEngine::end();
        setWallClockSource({});
    }

    // The save folder that initGameInfo makes under the writable folder.
    std::string savePath() const { return writablePath() + GAME_SAVE_PATH; }

    // Writes a packaged content file (found by the file lookup behind the save folder).
    void writeResource(const std::string& name, const std::string& bytes) {
        std::filesystem::path path = resourceRoot_ + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        engine::FileUtils::getInstance()->writeFile(path.string(), bytes);
    }

    // Moves the wall clock (the server clock) without a frame step.
    void advanceWallClock(double seconds) { wallOffset_ += seconds; }

    javaside::RecordingJavaHelper java_;
    engine::RecordingAudioEngine* audio_ = nullptr;
    double wallOffset_ = 0;
    std::string resourceRoot_;
};

// Records the shell's download requests; the test answers them through their callbacks.
class ResourceRequests {
public:
    struct Request {
        std::string name;
        int mode;
        ResourceCallback callback;
    };
    ResourceRequests() {
        setResourceRequestHandler(
            [this](const std::string& name, int mode, ResourceCallback callback) {
                requests.push_back({name, mode, std::move(callback)});
            },
            [this](const std::string& name) { discarded.push_back(name); });
    }
    ~ResourceRequests() { setResourceRequestHandler({}); }

    std::vector<Request> requests;
    std::vector<std::string> discarded;
};
