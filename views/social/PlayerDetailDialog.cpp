/*
 * Shows a player's name, level, best-day records and number of fans in a dialog centred on the
 * screen. initWithInfo takes the name: if that player is the one on screen the data is used at
 * once, otherwise FriendManager is asked and the reply comes back through the observer added in
 * init. Both ways end in refreshPlayerInfo, which keeps the player in shown_ and reloads the
 * table, whose cells call rowValue. init chooses no player, so initWithInfo has to follow create.
 */
#include "views/social/PlayerDetailDialog.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerRecord.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/FriendManager.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kPanelSize(500, 300);
const engine::Rect kFrame(7, 0, 434, 260);
const engine::Rect kInner(21.4f, 26, 405, 190);
constexpr const char* kNamePlate = "ui/dialog/002002.png";
const engine::Point kNamePlateAt(35, 232);
constexpr float kNameSize = 30;
const engine::Color3B kNameColour{155, 47, 11};
constexpr const char* kLevelBadge = "ui/dialog/002001.png";
const engine::Point kLevelBadgeAt(0, 214);
const engine::Point kDigitsOnBadge(40, 32);
const engine::Point kCloseAt(402, 222);
const engine::Size kListSize(390, 170);
const engine::Point kListAt(20, 40);
const engine::Size kCellSize(390, 28);
constexpr float kTitleSize = 18;
constexpr float kValueSize = 22;
const engine::Color3B kTextColour{140, 60, 60};
const engine::Point kTitleAt(10, 0);
const engine::Point kValueAt(380, 0);
constexpr int kTitleTag = 1;
constexpr int kValueTag = 2;

struct Row {
    const char* key;
    const char* fallback;
    const char* record;  // the operation key of its best day; null for the fans
};
// The order here is the order on screen. titles_ and rowValue use the same row number as index, so
// a title and its value stay paired when rows move.
constexpr Row kRowsShown[PlayerDetailDialog::kRows] = {
    {"carTransMaxNumOneDay", "卡车运输次数最高纪录(1天):", "3"},
    {"playerVisitMaxOneDay", "玩家造访次数最高纪录(1天):", "8"},
    {"lubianMaxGoldOneDay", "路边小店收入最高纪录(1天):", "5"},
    {"exploreMaxTimeOneDay", "探索次数最高记录(1天):", "16"},
    {"exploreSendNpcMaxOneDay", "派遣冒险者最高纪录(1天):", "17"},
    {"friendNum", "粉丝数量:", nullptr},
};

engine::LabelTTF* rowLabel(const std::string& text, const std::string& font, float size,
                           engine::TextHAlignment alignment) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, font, size, engine::Size(kCellSize.width, 0), alignment);
    label->setColor(kTextColour);
    return label;
}

}  // namespace

PlayerDetailDialog::PlayerDetailDialog() = default;

PlayerDetailDialog* PlayerDetailDialog::create(int priority) {
    return createWithPriority<PlayerDetailDialog>(priority);
}

// The observer's lambda holds a bare this, so it has to be gone before the object is; a later
// reply would otherwise call into a destroyed dialog.
PlayerDetailDialog::~PlayerDetailDialog() {
    engine::NotificationCenter::getInstance()->removeAllObservers(static_cast<engine::Ref*>(this));
}

