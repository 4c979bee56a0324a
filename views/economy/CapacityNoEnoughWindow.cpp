/*
 * Tells the player that a store is full and leads on to its upgrade window. init lays out the
 * frame with provisional text, and initWithType then fills in the title, description and building
 * picture for a kind, finding the labels by tag, so init has to succeed first. The chosen kind is
 * kept in kind_, which menuCallback hands to the upgrade window.
 */
#include "views/economy/CapacityNoEnoughWindow.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/BuildingConfig.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/StorageKind.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(466, 370);
const engine::Rect kFrame(0, 55, 440, 282);
const engine::Rect kInner(15, 80, 410, 228);
const engine::Point kCloseAt(402, 300);
constexpr float kTitleX = 20;
constexpr float kTitleDrop = 24;
const engine::Point kDescAt(182, 163);
constexpr float kDescWidth = 204;
constexpr float kDescFontSize = 20;
const engine::Point kPictureAt(106, 191);
const engine::Point kUpgradeAt(115, 0);

}  // namespace

bool CapacityNoEnoughWindow::init() {
    if (!CustomerLayer::init())
        return false;
    dialog_ = dialog_frame::centredContent(this, kSize);
    auto callback = engine::menuSelector(this, &CapacityNoEnoughWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kFrameImage, kFrame);
    // Hangs the title from the frame's top edge: x is 0 + 20 and y is 55 + 282 - 24 = 313, so it
    // moves with kFrame.
    dialog_frame::addTitle(dialog_, getLocalizedString("TITLE", "TITLE"),
                           {kFrame.origin.x + kTitleX, kFrame.getMaxY() - kTitleDrop}, 1, kTitleTag);
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kInnerImage, kInner);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    engine::LabelTTF* desc = engine::LabelTTF::create("", FONT_NUM_USE, kDescFontSize, {kDescWidth, 0},
                                                      engine::TextHAlignment::Center);
    desc->setColor({0, 0, 0});
    desc->setAnchorPoint({0, 0});
    desc->setPosition(kDescAt);
    dialog_->addChild(desc, 1, kDescTag);
    window_panel::addButton(items, getLocalizedString("likeshengji", "立即升级"),
                            dialog_frame::kLabelButtonImage, callback, kUpgradeAt, kUpgradeTag);
    window_panel::addMenu(dialog_, items, getTouchPriority(), kMenuTag);
    return true;
}

void CapacityNoEnoughWindow::initWithType(int kind) {
    kind_ = kind;
    const StorageKind store = StorageKind::of(kind);
    engine::Node* title = dialog_->getChildByTag(kTitleTag);
    setLabelText(title, store.granary ? getLocalizedString("foodCapacityIsMax", "粮仓已满")
                                      : getLocalizedString("goodCapacityIsMax", "货仓已满"));
    // Comes after the text is set, since the width to fit is that of the new text.
    ViewCreateHelper::shrinkToWidth(title, kTitleWidth);
    setLabelText(dialog_->getChildByTag(kDescTag),
                 store.granary
                     ? getLocalizedString("foodCapacityIsMaxDesc", "粮仓已满！请升级粮仓获得更多储存量。")
                     : getLocalizedString("goodCapacityIsMaxDesc", "货仓已满！请升级货仓获得更多储存量。"));
    // A second call would otherwise stack another picture on the first.
    if (picture_)
        picture_->removeFromParent();
    picture_ = nullptr;
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(store.buildingId());
    // A store without a config row still gets the default picture; if create returns null, the
    // window simply stays without one.
    picture_ = CustomerSprite::create(row ? row->getImage() : GameConfig::kDefaultImage);
    if (picture_) {
        const float height = picture_->getContentSize().height;
        // Scaling by height alone keeps the proportions: a picture 300 high gets 0.5. A height of
        // 0 would divide by zero, so such a picture keeps its scale.
        if (height > 0)
            picture_->setScale(kPictureHeight / height);
        picture_->setPosition(kPictureAt);
        dialog_->addChild(picture_);
    }
}

void CapacityNoEnoughWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Needed here above all because the upgrade case removes the window first and reads kind_
    // afterwards.
    engine::RefPtr<CapacityNoEnoughWindow> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            break;
        case kUpgradeTag:
            removeFromParent();
            WindowManager::getInstance()->showCapacityAddInfo(kind_);
            break;
        default:
            break;
    }
}
