// Launch to the farm against the in-process loopback servers with a warm cache: the second launch of
// a device (saved account, every file current), from the start-up layer's first state to the game,
// in frames paced at 30 per second on the game's virtual clock as the device runs them. Counters give
// the milliseconds at which the main states were reached (the bound is 1 s for the whole launch).
//
// BM_LaunchWarm runs the download center at one pass and one tick per frame, so the figure is the
// start-up's own work and waits; BM_LaunchWarmAtTheCentersCadence runs it at its real cadence (a pass
// and a tick every second) to show what that cadence adds. BM_LanguageSwitchWarm is the same launch
// after a choice in the language window, alternating English and traditional Chinese once both
// languages' files are current (the bound is 1 s as well).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/GameApplication.h"
#include "app/GameLoadingLayer.h"
#include "app/main/StartUpTaps.h"
#include "devserver/DevServer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Scene.h"
#include "javaside/RecordingJavaHelper.h"
#include "net/KPResourceCenter.h"
#include "onboarding/SelectLanguageView.h"
#include "platform/GameSettings.h"
#include "state/GameData.h"
#include "ui/WindowManager.h"

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kFrameCap = 900;
// The states whose times are reported.
const std::map<int, const char*> kReported = {
    {GameLoadingLayer::kChooseServer, "4_server_ms"},   {GameLoadingLayer::kResourcesReady, "7_files_ms"},
    {GameLoadingLayer::kVersionReady, "11_version_ms"}, {GameLoadingLayer::kStartStore, "15_config_ms"},
    {GameLoadingLayer::kConnected, "19_channel_ms"},    {GameLoadingLayer::kEnterGame, "30_game_ms"},
};

// One device: the servers, the engine on a virtual clock, the game's application delegate.
class Device {
public:
    explicit Device(KPResourceCenter::Timing timing) : timing_(timing) {
        folder_ =
            std::filesystem::temp_directory_path() / ("farm-bench-startup-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        devserver::DevServerOptions options;
        options.contentDir = std::string(FARM_BINARY_DIR) + "/content/served";
        servers_ =
            std::make_unique<devserver::DevServer>(options, devserver::GameChannel::postToMainThread());
        engine::Clock::install(&clock_);
        engine::FileUtils::getInstance()->setWritablePath(folder_.string() + "/");
        engine::FileUtils::getInstance()->setResourceRoot(std::string(FARM_BINARY_DIR) + "/content/packaged");
        engine::AudioEngine::setInstance(std::make_unique<engine::RecordingAudioEngine>());
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(engine::Scene::create());
        director->startAnimation();
        auto* center = new KPResourceCenter(timing_);
        KPResourceCenter::replaceSharedInstance(center);
        center->release();
        GameSettings::current().serverListUrl = servers_->serverListUrl();
        java_.setAnswer(101, "02:00:00:00:00:01");
    }
    ~Device() {
        GameData::purgeGameState();
        KPResourceCenter::replaceSharedInstance(nullptr);
        engine::MainThreadQueue::instance().drain();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        servers_.reset();
        engine::MainThreadQueue::instance().drain();
        engine::Clock::install(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // The first launch: a new guest account through the server list and the log-in choice.
    bool firstLaunch() {
        if (!app_.applicationDidFinishLaunching())
            return false;
        return runToTheGame(true);
    }
    // The game restarts (the next launch of the device as far as the start-up goes) and logs in.
    bool nextLaunch() {
        GameData::restartGame();
        return runToTheGame(false);
    }
    // A choice in the language window restarts the game on the next frame, which logs in again.
    bool switchLanguage(int index) {
        SelectLanguageView* view =
            SelectLanguageView::create(WindowManager::getInstance()->getCurWindowPriority());
        WindowManager::getInstance()->addWindow(view);
        view->languageSelect(index);
        // Still in the game until the restart's frame, which the launch counts.
        return runToTheGame(false, true);
    }
    // Wall milliseconds at which each state was reached in the last launch.
    const std::map<int, double>& reached() const { return reached_; }

private:
    bool inGame() const { return GameData::exists() && GameData::getInstance()->isInGame; }

    bool runToTheGame(bool tapThrough, bool restartPending = false) {
        engine::LogCapture log;
        reached_.clear();
        const auto start = std::chrono::steady_clock::now();
        std::size_t lines = 0;
        for (int frame = 0; frame < kFrameCap && ((restartPending && frame == 0) || !inGame()); ++frame) {
            const auto frameStart = std::chrono::steady_clock::now();
            clock_.advance(kFrame);
            engine::Director::getInstance()->mainLoop();
            const std::vector<std::string> all = log.lines();
            for (; lines < all.size(); ++lines) {
                int state = 0;
                if (std::sscanf(all[lines].c_str(), "start-up state %d at", &state) == 1 &&
                    !reached_.count(state))
                    reached_[state] = std::chrono::duration<double, std::milli>(frameStart - start).count();
            }
            if (tapThrough)
                taps_.tick();
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(kFrame));
        }
        return inGame();
    }
    KPResourceCenter::Timing timing_;
    std::filesystem::path folder_;
    std::unique_ptr<devserver::DevServer> servers_;
    engine::VirtualClock clock_;
    javaside::RecordingJavaHelper java_;
    GameApplication app_{0, nullptr};
    std::map<int, double> reached_;
    StartUpTaps taps_{1};
};

// Launches of the device after its first, each to the game, with the times of the reported states
// averaged into the counters; warm-up launches first, untimed.
void launchWarm(benchmark::State& state, KPResourceCenter::Timing timing,
                const std::function<bool(Device&, int launch)>& launch, int warmUps) {
    engine::setLogSink([](std::string_view) {});
    std::map<int, double> totals;
    {
        Device device(timing);
        bool ready = device.firstLaunch();
        int launches = 0;
        for (; ready && launches < warmUps; ++launches)
            ready = launch(device, launches);
        if (!ready) {
            state.SkipWithError("the first launches did not reach the game");
        } else {
            for (auto _ : state) {
                if (!launch(device, launches++)) {
                    state.SkipWithError("a launch did not reach the game");
                    break;
                }
                for (const auto& [at, name] : kReported) {
                    auto found = device.reached().find(at);
                    totals[at] += found == device.reached().end() ? 0 : found->second;
                }
            }
        }
    }
    const double launches = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    for (const auto& [at, name] : kReported)
        state.counters[name] = totals[at] / launches;
    engine::setLogSink({});
}

bool restart(Device& device, int) {
    return device.nextLaunch();
}

// One pass and one tick of the download center per frame.
KPResourceCenter::Timing everyFrame() {
    return KPResourceCenter::Timing{std::chrono::milliseconds(33), 11, static_cast<float>(kFrame)};
}

void BM_LaunchWarm(benchmark::State& state) {
    launchWarm(state, everyFrame(), restart, 0);
}
BENCHMARK(BM_LaunchWarm)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaunchWarmAtTheCentersCadence(benchmark::State& state) {
    launchWarm(state, KPResourceCenter::Timing{}, restart, 0);
}
BENCHMARK(BM_LaunchWarmAtTheCentersCadence)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Traditional Chinese on odd launches, English on even ones; the first two fetch each language's files.
void BM_LanguageSwitchWarm(benchmark::State& state) {
    launchWarm(
        state, everyFrame(), [](Device& device, int launch) { return device.switchLanguage(1 - launch % 2); },
        2);
}
BENCHMARK(BM_LanguageSwitchWarm)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
