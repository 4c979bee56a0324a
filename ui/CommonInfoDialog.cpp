/*
 * Shows a message over a darkened screen with one or two buttons and reports the player's answer.
 * The short initDialog and initWithCloseMessage set their own field first and then call the full
 * initDialog, which builds the children, stores the answer callback and hides the web view. A tap
 * goes from menuCallback to btnPress, which restores the web view, calls the answer, posts the
 * notification, removes the dialog and, for a closing message, exits the game.
 */
#include "ui/CommonInfoDialog.h"

#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/MoxWebview.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "ui/DialogButton.h"

namespace {

constexpr const char* kFrameImage = "ui/dialog/002004.png";
constexpr const char* kInnerImage = "ui/dialog/002005.png";
constexpr const char* kButtonImage = "ui/dialog/003016.png";
constexpr engine::Size kFrameSize{440, 282};
constexpr engine::Size kInnerSize{410, 190};
constexpr engine::Point kInnerAt{15, 40};
constexpr engine::Point kTextAt{45, 110};
constexpr float kFontSize = 20;
constexpr int kScrollZ = 100;
constexpr int kScrollPriorityOffset = 500;
constexpr int kMenuPriorityOffset = 128;
constexpr std::uint8_t kBackdropAlpha = 127;
// The web view a message covers.
constexpr int kWebViewTag = 0;

// Returns null when the sprite cannot be created; initDialog then leaves out that picture, and the
// text and buttons still appear.
engine::Scale9Sprite* stretched(const char* image, engine::Size size, engine::Point at) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(image);
    if (!sprite)
        return nullptr;
    sprite->setPreferredSize(size);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    return sprite;
}

}  // namespace

std::string CommonInfoDialog::defaultTitle() {
    return getLocalizedString("UI:N:TISHI", "提 示");
}

engine::MenuItem* CommonInfoDialog::getButton(int tag) const {
    switch (tag) {
        case kFirstTag:
            return firstButton_;
        case kOkTag:
            return okButton_;
        case kCancelTag:
            return cancelButton_;
        default:
            return nullptr;
    }
}

