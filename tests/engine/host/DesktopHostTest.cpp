/*
 * Runs the whole desktop host with small delegates and judges it by its exit code, its screenshot
 * and the state it leaves behind. HostOptions::parse() turns an argument list into options,
 * DesktopHost::run() launches the delegate, which builds a scene, and the frames then run until
 * the cap or a stop signal. Headless runs use a virtual clock, so their pictures can be compared
 * exactly; one test needs a window on SDL's offscreen driver. The Director is a singleton that
 * outlives run(), so the tests can inspect it afterwards and must destroy it before another run.
 */
#include "engine/host/DesktopHost.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/host/ApplicationDelegate.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

// Fills the screen with opaque red, so a single pixel of the screenshot proves that the scene was
// drawn. The other screens with a scene of their own override the launch method and do not set
// launched.
class RedScreen : public ApplicationDelegate {
public:
    bool launched = false;
    bool applicationDidFinishLaunching() override {
        launched = true;
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({255, 0, 0, 255}));
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Returns false from launching, which the host must turn into exit code 1 without waiting for a
// frame cap.
class Refusing : public RedScreen {
public:
    bool applicationDidFinishLaunching() override { return false; }
};

class DesktopHostTest : public ::testing::Test {
protected:
    // The scene and frame count live in the Director, so a leftover instance would add its frames
    // to the next test's total. The pool is drained afterwards to let go of objects still waiting
    // there.
    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::current().drain();
    }
};

TEST_F(DesktopHostTest, HeadlessRunWritesTheScreenshotAfterTheLastFrame) {
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("host.png");
    HostOptions options;
    std::string error;
    const char* argv[] = {"farm", "--headless", "--frames", "3", "--screenshot", path.c_str()};
    // The count includes the program name, so five arguments after "farm" make 6.
    ASSERT_TRUE(HostOptions::parse(6, argv, options, error)) << error;
    RedScreen application;
    DesktopHost host(options);
    EXPECT_EQ(host.run(application), 0);
    EXPECT_TRUE(host.isHeadless());
    EXPECT_TRUE(application.launched);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    Image shot;
    ASSERT_TRUE(shot.initWithFile(path));
    // No --size was given, so the picture has the default 960x640.
    EXPECT_EQ(shot.getWidth(), 960);
    EXPECT_EQ(shot.getHeight(), 640);
    // pixelAt() packs red into the highest byte and alpha into the lowest: 0xFF0000FF is opaque
    // red, 0x000000FF opaque black.
    EXPECT_EQ(shot.pixelAt(480, 320), 0xFF0000FFu);
    // The rendering context is gone once run() returns, so the picture had to be taken before
    // that.
    EXPECT_FALSE(Renderer::getInstance().hasContext());
}

// A stop signal (SIGTERM) in the middle of a run without a frame cap: the run ends after one more
// frame, which the screenshot shows.
class SignalledScreen : public RedScreen {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({255, 0, 0, 255}));
        Director::getInstance()->runWithScene(scene);
        // raise() runs the handler on this thread before it returns. The host must have its
        // handler installed by then, because the default action of SIGTERM would end the test
        // process. At 1/30 s a frame, 0.1 s is reached after about three frames.
        Director::getInstance()->getScheduler()->scheduleOnce([](float) { std::raise(SIGTERM); }, scene, 0.1f,
                                                              "signal");
        return true;
    }
};

TEST_F(DesktopHostTest, AStopSignalEndsTheRunAndTheScreenshotIsWritten) {
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("stopped.png");
    HostOptions options;
    std::string error;
    // No --frames here, so the signal is what ends the loop.
    const char* argv[] = {"farm", "--headless", "--screenshot", path.c_str()};
    ASSERT_TRUE(HostOptions::parse(4, argv, options, error)) << error;
    SignalledScreen application;
    DesktopHost host(options);
    EXPECT_EQ(host.run(application), 0);
    Image shot;
    ASSERT_TRUE(shot.initWithFile(path));
    EXPECT_EQ(shot.pixelAt(480, 320), 0xFF0000FFu);
    // The handler in place before the run is back after it.
    struct sigaction now {};
    // With a null new action, sigaction() just reports the current handler and changes nothing.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// A red square sliding across the screen; records the step of every frame.
class SlidingSquare : public RedScreen {
public:
    std::vector<float> steps;
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({0, 0, 0, 255}));
        LayerColor* square = LayerColor::create({255, 0, 0, 255}, 40, 40);
        // 3000 points in 10 s make 300 points a second, or 10 points per frame of 1/30 s.
        square->runAction(MoveBy::create(10, Point(3000, 0)));
        scene->addChild(square);
        // The callback holds a pointer to this delegate, so the delegate must outlive the scene's
        // last frame.
        scene->schedule([this](float dt) { steps.push_back(dt); }, "steps");
        Director::getInstance()->runWithScene(scene);
        return true;
    }
};

