#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
class Sprite;
}  // namespace engine
class MenuItemImageLabelFnt;

// The settings tab: switches for music, sound effects and hiding the home screen's buttons, the
// language, farm name, social account, notification, help, terms and privacy buttons (and a hidden
// about button). A label reads what a tap on its button does.
class SettingView : public CustomerLayer {
public:
    static constexpr int kMusicTag = 1;
    static constexpr int kSoundTag = 2;
    static constexpr int kAutoHideTag = 3;
    static constexpr int kLanguageTag = 4;
    static constexpr int kFarmNameTag = 5;
    static constexpr int kSocialTag = 6;
    static constexpr int kNotificationTag = 7;
    static constexpr int kHelpTag = 8;
    static constexpr int kTermsTag = 9;
    static constexpr int kPrivacyTag = 10;
    static constexpr int kAboutTag = 11;
    static constexpr int kButtonCount = 11;
    static constexpr int kMenuTag = 300;
    static constexpr int kArrowZ = 100;
    static constexpr const char* kAutoHideKey = "autoHide";
    static constexpr const char* kLoginNotice = "THIRD_PART_LOGIN_SUCC";
    // The about window opens this far below the list's priority.
    static constexpr int kAboutPriorityStep = 1000;
    // A label drawn wider than this is scaled down to it.
    static constexpr float kLabelWidth = 160;

    static SettingView* create(int priority) { return createWithPriority<SettingView>(priority); }
    ~SettingView() override;

    bool init() override;
    // Buttons 1, 2, 3 and 6 read what a tap does now.
    void refreshView();
    void menuCallback(engine::Ref* sender);
    // A social sign-in finished: button 6 reads "disconnect" and the account is bound.
    void thirdPartLoginSucc(engine::Ref* object);

    engine::Layer* getContent() const { return content_; }
    MenuItemImageLabelFnt* getButton(int tag) const;
    engine::Sprite* getArrow() const { return arrow_; }

protected:
    SettingView() = default;
    friend class engine::Layer;

private:
    void setButtonText(int tag, const std::string& text);
    void addCaptions();
    void addBottomStrip();
    void addTutorialArrow();
    // Opens a window from the list above every open one.
    void openWindow(CustomerLayer* window, bool animated);

    engine::Layer* content_ = nullptr;  // a child
    engine::Sprite* arrow_ = nullptr;   // in the content while the tutorial points at button 6
};
