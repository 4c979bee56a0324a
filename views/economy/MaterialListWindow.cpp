/*
 * Shows the items of a dictionary on one row of a small dialog and passes one number back through
 * a callback. buildFrame has to run first, because it creates the dialog that addMenu and fillRow
 * put their children into. fillRow keeps the widgets and their item ids in two parallel lists, so
 * a press that hits a widget finds the id for its tooltip by the same index. answer ends the
 * exchange: it runs the callback, then removes the window.
 */
#include "views/economy/MaterialListWindow.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "state/GameData.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(471, 315);
const engine::Rect kFrame(0, 0, 440, 282);
const engine::Rect kInner(15, 17, 410, 238);
const engine::Point kCloseAt(407, 248);
const engine::Point kMessageAt(51, 204);
const engine::Size kMessageBox(339, 42);
constexpr float kMessageFontSize = 16;
const engine::Color3B kMessageColour{140, 60, 60};
constexpr float kOddPlaces[] = {37, 114, 190, 266, 342};
constexpr float kEvenPlaces[] = {65, 148, 231, 314};
constexpr int kPlaces = 5;
constexpr int kCountLayout = ItemNameWithNum::kBelow;

// A missing value or one that isn't an Integer counts as 0, since dynamic_cast gives null for
// both.
int countOf(engine::Ref* value) {
    auto* count = dynamic_cast<engine::Integer*>(value);
    return count ? count->getValue() : 0;
}

}  // namespace

float MaterialListWindow::itemX(int i, int n) {
    // Here n is at least 6, so n - 1 can't be zero; six items stand 61 apart, from 37 to 342.
    if (n > kPlaces)
        return kFirstX + (kLastX - kFirstX) * static_cast<float>(i) / static_cast<float>(n - 1);
    // The free places are split evenly between both sides: n = 3 starts at index 1 and gives 114,
    // 190 and 266, while n = 2 starts at index 1 of the even table and gives 148 and 231.
    if (n % 2 == 1)
        return kOddPlaces[(kPlaces - n) / 2 + i];
    return kEvenPlaces[(kPlaces - 1 - n) / 2 + i];
}

// Six items get 60 * 4 / 5 = 48 and seven get 40, so the icons shrink in step with the spacing of
// itemX.
float MaterialListWindow::iconSide(int n) {
    if (n <= kPlaces)
        return kIconSide;
    // As large as five places allow, scaled to the closer spacing.
    return kIconSide * static_cast<float>(kPlaces - 1) / static_cast<float>(n - 1);
}

void MaterialListWindow::buildFrame(const std::string& message, const engine::MenuCallback& callback,
                                    std::vector<engine::MenuItem*>& items) {
    dialog_ = dialog_frame::centredContent(this, kSize);
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kFrameImage, kFrame);
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kInnerImage, kInner);
    engine::LabelTTF* text =
        engine::LabelTTF::create(message, FONT_ZH_USE, kMessageFontSize, kMessageBox,
                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setColor(kMessageColour);
    text->setAnchorPoint({0, 0});
    text->setPosition(kMessageAt);
    dialog_->addChild(text, 1, kMessageTag);
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
}

void MaterialListWindow::addMenu(const std::vector<engine::MenuItem*>& items) {
    window_panel::addMenu(dialog_, items, getTouchPriority(), kMenuTag);
}

void MaterialListWindow::fillRow(engine::Dictionary* dictionary, Callback callback, bool showCounts) {
    dictionary_ = dictionary;
    callback_ = std::move(callback);
    // Old widgets leave the dialog before the lists forget them, so a refill leaves no stale
    // pictures; a null dictionary ends with an empty row.
    for (ItemNameWithNum* item : items_)
        item->removeFromParent();
    items_.clear();
    itemIds_.clear();
    if (!dictionary)
        return;
    const int n = static_cast<int>(dictionary->count());
    const float side = iconSide(n);
    int i = 0;
    for (const auto& [key, value] : dictionary->snapshot()) {
        const int id = std::atoi(key.c_str());
        ItemNameWithNum* item = ItemNameWithNum::create();
        item->initWithSpAndNumInFnt(ItemNameWithNum::itemImage(id), countOf(value), side, side, kCountLayout,
                                    0, true);
        item->showLabel(showCounts);
        item->setPosition(itemX(i, n), kRowY);
        dialog_->addChild(item, 1);
        items_.push_back(item);
        itemIds_.push_back(id);
        ++i;
    }
}

void MaterialListWindow::answer(int value) {
    // Keeps the window alive until removeFromParent below, even if the callback drops the last
    // other reference.
    engine::RefPtr<MaterialListWindow> self(this);
    // At most once: the callback may close every window, this one included.
    Callback callback = std::move(callback_);
    // A moved-from std::function has no specified state, so the explicit null ensures that a
    // nested answer finds nothing to call.
    callback_ = nullptr;
    if (callback)
        callback(value);
    removeFromParent();
}

void MaterialListWindow::showItemInfo(int itemId, const engine::Point& point) {
    tip_.show(this, itemId, point);
}

void MaterialListWindow::hideTipInfo() {
    tip_.hide();
}

bool MaterialListWindow::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // The widgets' boxes are in dialog coordinates, so the touch is converted for the hit test;
    // the tooltip gets the unconverted location.
    const engine::Point inDialog = dialog_->convertToNodeSpace(touch->getLocation());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->boundingBox().containsPoint(inDialog)) {
            showItemInfo(itemIds_[i], touch->getLocation());
            break;
        }
    }
    return true;
}

void MaterialListWindow::touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    hideTipInfo();
}

void MaterialListWindow::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
