/*
 * Drives the whole game in one process through the engine's main loop, for as long as the tutorial
 * takes. The constructor puts the clock, servers, folders and engine singletons in place; launch()
 * taps the start-up screens away and must succeed before walk() lets the pilot play. Both advance
 * the game through frame(), which gives the server its time, lets the caller act, moves the
 * virtual clock on, runs the loop and waits for the reply. Since that state is shared by the
 * process, the destructor takes it down in a set order.
 */
#include "app/demo/TutorialWalk.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/main/StartUpTaps.h"
#include "devserver/DevServer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "model/Player.h"
#include "net/KPResourceCenter.h"
#include "net/MoxWebSocketManager.h"
#include "onboarding/TutoLayer.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "ui/GameView.h"
#include "views/economy/SystemNpcOrderWindow.h"

namespace {

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 640;
// How long a batch may take to be answered before the frame goes on without its reply.
constexpr auto kLongestReply = std::chrono::seconds(5);
// A real pause between the start-up's frames, for the servers' and the download center's threads.
constexpr auto kStartUpPause = std::chrono::milliseconds(1);

// The download center passes every few milliseconds and ticks every frame, so the start-up waits on
// its downloads, not on the center's cadence.
KPResourceCenter::Timing fastCenter() {
    return KPResourceCenter::Timing{std::chrono::milliseconds(2), 100, 1.0f / 30,
                                    std::chrono::milliseconds(500)};
}

// A new folder under the system's temporary folder, ending in "/"; empty when it cannot be made.
std::string newTemporaryFolder() {
    std::error_code error;
    // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable string
    // that ends in them. The error is tested first: without a temporary directory the pattern
    // would be a bare relative name, and the folder would be made in the working directory.
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "farm-tutorial-walk-XXXXXX").string();
    if (error || !mkdtemp(pattern.data()))
        return {};
    return pattern + "/";
}

// Set from a signal handler: lock-free.
std::atomic<bool> stopRequested{false};
// A signal handler may touch an atomic only when it takes no lock, so a platform where this one
// does fails to build.
static_assert(std::atomic<bool>::is_always_lock_free);

// exists() is asked first, so the answer is simply false while there is no game state.
bool inGame() {
    return GameData::exists() && GameData::getInstance()->isInGame;
}

TutoLayer* tutoLayer() {
    return GameView::exists() ? GameView::getInstance()->getTutoLayer() : nullptr;
}

}  // namespace

TutorialWalk::TutorialWalk(std::string screenshotFolder)
    : screenshotFolder_(std::move(screenshotFolder)), saveFolder_(newTemporaryFolder()) {
    // The flag belongs to the process, not to the object: left set by an earlier walk, it would
    // end this one at its first test.
    stopRequested = false;
    clock_.set(0);
    engine::Clock::install(&clock_);
    // Game time and wall time share one source: 90 s into the game the wall clock reads kWallStart
    // + 90. The lambda holds this, so the destructor has to take it out again.
    setWallClockSource([this] { return kWallStart + clock_.now(); });
    // The deployment settings from the environment, as the game reads them.
    app_ = std::make_unique<GameApplication>(0, nullptr);
    // A new folder for every walk means that no earlier run's save is found. When it could not be
    // made the path is empty, and launch() refuses to start.
    engine::FileUtils::getInstance()->setWritablePath(saveFolder_);
    engine::FileUtils::getInstance()->setResourceRoot(std::string(FARM_BINARY_DIR) + "/content/packaged");
    // Headless: the sounds are only recorded.
    engine::AudioEngine::setInstance(std::make_unique<engine::RecordingAudioEngine>());
    devserver::DevServerOptions options;
    options.contentDir = std::string(FARM_BINARY_DIR) + "/content/served";
    options.fixedDeviceId = "demo-device";
    options.fixedAccountId = "uuid-demo";
    servers_ = std::make_unique<devserver::DevServer>(options, devserver::GameChannel::postToMainThread());
    // Drawing is optional. When no context can be made the pointer is dropped, canDraw() turns
    // false, and the walk goes on without pictures or settling frames.
    if (!screenshotFolder_.empty()) {
        offscreen_ = std::make_unique<engine::OffscreenContext>();
        if (offscreen_->create(kScreenWidth, kScreenHeight))
            engine::Renderer::getInstance().getView().setDesignResolutionSize(
                kScreenWidth, kScreenHeight, engine::ResolutionPolicy::ExactFit);
        else
            offscreen_.reset();
    }
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(engine::Director::kDefaultAnimationInterval);
    director->runWithScene(engine::Scene::create());
    director->startAnimation();
    auto* center = new KPResourceCenter(fastCenter());
    KPResourceCenter::replaceSharedInstance(center);
    center->release();
    // The address comes from the servers made above, and it must be in the settings before
    // launch() starts the game.
    GameSettings::current().serverListUrl = servers_->serverListUrl();
    MoxWebSocketManager::setNextPacketNumber(1);
}

