/*
 * Runs the game's frame loop and owns the scenes on screen, the scheduler, the action manager and
 * the input dispatchers. The host calls mainLoop, which passes control through posted work, a
 * waiting scene switch, the scheduler and the drawing, in that order. Scene pointers are raw but
 * counted: each slot (running, next, stack) owns one reference, and moving a scene between slots
 * moves that reference without a new retain. Calls such as replaceScene and end only leave a mark
 * that a later pass through mainLoop acts on, while pushScene and popScene change the running
 * scene at once.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Clock.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* instance = nullptr;

// Built at first use, so a purger can be registered before other statics of the program are ready,
// and kept outside the director so that destroyInstance does not lose it.
std::vector<std::function<void()>>& cachePurgers() {
    static std::vector<std::function<void()>> purgers;
    return purgers;
}
}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
    // The callback captures this, which stays valid because the director owns the scheduler that
    // holds it.
    scheduler_->scheduleUpdate(nullptr, Scheduler::kPrioritySystem, false,
                               [this](float dt) { actionManager_->update(dt); });
}

Director::~Director() {
    // Scenes go first: their nodes still reach the scheduler and dispatchers while they exit.
    releaseAndClear(nextScene_);
    if (runningScene_)
        exitScene(runningScene_);
    releaseAndClear(runningScene_);
    // Covered scenes got onExit in pushScene but not cleanup. All of them are cleaned up before
    // the first release, so no scene on the stack is dropped while another is still exiting.
    for (Scene* scene : sceneStack_)
        exitScene(scene);
    for (Scene* scene : sceneStack_)
        scene->release();
    sceneStack_.clear();
    AutoreleasePool::current().drain();
    // The next director starts unpaused.
    MainThreadQueue::instance().setHoldingResults(false);
}

Director* Director::getInstance() {
    if (!instance)
        instance = new Director();
    return instance;
}

void Director::destroyInstance() {
    if (!instance)
        return;
    Director* director = instance;
    // The instance stays reachable while its scenes are torn down; it is gone only after.
    delete director;
    instance = nullptr;
}

Director* Director::peekInstance() {
    return instance;
}

// --- Screen ---------------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    // Zero or negative sizes are ignored and the old size stays, since getWinSize and getFrameZoom
    // divide by this height.
    if (pixels.width > 0 && pixels.height > 0)
        frameSize_ = pixels;
}

void Director::setDesignResolutionSize(Size design) {
    if (design.width > 0 && design.height > 0)
        designSize_ = design;
}

// With a 640 high design and a 2560 x 1280 screen the width is 640 * 2560 / 1280 = 1280, whatever
// the design width says.
Size Director::getWinSize() const {
    // Fixed height: the design height fills the screen; the width follows the screen's shape.
    return {designSize_.height * frameSize_.width / frameSize_.height, designSize_.height};
}

float Director::getFrameZoom() const {
    return designSize_.height / frameSize_.height;
}

Point Director::convertToDesign(Point pixel) const {
    const float zoom = getFrameZoom();
    // The y axis is flipped before scaling. On a 1280 pixel high screen with design height 640 the
    // zoom is 0.5, so pixel (100, 80) becomes (50, (1280 - 80) * 0.5) = (50, 600).
    return {pixel.x * zoom, (frameSize_.height - pixel.y) * zoom};
}

// --- Scenes ---------------------------------------------------------------------------------------

void Director::exitScene(Scene* scene) {
    // A scene covered by pushScene has already exited, so the check keeps it from getting onExit
    // twice; cleanup is still due.
    if (scene->isRunning())
        scene->onExit();
    scene->cleanup();
}

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so code in that hook already finds the scene through getRunningScene.
    runningScene_ = retained(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    // Comes after onEnter, so the time spent building the first scene is not counted in the first
    // frame step.
    if (!animating_)
        startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // A second call before the switch replaces the waiting scene, which then never enters. The
    // scene on screen goes on until mainLoop reaches the switch.
    assignRetained(nextScene_, scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene)
        return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // The covered scene leaves the screen but keeps its state for popScene.
    runningScene_->onExit();
    // The running scene's reference moves to the stack here, and the new scene gets its own on the
    // next line.
    sceneStack_.push_back(runningScene_);
    runningScene_ = retained(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::popScene() {
    if (!runningScene_)
        return;
    // Popping the last scene ends the program; the scene stays in place until the next mainLoop
    // tears it down.
    if (sceneStack_.empty()) {
        end();
        return;
    }
    Scene* leaving = runningScene_;
    exitScene(leaving);
    runningScene_ = sceneStack_.back();
    sceneStack_.pop_back();
    // Released only after runningScene_ points to the uncovered scene, because this may be the
    // last reference.
    leaving->release();
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

void Director::switchToNextScene() {
    Scene* next = nextScene_;
    // Cleared before any hook runs: a replaceScene called from onExit or onEnter then waits for
    // the next frame instead of being wiped out here.
    nextScene_ = nullptr;
    Scene* leaving = runningScene_;
    runningScene_ = next;  // already retained as the next scene
    if (leaving) {
        exitScene(leaving);
        leaving->release();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// --- Frames ---------------------------------------------------------------------------------------

void Director::pause() {
    paused_ = true;
    // A reply must not be handled under the paused dialog: network results wait for the resume.
    MainThreadQueue::instance().setHoldingResults(true);
}

void Director::resume() {
    if (!paused_)
        return;
    paused_ = false;
    MainThreadQueue::instance().setHoldingResults(false);
    // The paused time is not a step of the scheduler.
    lastFrameTime_ = Clock::current().now();
}

void Director::startAnimation() {
    animating_ = true;
    lastFrameTime_ = Clock::current().now();
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::end() {
    // The flag is tested at the top of mainLoop, so a call from inside a frame lets that frame
    // finish before the scenes go.
    ended_ = true;
}

void Director::setFrameHooks(std::function<void()> beforeDraw, std::function<void()> afterDraw) {
    beforeDraw_ = std::move(beforeDraw);
    afterDraw_ = std::move(afterDraw);
}

void Director::addCachePurger(std::function<void()> purge) {
    cachePurgers().push_back(std::move(purge));
}

void Director::purgeCachedData() {
    // Loops over a copy, so a purger may register another one; the new one first runs at the next
    // purge.
    for (auto purgers = cachePurgers(); const auto& purge : purgers)
        purge();
}

void Director::mainLoop() {
    if (ended_) {
        // The program ends: the scenes leave the screen once, and frames stop.
        if (runningScene_ || nextScene_ || !sceneStack_.empty()) {
            releaseAndClear(nextScene_);
            Scene* leaving = runningScene_;
            // Emptied before the exit hooks run, so getRunningScene gives null during them.
            runningScene_ = nullptr;
            if (leaving) {
                exitScene(leaving);
                leaving->release();
            }
            for (Scene* scene : sceneStack_) {
                exitScene(scene);
                scene->release();
            }
            sceneStack_.clear();
            AutoreleasePool::current().drain();
        }
        return;
    }
    if (!animating_)
        return;

    const double now = Clock::current().now();
    // A clock that steps backwards gives a step of 0, not a negative one.
    deltaTime_ = static_cast<float>(std::max(0.0, now - lastFrameTime_));
    lastFrameTime_ = now;
    ++totalFrames_;

    // Runs before the switch, so a replaceScene made by posted work takes effect in this same
    // frame; one made from the scheduler waits for the next.
    MainThreadQueue::instance().drain();
    if (nextScene_)
        switchToNextScene();
    if (!paused_)
        scheduler_->update(deltaTime_);
    drawScene();
    // Last on purpose: objects autoreleased during the frame stay alive until drawing is done.
    AutoreleasePool::current().drain();
}

void Director::drawScene() {
    // Without a renderer or a scene the frame hooks are skipped too.
    if (!renderer_ || !runningScene_)
        return;
    if (beforeDraw_)
        beforeDraw_();
    runningScene_->visit(renderer_, AffineTransform::identity());
    if (afterDraw_)
        afterDraw_();
}

}  // namespace engine
