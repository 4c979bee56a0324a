#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

// The frame loop. One frame (mainLoop): take the time since the previous frame from the clock seam
// (Clock::current()), run the work posted to the main thread, switch to a scene that replaceScene
// named, tick the scheduler (which runs the actions) unless paused, draw the running scene when a
// renderer is attached, then drain the autorelease pool. Pausing stops the scheduler and the actions
// and holds the network clients' results (MainThreadQueue::postResult) until the resume; drawing,
// touches and other posted work go on.
//
// Screen: design resolution 960 x 640 with the height fixed: the visible height is always 640 and
// the visible width follows the screen's aspect ratio; content scale factor 1.
class Director {
public:
    static constexpr float kDesignWidth = 960;
    static constexpr float kDesignHeight = 640;
    static constexpr double kDefaultAnimationInterval = 1.0 / 30;

    static Director* getInstance();
    // Ends the running scene and drops the director with its scheduler, action manager and
    // dispatchers (tests, process end). A later getInstance() makes a fresh one.
    static void destroyInstance();
    // The director if one exists, without making one (for destructors).
    static Director* peekInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }

    // Screen geometry. The host reports the screen's size in pixels; the design size keeps its height.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return designSize_; }
    // The window size in design units (the visible area under the fixed-height policy).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Point getVisibleOrigin() const { return {}; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    // Design units per screen pixel (screen pixels over design units, inverted).
    float getFrameZoom() const;
    // A screen pixel position (origin upper left, y down) as a design point (origin lower left).
    Point convertToDesign(Point pixel) const;

    // Scenes. runWithScene starts the first one at once; replaceScene switches at the next frame
    // (the old scene exits and is cleaned up). pushScene/popScene keep the covered scene alive.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Frame pacing: the host calls mainLoop() every animation interval while animating.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Starts frames again (back from the background); the time spent stopped is not a frame step.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }

    // One frame; does nothing while the animation is stopped or after end().
    void mainLoop();
    // Seconds the last frame stepped, and frames run so far.
    float getDeltaTime() const { return deltaTime_; }
    unsigned long long getTotalFrames() const { return totalFrames_; }

    // Ends the program: the running scene exits and is released at the next frame, and the host's
    // loop stops (hasEnded()).
    void end();
    bool hasEnded() const { return ended_; }

    // Drawing: null renderer = headless (no drawing). The frame hooks run around the scene's visit.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setFrameHooks(std::function<void()> beforeDraw, std::function<void()> afterDraw);
    // Caches of images, frames and fonts register their purge here once; purgeCachedData() runs them
    // all. The list lives for the whole process (a new director after destroyInstance keeps it).
    void addCachePurger(std::function<void()> purge);
    void purgeCachedData();

private:
    Director();
    ~Director();
    void switchToNextScene();
    void drawScene();
    void exitScene(Scene* scene);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;

    Size frameSize_{kDesignWidth, kDesignHeight};
    Size designSize_{kDesignWidth, kDesignHeight};
    float contentScaleFactor_ = 1;

    Scene* runningScene_ = nullptr;   // retained
    Scene* nextScene_ = nullptr;      // retained
    std::vector<Scene*> sceneStack_;  // retained; covered scenes below the running one
    bool paused_ = false;
    bool animating_ = false;
    bool ended_ = false;
    double animationInterval_ = kDefaultAnimationInterval;
    double lastFrameTime_ = 0;
    float deltaTime_ = 0;
    unsigned long long totalFrames_ = 0;

    Renderer* renderer_ = nullptr;
    std::function<void()> beforeDraw_;
    std::function<void()> afterDraw_;
};

}  // namespace engine