bool PlayerDetailDialog::init() {
    if (!CustomerLayer::init())
        return false;
    // Registered before initWithInfo can send its request, so the reply finds the observer in
    // place.
    engine::NotificationCenter::getInstance()->addObserver(
        static_cast<engine::Ref*>(this), [this](engine::Ref* object) { resultComeBack(object); },
        kDetailReply, nullptr);
    panel_ = createPlayerInfoDialog(engine::menuSelector(this, &PlayerDetailDialog::menuCallback));
    // Makes the anchor count for the position: in a 960 by 640 view starting at (0, 0) the centre
    // is (480, 320), which puts the lower-left corner of the 500 by 300 panel at (230, 170).
    panel_->ignoreAnchorPointForPosition(false);
    panel_->setAnchorPoint({0.5f, 0.5f});
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    panel_->setPosition(director->getVisibleOrigin() + engine::Point(visible.width / 2, visible.height / 2));
    addChild(panel_);
    name_->setString("TEST");
    for (const Row& row : kRowsShown)
        titles_.push_back(getLocalizedString(row.key, row.fallback));
    table_ = engine::TableView::create(this, kListSize);
    table_->setDirection(engine::ScrollView::Direction::Vertical);
    table_->setTableDelegate(this);
    table_->setTouchEnabled(false);  // the dialog hands it the touches
    table_->setAnchorPoint({0, 0});
    table_->setPosition(kListAt);
    panel_->addChild(table_, 1);
    table_->reloadData();
    return true;
}

engine::Layer* PlayerDetailDialog::createPlayerInfoDialog(const engine::MenuCallback& callback) {
    engine::Layer* panel = engine::Layer::create();
    panel->setContentSize(kPanelSize);
    panel_pieces::addStretched(panel, dialog_frame::kFrameImage, kFrame);
    panel_pieces::addStretched(panel, dialog_frame::kInnerImage, kInner);
    CustomerSprite* plate = CustomerSprite::create(kNamePlate);
    if (plate) {
        plate->setAnchorPoint({0, 0});
        plate->setPosition(kNamePlateAt);
        panel->addChild(plate);
    }
    name_ =
        engine::LabelTTF::create("", FONT_ZH_USE, kNameSize, plate ? plate->getContentSize() : engine::Size(),
                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name_->setColor(kNameColour);
    name_->setAnchorPoint({0, 0});
    name_->setPosition(kNamePlateAt);
    panel->addChild(name_, 1, kNameTag);
    if (CustomerSprite* badge = CustomerSprite::create(kLevelBadge)) {
        badge->setAnchorPoint({0, 0});
        badge->setPosition(kLevelBadgeAt);
        panel->addChild(badge);
    }
    // Made with two digits to match the format in refreshPlayerInfo. It may be null, so that
    // method checks it before writing.
    level_ =
        ViewCreateHelper::getLabelImage("00", ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth,
                                        ViewCreateHelper::kDigitHeight, ViewCreateHelper::kDigitFirstChar);
    if (level_) {
        level_->setAnchorPoint({0, 0});
        level_->setPosition(kLevelBadgeAt + kDigitsOnBadge);
        panel->addChild(level_, 1, kLevelTag);
    }
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    window_panel::addMenu(panel, items, getTouchPriority(), kMenuTag);
    return panel;
}

void PlayerDetailDialog::initWithInfo(const std::string& name) {
    // Stored on both paths: resultComeBack compares with it, so a late answer for an earlier name
    // is dropped even when this name needs no request.
    askedName_ = name;
    mox::Player* onScreen = GameData::getInstance()->getCurShowPlayer();
    if (onScreen && onScreen->name == name) {
        refreshPlayerInfo(onScreen);
        return;
    }
    FriendManager::getInstance()->getFriendDetailAction(name);
}

void PlayerDetailDialog::resultComeBack(engine::Ref* object) {
    auto* reply = dynamic_cast<mox::MoxASObject*>(object);
    // A reply of another type, or one without a target or a name, ends in the return below, and
    // the dialog keeps what it shows.
    mox::MoxASObject* target = reply ? reply->valueForKey("target") : nullptr;
    // Another window's request may be answered meanwhile: only the record of the name asked is shown.
    mox::MoxASObject* name = target ? target->valueForKey("name") : nullptr;
    if (!name || GameConfig::textValue(name) != askedName_)
        return;
    if (mox::Player* player = mox::Player::generateByAmf(target))
        refreshPlayerInfo(player);
}

void PlayerDetailDialog::refreshPlayerInfo(mox::Player* player) {
    if (!player)
        return;
    // Set before reloadData, because the cells read their values from shown_.
    shown_ = player;
    name_->setString(player->showName);
    char level[16];
    // Pads to two digits: level 7 becomes "07", while 123 keeps its three.
    std::snprintf(level, sizeof level, "%02d", player->level);
    if (level_)
        level_->setString(level);
    table_->reloadData();
}

// Gives 0 for a row out of range and for a player without records. A row with a record key is read
// from pRecord; the one without, the fans, goes on to the counts below.
int PlayerDetailDialog::rowValue(const mox::Player& player, int row) {
    if (row < 0 || row >= kRows)
        return 0;
    if (const char* record = kRowsShown[row].record)
        return player.pRecord ? player.pRecord->getOptTimesByMax(record) : 0;
    // The host is recognised by address, not by name, and has the fan count in friendInfo; another
    // player carries it in benZanNum. exists() is asked first, so that getInstance is not called
    // without game data.
    const bool host = GameData::exists() && GameData::getInstance()->getPlayer() == &player;
    if (!host)
        return player.benZanNum;
    return player.friendInfo ? player.friendInfo->infoNum(PlayerFriendInfo::kLikedMe) : 0;
}

engine::Size PlayerDetailDialog::cellSizeForTable(engine::TableView* /*table*/) {
    return kCellSize;
}

unsigned PlayerDetailDialog::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return kRows;
}

