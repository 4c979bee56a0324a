/*
 * Lists the notification switches in a table and flips one bit of the host's options for each
 * tapped row. The view is both data source and delegate of the table, and passes on by hand the
 * touches it has claimed. A tap changes the player in memory and sets changed_; commit sends the
 * options and clears the flag. The close button and onExit both call commit, and whichever comes
 * second finds nothing to send.
 */
#include "onboarding/NotificationSettingView.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "onboarding/NotificationSettingViewCell.h"
#include "onboarding/SettingsShell.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "world/WindowPanel.h"

namespace {

const engine::Point kCaptionAt(314, 390);
constexpr float kCaptionHeight = 22;
const engine::Point kTableAt(35, 40);

}  // namespace

bool NotificationSettingView::init() {
    if (!CustomerLayer::init())
        return false;
    const std::string title = getLocalizedString("notification_settings", "notification settings");
    std::vector<engine::MenuItem*> items;
    // The item list is handed to build first and then to addMenu, so the menu has to be made after
    // the shell.
    content_ =
        settings_shell::build(this, settings_shell::kLarge, title,
                              engine::menuSelector(this, &NotificationSettingView::menuCallback), items);
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    engine::Node* caption = panel_pieces::labelFnt(title, kCaptionHeight);
    caption->setAnchorPoint({0.5f, 0});
    caption->setPosition(kCaptionAt);
    node_fit::toHeight(caption, kCaptionHeight);
    content_->addChild(caption, 1);

    // The engine's bottom-up fill: row 0 lowest, and the list opens on its top.
    table_ = engine::TableView::create(this, kTableSize);
    table_->setDirection(engine::ScrollView::Direction::Vertical);
    table_->setTableDelegate(this);
    // The table's own touch handling is off because this view forwards the touches; with both
    // active, one touch could reach the table twice.
    table_->setTouchEnabled(false);
    table_->setPosition(kTableAt);
    content_->addChild(table_, 1);
    table_->reloadData();
    return true;
}

void NotificationSettingView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    if (static_cast<engine::Node*>(sender)->getTag() != kCloseTag)
        return;
    // removeFromParent may drop the last other reference while this method is still running.
    engine::RefPtr<NotificationSettingView> self(this);
    commit();
    removeFromParent();
}

// Runs before the base class leaves the scene, and covers removals that do not pass through
// menuCallback.
void NotificationSettingView::onExit() {
    commit();
    CustomerLayer::onExit();
}

// Testing exists() first means getInstance is not called without an instance. The flag is cleared
// before sending, so a nested call cannot send twice; with no host the flag is cleared and nothing
// goes out.
void NotificationSettingView::commit() {
    if (!changed_ || !GameData::exists())
        return;
    changed_ = false;
    if (mox::Player* host = GameData::getInstance()->getPlayer())
        PlayerManager::getInstance()->changeNotifyAction(host->notifyOption);
}

engine::Size NotificationSettingView::cellSizeForTable(engine::TableView*) {
    return NotificationSettingViewCell::kSize;
}

unsigned NotificationSettingView::numberOfCellsInTableView(engine::TableView*) {
    return NotificationSettingViewCell::kRowCount;
}

engine::TableViewCell* NotificationSettingView::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<NotificationSettingViewCell*>(table->dequeueCell());
    if (!cell)
        cell = NotificationSettingViewCell::create();
    // Needed for reused cells as well as new ones, since a dequeued cell still shows the row it
    // had before.
    cell->initWithConfig(static_cast<int>(idx));
    return cell;
}

void NotificationSettingView::tableCellTouched(engine::TableView*, engine::TableViewCell* touched) {
    auto* cell = dynamic_cast<NotificationSettingViewCell*>(touched);
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (!cell || !host)
        return;
    // Any tap marks the options for sending, even one that a second tap undoes.
    changed_ = true;
    // XOR flips just the bit of this row: options 5 and row 3 give 5 ^ 8 = 13, and a second tap
    // gives 5 again. The work is done in unsigned to keep the bit operations off a signed value.
    host->notifyOption = static_cast<int>(static_cast<unsigned>(host->notifyOption) ^ (1u << cell->getRow()));
    // Has to follow the change, because the cell reads the option back from the player.
    cell->refreshView();
}

bool NotificationSettingView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // The table's answer is ignored: the view keeps the touch even when the table does not want
    // it, so it goes no further.
    table_->touchBegan(touch, event);
    return true;
}

void NotificationSettingView::touchMoved(engine::Touch* touch, engine::Event* event) {
    table_->touchMoved(touch, event);
}

void NotificationSettingView::touchEnded(engine::Touch* touch, engine::Event* event) {
    table_->touchEnded(touch, event);
}

// Forwarded as a cancel and not as an end, so the table can tell an interrupted touch from a
// finished one.
void NotificationSettingView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    table_->touchCancelled(touch, event);
}
