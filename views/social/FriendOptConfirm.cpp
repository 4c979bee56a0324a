/*
 * Builds a dialog with a question, the player concerned and buttons to agree, decline or close,
 * and reports the choice through a callback. init lays out the parts; initWithFName then fills in
 * the question, the player and the callback, so it has to follow create. Pressing any of the
 * buttons removes the dialog, whether or not an answer was given.
 */
#include "views/social/FriendOptConfirm.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/FriendItem.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kContentSize(436, 300);
const engine::Rect kFrame(0, 0, 410, 266);
const engine::Rect kInner(15, 16, 380, 220);
const engine::Point kCloseAt(372, 232);
const engine::Size kButtonSize(142, 40);
// Lower left corners of the two 142 wide buttons: they span 42 to 184 and 225 to 367, which leaves
// margins of 42 and 43 in the 410 wide frame.
const engine::Point kSureAt(42, 34);
const engine::Point kCancelAt(225, 34);
constexpr float kMessageSize = 20;
const engine::Size kMessageBox(301, 44);
const engine::Point kMessageAt(55, 180);
const engine::Color3B kMessageColour{140, 60, 60};
const engine::Point kItemAt(78, 75);

MenuItemImageLabelFnt* labelButton(const std::string& text, const engine::MenuCallback& callback,
                                   const engine::Point& corner, int tag) {
    MenuItemImageLabelFnt* button =
        MenuItemImageLabelFnt::create(text, dialog_frame::kLabelButtonImage, callback);
    if (!button)
        return nullptr;
    ViewCreateHelper::fitTo(button, kButtonSize.width, kButtonSize.height);
    button->setAnchorPoint({0, 0});
    button->setPosition(corner);
    button->setTag(tag);
    return button;
}

}  // namespace

FriendOptConfirm::~FriendOptConfirm() = default;

bool FriendOptConfirm::init() {
    if (!CustomerLayer::init())
        return false;
    content_ = dialog_frame::centredContent(this, kContentSize);
    panel_pieces::addStretched(content_, dialog_frame::kFrameImage, kFrame);
    panel_pieces::addStretched(content_, dialog_frame::kInnerImage, kInner);

    auto callback = engine::menuSelector(this, &FriendOptConfirm::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    for (MenuItemImageLabelFnt* button :
         {labelButton(getLocalizedString("sureBtn", "确定"), callback, kSureAt, kSureTag),
          labelButton(getLocalizedString("cancelBtn", "取消"), callback, kCancelAt, kCancelTag)}) {
        // A button that could not be created is left out, and the rest of the dialog is still
        // built.
        if (button)
            items.push_back(button);
    }
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);

    message_ =
        engine::LabelTTF::create(getLocalizedString("friendOptDesc", "描述"), FONT_ZH_USE, kMessageSize,
                                 kMessageBox, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    message_->setColor(kMessageColour);
    message_->setAnchorPoint({0, 0});
    message_->setPosition(kMessageAt);
    content_->addChild(message_, 1);

    item_ = FriendItem::create();
    item_->createView(true);
    item_->setPosition(kItemAt);
    content_->addChild(item_, 1);
    return true;
}

// Writes into the label and the item made by init. The removal flag only picks the question here;
// what agreeing does is up to the callback.
void FriendOptConfirm::initWithFName(const std::string& name, bool removal, Answer answer) {
    name_ = name;
    removal_ = removal;
    answer_ = std::move(answer);
    message_->setString(removal ? getLocalizedString("friendOptConfirm2", "确定要解除好友？")
                                : getLocalizedString("friendOptConfirm1", "确定要添加好友？"));
    item_->initWithName(name);
}

void FriendOptConfirm::menuCallback(engine::Ref* sender) {
    // Keeps the dialog alive until the method returns, since the last call takes it from its
    // parent.
    engine::RefPtr<FriendOptConfirm> self(this);
    dialog_frame::tapSound();
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // The answer is given while the dialog is still in place. Closing gives none, and an empty
    // callback is skipped because calling it would throw.
    if ((tag == kSureTag || tag == kCancelTag) && answer_)
        answer_(tag);
    removeFromParentAndCleanup(true);
}