// Headless, every frame is one animation interval of game time however long it took to draw, so
// --frames N is N/30 s and two runs write the same screenshot byte for byte.
TEST_F(DesktopHostTest, HeadlessFramesStepTheVirtualClockSoRunsRepeatExactly) {
    testsupport::ScratchFolder folder;
    // The clock in place before a run comes back after it.
    struct Installed {
        explicit Installed(Clock* clock) { Clock::install(clock); }
        ~Installed() { Clock::install(nullptr); }
    };
    VirtualClock outer;
    outer.set(100);
    // Declared after outer and so destroyed before it: the clock is uninstalled while it still
    // exists, even if an ASSERT leaves the test early.
    Installed installed(&outer);
    std::vector<std::string> shots;
    for (const char* name : {"first.png", "second.png"}) {
        shots.push_back(folder.file(name));
        HostOptions options;
        std::string error;
        const char* argv[] = {"farm", "--headless", "--frames", "6", "--screenshot", shots.back().c_str()};
        ASSERT_TRUE(HostOptions::parse(6, argv, options, error)) << error;
        SlidingSquare application;
        EXPECT_EQ(DesktopHost(options).run(application), 0);
        // Exact float equality is intended: a step measured from real time would differ slightly
        // from the interval.
        EXPECT_EQ(application.steps,
                  std::vector<float>(6, static_cast<float>(Director::kDefaultAnimationInterval)));
        EXPECT_EQ(&Clock::current(), &outer);
        // TearDown() comes too late for this, as the second run needs a new Director and an empty
        // pool to start from the same state.
        Director::destroyInstance();
        AutoreleasePool::current().drain();
    }
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Two unreadable files would both give empty strings and compare equal, so this check comes
    // first.
    ASSERT_FALSE(bytes(shots[0]).empty());
    EXPECT_EQ(bytes(shots[0]), bytes(shots[1]));
    Image shot;
    ASSERT_TRUE(shot.initWithFile(shots[0]));
    // 6 frames of 1/30 s at 300 points a second: the square has moved 60 points.
    EXPECT_EQ(shot.pixelAt(61, 630), 0xFF0000FFu);
    // The square's left edge is at x = 60, so 61 lies inside it and 59 is still background. Row
    // 630 counts from the top and falls in the bottom 40 rows that the square covers.
    EXPECT_EQ(shot.pixelAt(59, 630), 0x000000FFu);
}

// A window on SDL's offscreen video driver: clicks pushed as SDL events reach a menu as touches.
class ClickedButton : public ApplicationDelegate {
public:
    int taps = 0;
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        // The item is 100x100 and its menu sits at (480, 320), so the click lands on it. Flipping
        // y gives 640 - 320 = 320, the same height.
        MenuItem* item = MenuItem::create([this](Ref*) { ++taps; });
        item->setContentSize(Size(100, 100));
        Menu* menu = Menu::createWithItems({item});
        menu->setPosition(Point(480, 320));
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        // A click at the centre of the window (y down in window pixels).
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = 480;
            event.button.y = 320;
            // SDL copies the event into its queue, so the local may go. Both events wait there
            // until the host polls in its frame loop.
            SDL_PushEvent(&event);
        }
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(DesktopHostTest, WindowAnswersClicksAsTouches) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // getenv() returns null for an unset variable, which must be tested before a string is built
    // from it.
    if (!driver || std::string(driver) != "offscreen")
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    HostOptions options;
    // A window has no end of its own here, so the cap stops the run after the queued click is
    // handled.
    options.frames = 3;
    ClickedButton application;
    DesktopHost host(options);
    EXPECT_EQ(host.run(application), 0);
    EXPECT_FALSE(host.isHeadless());
    EXPECT_EQ(application.taps, 1);
}

TEST_F(DesktopHostTest, ARefusingDelegateStopsTheHost) {
    HostOptions options;
    options.headless = true;
    Refusing application;
    EXPECT_EQ(DesktopHost(options).run(application), 1);
}

TEST(HostOptionsTest, RefusesUnknownOrMalformedArguments) {
    // The cases are a missing value, a non-number, a negative count, a size without height, a zero
    // width and an unknown option.
    const std::vector<std::vector<const char*>> bad = {
        {"farm", "--frames"},      {"farm", "--frames", "x"},   {"farm", "--frames", "-1"},
        {"farm", "--size", "960"}, {"farm", "--size", "0x640"}, {"farm", "--window"},
    };
    for (const auto& args : bad) {
        HostOptions options;
        std::string error;
        EXPECT_FALSE(HostOptions::parse(static_cast<int>(args.size()), args.data(), options, error))
            << args.back();
        EXPECT_FALSE(error.empty());
    }
    HostOptions options;
    std::string error;
    // Zero is a valid frame count, although -1 is refused above.
    const char* ok[] = {"farm", "--size", "800x600", "--frames", "0"};
    ASSERT_TRUE(HostOptions::parse(5, ok, options, error));
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
}

}  // namespace
}  // namespace engine
