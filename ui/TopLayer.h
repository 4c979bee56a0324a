#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "runtime/KPXMovieTypes.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Node;
}  // namespace engine
class KPXMovieClipInstance;
class KPXMovieClipStage;

// The overlay above everything: it shows the floating tips, sees every touch first without claiming
// it (to restart the idle timer) and decides when the home screen's HUD hides itself. The registered
// one is the core's TopLayerSeam (installed by the app's wiring).
class TopLayer : public CustomerLayer, public TopLayerSeam {
public:
    // Tip layout: the first tip of a frame starts this high, each further one a step higher; every
    // tip rises by the distance over the time, then goes.
    static constexpr float kTipBaseY = 200;
    static constexpr float kTipStepY = 20;
    static constexpr float kTipRise = 80;
    static constexpr float kTipSeconds = 2;
    static constexpr float kTipFontSize = 16;
    static constexpr float kTipWidth = 300;
    static constexpr int kTipZ = 10;
    static constexpr const char* kTipBackground = "ui/common/piaoBg.png";
    // The banners sit this far below the overlay's priority, at this z.
    static constexpr int kBannerPriorityStep = 1000;
    static constexpr int kBannerZ = 1000;
    // Idle seconds before the HUD hides when the settings row has none.
    static constexpr int kDefaultAutoHideSeconds = 30;

    static TopLayer* create(int priority) { return createWithPriority<TopLayer>(priority); }
    ~TopLayer() override;

    bool init() override;
    // Queues a tip label in the flag's colour (non-zero yellow, zero orange); shown on the next frame.
    void addShowPiao(const std::string& text, int colourFlag);
    // Shows the tips queued since the last frame.
    void update(float dt) override;
    // Records the touch for the idle timer and claims nothing.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    // Restarts the idle timer.
    virtual void startCalTime();
    // True when no window or dialog is open, the player was idle longer than the setting
    // "autoHideTime" (whole seconds) and the user default "autoHide" (default on) allows it.
    bool needHideHomeLayer() const;
    // The new-event poster: its opening clip stops on its last frame after one round and the poster
    // goes 3 seconds later.
    void showHasNewActivityAni() override;
    void removeActivityAniDelay();
    void removeActivityAni(float dt);
    // The level-up banner at the point (its class comes with the level-up window; until then nothing is
    // shown) and the achievement banner with its name.
    void showLevelUpAni(const engine::Point& position);
    void showArchCanGetAni(const std::string& name) override;
    // Children removed from outside (a farm visit) take the poster with them.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    KPXMovieClipStage* getPoster() const { return poster_; }

protected:
    friend class engine::Layer;
    TopLayer() = default;

private:
    // The poster's first round ended: hold its frame and schedule its removal.
    bool posterRoundEnded(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                          const kpxEventExData* placement, _kpxContinueEventState state, void* event);

    engine::Array* pendingTips_ = nullptr;  // retained
    KPXMovieClipStage* poster_ = nullptr;   // a child while shown
    double lastTouch_ = 0;                  // wall clock, seconds
};
