/*
 * Builds a centred dialog with title, message, confirm and close, and reports the pressed button's
 * tag. init makes the whole view through createDialog, which also fills in message_ and menu_. The
 * owner then supplies the texts and callback through initWithTileAndMessage, which needs the
 * labels from init. Both buttons end in menuCallback, which calls the owner first and removes the
 * window afterwards.
 */
#include "ui/SecondOptConfirmWindow.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/DialogButton.h"
#include "ui/ViewCreateHelper.h"

namespace {

constexpr const char* kConfirmImage = "ui/dialog/003016.png";
constexpr engine::Size kMessageBox{300, 85};
constexpr engine::Point kMessageAt{80, 220};
constexpr engine::Point kConfirmAt{150, 50};
constexpr engine::Color3B kMessageColour{140, 60, 60};
constexpr float kMessageFontSize = 20;
constexpr int kMenuPriorityOffset = 128;

}  // namespace

bool SecondOptConfirmWindow::init() {
    if (!CustomerLayer::init())
        return false;
    // Has to come before the priority call below, because createDialog is what sets menu_.
    dialog_ = createDialog();
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    // Half of the leftover space on each axis: a visible size of 960 x 640 puts the 500 x 400
    // dialog at (230, 120).
    dialog_->setPosition((win.width - kDialogWidth) / 2, (win.height - kDialogHeight) / 2);
    addChild(dialog_);
    title_ = dialog_->getChildByTag(ViewCreateHelper::kTitleTag);
    menu_->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    return true;
}

engine::Node* SecondOptConfirmWindow::createDialog() {
    engine::Layer* dialog = engine::Layer::create();
    dialog->setContentSize({kDialogWidth, kDialogHeight});
    auto callback = engine::menuSelector(this, &SecondOptConfirmWindow::menuCallback);
    // Handed to the helper first and then given the confirm button, so that one menu holds
    // everything in it.
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::createCommandDialog(dialog, 0, callback, items);

    message_ = engine::LabelTTF::create("", FONT_ZH_USE, kMessageFontSize, kMessageBox,
                                        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    message_->setColor(kMessageColour);
    // Anchored at its top left, so the 300 x 85 box covers x 80 to 380 and y 135 to 220.
    message_->setAnchorPoint({0, 1});
    message_->setPosition(kMessageAt);
    dialog->addChild(message_, 1, kMessageTag);

    engine::MenuItem* confirm =
        createDialogButton(getLocalizedString("sureBtn", "确定"), kConfirmImage, callback);
    confirm->setAnchorPoint({0, 0});
    confirm->setPosition(kConfirmAt);
    confirm->setTag(kConfirmTag);
    items.push_back(confirm);

    menu_ = engine::Menu::createWithItems(items);
    menu_->setPosition(0, 0);
    dialog->addChild(menu_, 0, ViewCreateHelper::kMenuTag);
    return dialog;
}

void SecondOptConfirmWindow::initWithTileAndMessage(const std::string& title, const std::string& message,
                                                    std::function<void(int)> callback) {
    callback_ = std::move(callback);
    // The title may be either label class, and the casts find out which; a null title_ fails both
    // and is left alone.
    if (auto* bm = dynamic_cast<engine::LabelBMFont*>(title_))
        bm->setString(title);
    else if (auto* ttf = dynamic_cast<engine::LabelTTF*>(title_))
        ttf->setString(title);
    message_->setString(message);
}

void SecondOptConfirmWindow::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList("Menu_Tap.wav");
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag != kConfirmTag && tag != kCloseTag)
        return;
    // The callback may itself remove the window; this reference keeps it alive for the
    // removeFromParent below.
    engine::RefPtr<SecondOptConfirmWindow> self(this);
    if (callback_)
        callback_(tag);
    removeFromParent();
}
