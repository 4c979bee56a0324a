#pragma once

#include <functional>
#include <string>

#include "ui/CustomerMenuItem.h"

// A one-image button: pressing scales it, disabling greys it, and in tap-twice mode the first tap
// only arms it (a pulse, the "tap again" tip and the tap sound) while a second tap within 5 s acts.
// The owner may be told of every press (status 1) and release (status 2).
class MenuItemSingleImage : public CustomerMenuItem {
public:
    using StatusCallback = std::function<void(MenuItemSingleImage* item, int status)>;
    static constexpr int kStatusPressed = 1;
    static constexpr int kStatusReleased = 2;
    // Tap-twice timing and pulse.
    static constexpr double kSecondConfirmSeconds = 5;
    static constexpr float kPulseHalfPeriod = 0.3f;
    static constexpr float kPulseLow = 0.8f;
    static constexpr float kPulseHigh = 1.2f;
    static constexpr const char* kTapSound = "Menu_Tap.wav";
    static constexpr const char* kSecondConfirmTipKey = "clickAgainToUse";
    static constexpr const char* kSecondConfirmTipFallback = "再次点击来是使用";
    static constexpr const char* kSecondConfirmTimerKey = "showSecondConfirmAniFinish";

    // An empty name (or an image that cannot be loaded) gives an empty picture.
    static MenuItemSingleImage* create(const std::string& image, engine::MenuCallback callback = {});

    void setNeedSecondConfirm(bool on) { needSecondConfirm_ = on; }
    bool needSecondConfirm() const { return needSecondConfirm_; }
    // True while armed, waiting for the confirming tap.
    bool isInsecondConfirm() const;
    // Whether arming shows the "tap again" tip (on by default).
    void setShowTip(bool on) { showTip_ = on; }
    void setMenuItemStatusChangeSelector(StatusCallback callback) { statusCallback_ = std::move(callback); }
    // Ends the armed state: stops the pulse and puts the resting scale back.
    void showSecondConfirmAniFinish();

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSingleImage() = default;

private:
    bool showTip_ = true;
    bool needSecondConfirm_ = false;
    bool waiting_ = false;
    double armedAt_ = 0;  // monotonic seconds of the arming tap
    StatusCallback statusCallback_;
};
