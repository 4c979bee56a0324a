#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Node;
}  // namespace engine

// The overlay above everything: it shows the floating tips, sees every touch first without claiming
// it (to restart the idle timer) and decides when the home screen's HUD hides itself.
class TopLayer : public CustomerLayer {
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
    // The new-event poster.
    virtual void showHasNewActivityAni();

protected:
    friend class CustomerLayer;
    TopLayer() = default;

private:
    engine::Array* pendingTips_ = nullptr;  // retained
    double lastTouch_ = 0;                  // wall clock, seconds
};