// The title is accepted but not shown. The children of an earlier call are removed first, so the
// dialog can be set up again, and the label and button pointers are replaced further down.
void CommonInfoDialog::initDialog(const std::string& /*title*/, const std::string& text, Answer answer,
                                  int style) {
    answer_ = std::move(answer);
    style_ = style;
    removeAllChildren();

    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    addChild(engine::LayerColor::create({0, 0, 0, kBackdropAlpha}, win.width, win.height));
    engine::Node* panel = engine::Node::create();
    panel->setContentSize({kPanelWidth, kPanelHeight});
    panel->setPosition((win.width - kPanelWidth) / 2, (win.height - kPanelHeight) / 2);
    addChild(panel);
    if (auto* frame = stretched(kFrameImage, kFrameSize, {0, 0}))
        panel->addChild(frame);
    if (auto* inner = stretched(kInnerImage, kInnerSize, kInnerAt))
        panel->addChild(inner);

    // The height of 0 lets the label wrap at the box width and grow as tall as the text needs,
    // which is the height compared with the box below.
    textLabel_ = engine::LabelTTF::create(text, FONT_ZH_USE, kFontSize, {kTextBoxWidth, 0},
                                          engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    textLabel_->setColor({0, 0, 0});
    textLabel_->setAnchorPoint({0, 0});
    const float textHeight = textLabel_->getContentSize().height;
    if (textHeight > kTextBoxHeight) {
        engine::ScrollView* scroll = engine::ScrollView::create({kTextBoxWidth, kTextBoxHeight});
        scroll->setDirection(engine::ScrollView::Direction::Vertical);
        // A lower number is served earlier: with a dialog priority of 0 the scroll view stands at
        // -500 and the menu at -128, so a touch reaches the scroll view first.
        scroll->setTouchPriority(getTouchPriority() - kScrollPriorityOffset);
        scroll->setPosition(kTextAt);
        scroll->getContainer()->addChild(textLabel_);
        scroll->setContentSize({kTextBoxWidth, textHeight});
        // A text 60 taller than the box starts at an offset of -60, which brings its first line
        // into view instead of its last.
        scroll->setContentOffset({0, kTextBoxHeight - textHeight});
        panel->addChild(scroll, kScrollZ);
    } else {
        textLabel_->setDimensions({kTextBoxWidth, kTextBoxHeight});
        textLabel_->setHorizontalAlignment(engine::TextHAlignment::Center);
        textLabel_->setPosition(kTextAt);
        panel->addChild(textLabel_);
    }

    auto callback = engine::menuSelector(this, &CommonInfoDialog::menuCallback);
    const std::string ok = getLocalizedString("UI:N:OK", "OK");
    // All three buttons are made for every style, and the visibility set below picks between them:
    // OK alone in the middle at 150, or the first and the cancel button at 50 and 250. A style
    // outside the three listed there gets the single OK.
    firstButton_ = createDialogButton(
        style == COMMON_INFO_DIALOG_RETRY_CANCEL ? getLocalizedString("retry", "Retry") : ok, kButtonImage,
        callback);
    okButton_ = createDialogButton(ok, kButtonImage, callback);
    cancelButton_ = createDialogButton(getLocalizedString("UI:N:Cancel", "Cancel"), kButtonImage, callback);
    const struct {
        engine::MenuItem* item;
        int tag;
        engine::Point at;
    } buttons[] = {{firstButton_, kFirstTag, {50, 50}},
                   {okButton_, kOkTag, {150, 50}},
                   {cancelButton_, kCancelTag, {250, 50}}};
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    for (const auto& button : buttons) {
        button.item->setTag(button.tag);
        button.item->setAnchorPoint({0, 0});
        button.item->setPosition(button.at);
        menu->addChild(button.item);
    }
    panel->addChild(menu);

    const bool twoButtons = style == COMMON_INFO_DIALOG_OK_CANCEL || style == COMMON_INFO_DIALOG_OK_BACK ||
                            style == COMMON_INFO_DIALOG_RETRY_CANCEL;
    okButton_->setVisible(!twoButtons);
    firstButton_->setVisible(twoButtons);
    cancelButton_->setVisible(twoButtons);
    if (style == COMMON_INFO_DIALOG_OK_BACK)
        setDialogButtonText(cancelButton_, getLocalizedString("UI:N:Back", "Back"));

    // A native page would cover the message: it closes while the message is open.
    MoxWebview* web = MoxWebview::getInstance();
    // Read before the view is hidden, since btnPress later restores this value.
    savedWebVisible_ = web->isVisible();
    web->setVisible(false);
    web->removeWebView(kWebViewTag);
}

void CommonInfoDialog::initDialog(const std::string& text, const std::string& notificationName, int style) {
    notificationName_ = notificationName;
    initDialog(defaultTitle(), text, nullptr, style);
}

void CommonInfoDialog::initWithCloseMessage(const std::string& text) {
    closeApp_ = true;
    initDialog(defaultTitle(), text, nullptr, COMMON_INFO_DIALOG_OK);
}

void CommonInfoDialog::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList("Menu_Tap.wav");
    auto* item = static_cast<engine::Node*>(sender);
    // The first button and OK both answer 1, so Retry counts as a yes; only the cancel button,
    // also when it reads Back, gives 0.
    btnPress(item->getTag() == kCancelTag ? 0 : 1);
}

void CommonInfoDialog::btnPress(int result) {
    // The answer callback, a notification observer or removeFromParent may drop the last other
    // reference; self keeps the dialog alive for the reads of its fields that follow.
    engine::RefPtr<CommonInfoDialog> self(this);
    MoxWebview::getInstance()->setVisible(savedWebVisible_);
    if (answer_)
        answer_(result);
    if (!notificationName_.empty()) {
        // The name is moved out before posting, so a second btnPress, even one from inside an
        // observer, posts nothing.
        std::string name = std::exchange(notificationName_, {});
        engine::NotificationCenter::getInstance()->postNotification(name);
    }
    removeFromParent();
    if (closeApp_)
        ThirdPartyManager::getInstance()->exitGame();
}