// The game's objects go first, while the engine and the servers are still there, then the engine's
// singletons, then the servers. app_ and pilot_ are destroyed only after this body has run.
TutorialWalk::~TutorialWalk() {
    GameData::purgeGameState();
    KPResourceCenter::replaceSharedInstance(nullptr);
    MoxGoldManager::Destory();
    AudioManager::Destroy();
    mox::I18nLocal::Destory();
    engine::MainThreadQueue::instance().drain();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Director::getInstance()->purgeCachedData();
    engine::Director::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::AutoreleasePool::current().drain();
    // The servers go after the game: their last work runs on this thread.
    servers_.reset();
    engine::MainThreadQueue::instance().drain();
    engine::AudioEngine::end();
    // Deleting GL textures needs their context, so it goes after the texture cache was emptied.
    offscreen_.reset();
    // Both the installed clock and the wall clock's source point into this object, so they are
    // taken out before its members go.
    engine::Clock::install(nullptr);
    setWallClockSource({});
    if (!saveFolder_.empty()) {
        // With an error code, a file that cannot be removed is passed over; an exception leaving a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(saveFolder_, ignored);
    }
}

// The result is asked of the game, not of the counter, so an entry on the very last frame still
// counts. A stop request ends the loop early and gives false unless the game was already entered.
bool TutorialWalk::launch() {
    if (saveFolder_.empty() || !app_->applicationDidFinishLaunching())
        return false;
    StartUpTaps taps;
    for (int frameCount = 0; frameCount < kLaunchFrames && !inGame() && !stopRequested; ++frameCount) {
        frame([&taps] { taps.tick(); });
        std::this_thread::sleep_for(kStartUpPause);
    }
    return inGame();
}

// Each turn runs one frame with the pilot and compares its number of steps before and after: a
// longer list means that a new step came. The frames counted are the pilot's, the settling ones
// and the screenshot's, but not those of the flush at the end.
TutorialWalk::Outcome TutorialWalk::walk(int frameCap, const std::function<void(const Step&)>& onStep) {
    Outcome outcome;
    const auto wallStart = std::chrono::steady_clock::now();
    auto progress = [&] {
        outcome.lastProgressFrame = outcome.frames;
        outcome.lastProgressWallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        outcome.lastProgressGameSeconds = clock_.now();
    };
    // Marked once before the first frame, so a walk that never moves on reports frame 0 and the
    // game time of its start.
    progress();
    TutoLayer* tuto = tutoLayer();
    int script = tuto ? tuto->levelScript : 0;
    while (outcome.frames < frameCap && !firstOrderDelivered() && !stopRequested) {
        const std::size_t seen = pilot_.steps().size();
        frame([this] { pilot_.tick(); });
        ++outcome.frames;
        // Fetched anew after each frame, as the frame may have made or removed the layer. A
        // missing layer counts as script 0, so going from 1 to 0 is a script's end, while 1 to 2
        // or 0 to 0 is not.
        tuto = tutoLayer();
        const int scriptNow = tuto ? tuto->levelScript : 0;
        const bool scriptEnded = script != 0 && scriptNow == 0;
        script = scriptNow;
        if (pilot_.steps().size() == seen) {
            if (scriptEnded)
                progress();
            continue;
        }
        Step step;
        step.id = pilot_.steps().back();
        step.frame = outcome.frames;
        step.gameSeconds = clock_.now();
        // A step met at frame 100 with a far cap runs 89 settling frames and is drawn in the 90th,
        // at frame 190. With a cap of 150 the loop stops at 149, which leaves frame 150 for the
        // picture. The step's own frame and time were taken before this and stay those of its
        // arrival.
        if (canDraw()) {
            // The cap holds here too: a step met at its end gets its shot unsettled.
            for (int settle = 1; settle < kSettleFrames && outcome.frames + 1 < frameCap;
                 ++settle, ++outcome.frames)
                frame();
            step.screenshot = screenshotOf(step.id);
            ++outcome.frames;
        }
        outcome.steps.push_back(step);
        progress();
        if (onStep)
            onStep(step);
    }
    // Asked again after the loop, so a delivery on the last frame allowed counts, and one that
    // coincides with a stop request is reported as delivered.
    outcome.delivered = firstOrderDelivered();
    outcome.stopped = !outcome.delivered && stopRequested;
    if (outcome.delivered)
        progress();
    // What the walk queued last is sent and answered, so the stored account and the count hold it.
    DataManager* queue = GameData::exists() ? GameData::getInstance()->getDataManager() : nullptr;
    // These frames run without the pilot, so nothing new is tapped. Their number is bounded, since
    // a server that never answers would otherwise keep the loop going.
    for (int flush = 0;
         queue && flush < kLaunchFrames && (!queue->getQueue().empty() || queue->isAwaitingReply()); ++flush)
        frame();
    return outcome;
}

