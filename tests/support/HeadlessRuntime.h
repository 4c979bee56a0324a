#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Clock.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
class Director;
class Scene;
}  // namespace engine

namespace engine::test {

// A headless engine for one test: a fresh director on a virtual clock with a running scene, the
// writable folder in a temporary directory of its own, and touches injected through the real
// dispatcher. Everything global (director, scheduler, actions, dispatchers, notification centre,
// user defaults, file utilities, clock) is reset when the test ends, and the caches registered with
// Director::addCachePurger are purged.
class HeadlessRuntime : public ::testing::Test {
protected:
    HeadlessRuntime();
    ~HeadlessRuntime() override;
    void SetUp() override;
    void TearDown() override;

    // Runs n frames, each exactly one animation interval (1/30 s) after the previous.
    void stepFrames(int n = 1);
    // Runs frames until `seconds` have passed (rounded to whole frames).
    void stepSeconds(double seconds);
    // Frames run so far; inside a frame, that frame's number (the first is 1).
    unsigned long long framesRun() const { return frames_; }

    // Touch injection at design points (finger id 0 unless given).
    void touchBegan(Point location, int id = 0);
    void touchMoved(Point location, int id = 0);
    void touchEnded(Point location, int id = 0);
    void touchCancelled(Point location, int id = 0);
    // Began and ended at the same point.
    void tap(Point location, int id = 0);

    void drainAutoreleasePool();
    Director* director() const;
    Scene* scene() const;
    VirtualClock& clock() { return clock_; }
    // The test's own writable folder (ends in "/").
    const std::string& writablePath() const { return writablePath_; }

    // Tears the engine down and brings up a fresh one on the same writable folder (a process
    // restart as far as saved data goes).
    void restartEngine();

private:
    void start();
    void stop();

    VirtualClock clock_;
    testsupport::ScratchFolder folder_;
    std::string writablePath_;
    unsigned long long frames_ = 0;
    bool started_ = false;
};

}  // namespace engine::test
