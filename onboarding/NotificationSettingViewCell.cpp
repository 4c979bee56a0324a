/*
 * Draws one row of the notification list: a stripe, a text and a switch picture. create builds the
 * children once, and initWithConfig then assigns a row, which may happen again when the table
 * reuses the cell. The switch state is not stored here; refreshView reads it from the host player
 * each time, so it must be called after the option changes.
 */
#include "onboarding/NotificationSettingViewCell.h"

#include "engine/scene/LabelTTF.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/PanelPieces.h"

namespace {

const engine::Rect kStripe(0, 0, 560, 77);
constexpr float kLabelFontSize = 18;
const engine::Size kLabelBox(220, 0);
const engine::Color3B kLabelColour{140, 60, 60};
const engine::Point kLabelAt(20, 24);
const engine::Size kSwitchSize(61, 54);
const engine::Point kSwitchAt(468, 11);

struct Row {
    const char* key;
    const char* fallback;
};
// The position in this table is the row number and so the option bit: entry 2 belongs to bit 2.
// Reordering the entries would put texts beside the wrong switches.
constexpr Row kRows[NotificationSettingViewCell::kRowCount] = {
    {"notifySet2", "农作物通知"}, {"notifySet3", "动物通知"},     {"notifySet4", "路边小店通知"},
    {"notifySet5", "建筑物通知"}, {"notifySet6", "马车订单通知"}, {"notifySet7", "活动通知"},
    {"notifySet8", "探险通知"},   {"notifySet9", "砖石确认"},
};

}  // namespace

// The cell is returned autoreleased, so a caller must add it to a parent or retain it to keep it.
NotificationSettingViewCell* NotificationSettingViewCell::create() {
    auto* cell = new NotificationSettingViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

bool NotificationSettingViewCell::init() {
    setContentSize(kSize);
    stripe_ = panel_pieces::addStretched(this, kStripeImage, kStripe);
    label_ =
        engine::LabelTTF::create("", FONT_ZH_USE, kLabelFontSize, kLabelBox, engine::TextHAlignment::Left);
    label_->setColor(kLabelColour);
    label_->setAnchorPoint({0, 0});
    label_->setPosition(kLabelAt);
    addChild(label_, 1);
    switch_ = CustomerSprite::create(kSwitchImage);
    // An empty sprite stands in for a picture that fails to load, so the other methods can use
    // switch_ without a null test.
    if (!switch_)
        switch_ = CustomerSprite::create();
    ViewCreateHelper::fitTo(switch_, kSwitchSize.width, kSwitchSize.height);
    switch_->setAnchorPoint({0, 0});
    switch_->setPosition(kSwitchAt);
    addChild(switch_, 1);
    return true;
}

void NotificationSettingViewCell::initWithConfig(int row) {
    row_ = row;
    if (stripe_)
        stripe_->setVisible(row % 2 == 1);
    // A row outside 0 to 7 borrows the text of row 0 instead of reading past the table; row_
    // itself keeps the value given.
    const Row& text = kRows[row >= 0 && row < kRowCount ? row : 0];
    label_->setString(getLocalizedString(text.key, text.fallback));
    refreshView();
}

void NotificationSettingViewCell::refreshView() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    // Grey needs both a host and a disabled option; without a host the switch is drawn in colour.
    switch_->setGray(host && !host->isNotifyEnable(row_));
}

// The bounding box is in the coordinates of the cell, the parent of the switch, so the world point
// is converted to those first.
bool NotificationSettingViewCell::isClickInImage(const engine::Point& point) const {
    return switch_->boundingBox().containsPoint(convertToNodeSpace(point));
}