void TutorialWalk::requestStop() {
    stopRequested = true;
}

bool TutorialWalk::firstOrderDelivered() {
    const TutoLayer* tuto = tutoLayer();
    const mox::Player* host = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
    return tuto && host && (host->tutoStage & SystemNpcOrderWindow::kTutorialBit) != 0 &&
           tuto->levelScript == 0;
}

std::string TutorialWalk::whereItStands() {
    const TutoLayer* tuto = tutoLayer();
    if (!tuto || !inGame())
        return "not in the game";
    if (tuto->levelScript == 0)
        return "no level script running";
    return "level script " + std::to_string(tuto->levelScript) + ", step " + std::to_string(tuto->stepId) +
           ", sub-stage " + std::to_string(tuto->subStage);
}

int TutorialWalk::commandsSent() const {
    int count = 0;
    for (const auto& command : servers_->channel().commands())
        count += command.type != DataManager::kKeepAliveCommand;
    return count;
}

// A batch counts once if at least one of its commands is not a keep-alive: a keep-alive with two
// others adds 1 here and 2 to commandsSent(), and a batch of keep-alives alone adds 0.
int TutorialWalk::batchesSent() const {
    int count = 0;
    for (const auto& batch : servers_->channel().batches()) {
        for (const auto& command : batch.commands) {
            if (command.type != DataManager::kKeepAliveCommand) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The action runs before the clock moves, so a tap happens at the very time the server was just
// given. The reply is waited for last, because the batch may be sent from within the main loop.
void TutorialWalk::frame(const std::function<void()>& beforeFrame) {
    servers_->channel().setServerTime(kWallStart + clock_.now());
    if (beforeFrame)
        beforeFrame();
    engine::Director* director = engine::Director::getInstance();
    clock_.advance(director->getAnimationInterval());
    director->mainLoop();
    answerWithinTheFrame();
}

// The reply reaches the game through the main thread's queue, which has to be drained here while
// this thread waits. The limit is in real time because the virtual clock stands still meanwhile
// and would never reach one.
void TutorialWalk::answerWithinTheFrame() {
    if (!GameData::exists())
        return;
    DataManager* queue = GameData::getInstance()->getDataManager();
    engine::MainThreadQueue& main = engine::MainThreadQueue::instance();
    const auto until = std::chrono::steady_clock::now() + kLongestReply;
    while (queue && queue->isAwaitingReply() && std::chrono::steady_clock::now() < until) {
        if (main.pending() > 0)
            main.drain();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

std::string TutorialWalk::screenshotOf(int step) {
    engine::Renderer& renderer = engine::Renderer::getInstance();
    engine::Director* director = engine::Director::getInstance();
    // Only this frame is drawn: the walk keeps its pace, and the screen is the scene as it stands.
    renderer.attachTo(director);
    frame();
    // Step 7 becomes step-007.png, which keeps the files in order by name up to 999. Even the
    // longest int fits in the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "step-%03d.png", step);
    const std::string path = (std::filesystem::path(screenshotFolder_) / name).string();
    const bool written = renderer.captureScreen().saveToFile(path);
    renderer.detachFrom(director);
    return written ? path : std::string();
}
