/*
 * Brings the engine's global objects up before a test and takes them down after it, and drives the
 * director by hand on a virtual clock. start() and stop() form a pair guarded by started_, and
 * restartEngine() runs them back to back. Time moves only when frames are stepped, so touches
 * injected between steps fall at a known moment.
 */
#include "tests/support/HeadlessRuntime.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Scene.h"

namespace engine::test {

// folder_ is declared before writablePath_, so it already exists when its path is read.
HeadlessRuntime::HeadlessRuntime() : writablePath_(folder_.path()) {}

HeadlessRuntime::~HeadlessRuntime() {
    stop();
}

void HeadlessRuntime::SetUp() {
    // A failed assertion returns before start(), and the later stop() then does nothing.
    ASSERT_FALSE(writablePath_.empty()) << "no temporary folder";
    start();
}

void HeadlessRuntime::TearDown() {
    stop();
}

void HeadlessRuntime::start() {
    clock_.set(0);
    // The virtual clock is installed before the director is fetched, so a new director never
    // starts on real time.
    Clock::install(&clock_);
    FileUtils::getInstance()->setWritablePath(writablePath_);
    Director* director = Director::getInstance();
    director->setAnimationInterval(Director::kDefaultAnimationInterval);
    director->runWithScene(Scene::create());
    director->startAnimation();
    AutoreleasePool::current().drain();
    started_ = true;
}

void HeadlessRuntime::stop() {
    if (!started_)
        return;
    started_ = false;
    // Work still queued for the main thread runs now, while the objects it may use exist.
    MainThreadQueue::instance().drain();
    // Cached images, frames and fonts do not carry over into the next test.
    Director::getInstance()->purgeCachedData();
    Director::destroyInstance();
    NotificationCenter::destroyInstance();
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
    AutoreleasePool::current().drain();
    // clock_ belongs to this fixture, so the global pointer to it must not outlive the test.
    Clock::install(nullptr);
}

// The clock returns to 0, but the frame count goes on and the folder keeps its files.
void HeadlessRuntime::restartEngine() {
    stop();
    start();
}

void HeadlessRuntime::stepFrames(int n) {
    Director* director = Director::getInstance();
    for (int i = 0; i < n; ++i) {
        // Time advances before the loop runs, so each frame sees one full interval elapsed.
        clock_.advance(director->getAnimationInterval());
        ++frames_;  // numbered from 1; callbacks inside the frame see its number
        director->mainLoop();
    }
}

void HeadlessRuntime::stepSeconds(double seconds) {
    // At 1/30 s per frame, 0.5 s gives 15 frames and 0.01 s gives none.
    stepFrames(static_cast<int>(std::lround(seconds / Director::getInstance()->getAnimationInterval())));
}

void HeadlessRuntime::touchBegan(Point location, int id) {
    Director::getInstance()->getTouchDispatcher()->touchesBegan({{id, location}});
}

void HeadlessRuntime::touchMoved(Point location, int id) {
    Director::getInstance()->getTouchDispatcher()->touchesMoved({{id, location}});
}

void HeadlessRuntime::touchEnded(Point location, int id) {
    Director::getInstance()->getTouchDispatcher()->touchesEnded({{id, location}});
}

void HeadlessRuntime::touchCancelled(Point location, int id) {
    Director::getInstance()->getTouchDispatcher()->touchesCancelled({{id, location}});
}

void HeadlessRuntime::tap(Point location, int id) {
    touchBegan(location, id);
    touchEnded(location, id);
}

void HeadlessRuntime::drainAutoreleasePool() {
    AutoreleasePool::current().drain();
}

Director* HeadlessRuntime::director() const {
    return Director::getInstance();
}

Scene* HeadlessRuntime::scene() const {
    return Director::getInstance()->getRunningScene();
}

}  // namespace engine::test