// A recycled cell already has its two labels, so they are made just for a new cell and found again
// by tag; the texts are then set in both cases.
engine::TableViewCell* PlayerDetailDialog::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = engine::TableViewCell::create();
        engine::LabelTTF* title = rowLabel("", FONT_ZH_USE, kTitleSize, engine::TextHAlignment::Left);
        title->setAnchorPoint({0, 0});
        title->setPosition(kTitleAt);
        cell->addChild(title, 0, kTitleTag);
        engine::LabelTTF* value = rowLabel("0", FONT_NUM_USE, kValueSize, engine::TextHAlignment::Right);
        // The label is 390 wide and anchored by its right edge at 380, so it spans -10 to 380 and
        // right-aligned numbers end at the same x whatever their length.
        value->setAnchorPoint({1, 0});
        value->setPosition(kValueAt);
        cell->addChild(value, 0, kValueTag);
    }
    const int row = static_cast<int>(idx);
    if (auto* title = dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(kTitleTag)))
        title->setString(row < static_cast<int>(titles_.size()) ? titles_[idx] : std::string());
    // A player without records shows 0, never what the cell held before.
    if (auto* value = dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(kValueTag)))
        value->setString(std::to_string(shown_ ? rowValue(*shown_, row) : 0));
    return cell;
}

std::string PlayerDetailDialog::valueText(int row) const {
    // The sign is checked before the cast, which would turn -1 into a huge unsigned index. A row
    // that has no cell at the moment gives an empty text.
    engine::TableViewCell* cell = row < 0 ? nullptr : table_->cellAtIndex(static_cast<unsigned>(row));
    auto* value = cell ? dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(kValueTag)) : nullptr;
    return value ? value->getString() : std::string();
}

void PlayerDetailDialog::menuCallback(engine::Ref* sender) {
    // Closing may release the last other reference to the dialog, so this one holds it until the
    // method returns.
    engine::RefPtr<PlayerDetailDialog> self(this);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kCloseTag)
        return;
    dialog_frame::tapSound();
    removeFromParentAndCleanup(true);
}

bool PlayerDetailDialog::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // Reached once the base layer has accepted the touch. The table's own answer is ignored: the
    // dialog claims the touch either way, and so goes on to receive the moves it passes along.
    table_->touchBegan(touch, event);
    return true;
}

void PlayerDetailDialog::touchMoved(engine::Touch* touch, engine::Event* event) {
    table_->touchMoved(touch, event);
}

void PlayerDetailDialog::touchEnded(engine::Touch* touch, engine::Event* event) {
    table_->touchEnded(touch, event);
}

void PlayerDetailDialog::touchCancelled(engine::Touch* touch, engine::Event* event) {
    // The table is told that the touch ended, so that a cancelled drag does not stay open in it.
    touchEnded(touch, event);
}
