#pragma once

#include <functional>
#include <string>

#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Ref;
}  // namespace engine

// Button layouts of the in-game message dialog; any other value shows one OK button.
enum COMMON_INFO_DIALOG_STYLE {
    COMMON_INFO_DIALOG_OK = 1,
    COMMON_INFO_DIALOG_OK_CANCEL = 2,
    COMMON_INFO_DIALOG_OK_BACK = 4,
    COMMON_INFO_DIALOG_RETRY_CANCEL = 5,
};

// The game's own modal message box: a framed text with one or two buttons, above every window. A
// button reports 1 (OK, Retry) or 0 (Cancel, Back), may post a notification, closes the dialog and, in
// the closing form, ends the application. While it is open the web view 0 is closed; its button gives
// the web view holder back its visible flag (the page itself stays closed).
class CommonInfoDialog : public CustomerLayer {
public:
    using Answer = std::function<void(int)>;

    // Button tags.
    static constexpr int kFirstTag = 1;
    static constexpr int kOkTag = 2;
    static constexpr int kCancelTag = 3;
    // Texts taller than this scroll.
    static constexpr float kTextBoxWidth = 350;
    static constexpr float kTextBoxHeight = 110;
    static constexpr float kPanelWidth = 450;
    static constexpr float kPanelHeight = 310;

    static CommonInfoDialog* create(int priority) { return createWithPriority<CommonInfoDialog>(priority); }
    // The title the short forms pass ("UI:N:TISHI"); the dialog shows no title.
    static std::string defaultTitle();

    // The full fill; the answer may be empty.
    void initDialog(const std::string& title, const std::string& text, Answer answer, int style);
    // No answer; the button posts the notification (no object).
    void initDialog(const std::string& text, const std::string& notificationName, int style);
    // Style 1; the button ends the application after the dialog closed.
    void initWithCloseMessage(const std::string& text);

    void menuCallback(engine::Ref* sender);
    void btnPress(int result);

    engine::LabelTTF* getTextLabel() const { return textLabel_; }
    engine::MenuItem* getButton(int tag) const;
    int getStyle() const { return style_; }

protected:
    friend class engine::Layer;
    CommonInfoDialog() = default;

private:
    bool closeApp_ = false;
    engine::LabelTTF* textLabel_ = nullptr;
    engine::MenuItem* okButton_ = nullptr;
    engine::MenuItem* cancelButton_ = nullptr;
    engine::MenuItem* firstButton_ = nullptr;
    int style_ = 0;
    Answer answer_;
    std::string notificationName_;
    bool savedWebVisible_ = false;
};
