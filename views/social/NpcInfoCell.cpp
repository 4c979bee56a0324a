/*
 * Draws one row of the list and switches it between its kinds without rebuilding it. init makes
 * the information layer, the add-slot layer and the free label once; each initWith method then
 * sets row_, npc_ and position_ together and shows one of the three through showOnly. Inside the
 * information layer, npc_ decides: set means a hired adventurer, null a tavern entry. update reads
 * the model again every frame while that layer shows. The click tests check visibility first, so a
 * hidden layer never answers a touch.
 */
#include "views/social/NpcInfoCell.h"

#include <string>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/EmployHouseConfig.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerExploreNPC.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ExploreWindowPieces.h"
#include "world/ShowCreateTime.h"

namespace {

const engine::Rect kBackground(0, 13, 340, 108);
const engine::Size kHeadSize(78, 74);
const engine::Point kHeadCentre(53, 70);
const engine::Point kStatusAt(53, 22);
constexpr float kStatusHeight = 26;
constexpr float kCaptionX = 100;
// One y for each text line, in the order of kCellLines and values_; the three must keep the same
// length and order.
constexpr float kLineY[] = {81, 61, 41};
using explore_pieces::kTextSize;
constexpr float kValueGap = 4;
const engine::Point kBadgeAt(14, 107);
constexpr float kBadgeSide = 30;
constexpr const char* kBadgeImage = "ui/dialog/005086a.png";
constexpr float kCountdownScale = 0.9f;
constexpr const char* kButtonImage = "ui/dialog/003016.png";
const engine::Size kButtonSize(106, 38);
// At its full 106 by 38 the button spans x 233 to 339, just inside the cell's 340, and y 0 to 38,
// so it hangs over the panel's lower edge at 13.
const engine::Point kButtonCentre(286, 19);
constexpr float kButtonLabelHeight = 22;
const engine::Point kAddTextAt(90, 67);
const engine::Point kFreeAt(170, 54);
constexpr float kFreeHeight = 26;
using explore_pieces::kText;

// The name, job and specialty lines of the adventurer's description.
constexpr int kCellLines[] = {explore_pieces::kNameLine, explore_pieces::kJobLine,
                              explore_pieces::kSpecialtyLine};

// Every ancestor up to the cell is shown.
bool shownIn(const engine::Node* node, const engine::Node* cell) {
    // Hiding a layer leaves the visible flag of its children set, so a button's own flag is not
    // enough and the walk has to go up through its parents. The cell itself is not asked.
    for (const engine::Node* n = node; n && n != cell; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    // A null node counts as hidden, which covers a button whose picture could not be made.
    return node != nullptr;
}

}  // namespace

NpcInfoCell::NpcInfoCell() = default;
NpcInfoCell::~NpcInfoCell() = default;

// The cell comes back autoreleased: a caller that keeps it must retain it or add it to a parent.
NpcInfoCell* NpcInfoCell::create() {
    auto* cell = new NpcInfoCell();
    cell->init();
    cell->autorelease();
    return cell;
}

// The two layers and the free label must all exist before showOnly, which uses them without null
// checks.
bool NpcInfoCell::init() {
    setContentSize({kWidth, kHeight});
    panel_pieces::addStretched(this, dialog_frame::kInnerImage, kBackground);
    buildInfo();
    buildAdd();
    free_ = engine::LabelTTF::create(getLocalizedString("inFree", "空闲"), FONT_ZH_USE, kFreeHeight);
    free_->setColor(kText);
    free_->setPosition(kFreeAt);
    node_fit::toHeight(free_, kFreeHeight);
    addChild(free_, 1);
    // Null matches none of the three, so a new cell shows only its panel until an initWith method
    // is called.
    showOnly(nullptr);
    scheduleUpdate();
    return true;
}

void NpcInfoCell::buildInfo() {
    info_ = engine::Layer::create();
    info_->setContentSize({kWidth, kHeight});
    addChild(info_, 1);
    // An empty node marks the head's centre, so setHead can swap pictures without placing them
    // again.
    headSlot_ = engine::Node::create();
    headSlot_->setPosition(kHeadCentre);
    info_->addChild(headSlot_, 1);
    status_ = explore_pieces::textLabel(info_, "", kStatusAt, explore_pieces::kTextSize, {0.5f, 0.5f});
    for (int line = 0; line < 3; ++line) {
        engine::LabelTTF* caption = explore_pieces::textLabel(
            info_,
            getLocalizedString(explore_pieces::kAdventurerLines[kCellLines[line]].key,
                               explore_pieces::kAdventurerLines[kCellLines[line]].fallback),
            {kCaptionX, kLineY[line]});
        // The value starts behind its caption, whose width changes with the language: a caption 40
        // wide puts it at 100 + 40 + 4 = 144.
        values_[line] = explore_pieces::textLabel(
            info_, "", {kCaptionX + caption->getContentSize().width + kValueGap, kLineY[line]});
    }
    if (CustomerSprite* badge = CustomerSprite::create(kBadgeImage)) {
        ViewCreateHelper::fitTo(badge, kBadgeSide, kBadgeSide);
        badge->setPosition(kBadgeAt);
        info_->addChild(badge, 2);
        badge_ = badge;
    }
    countdown_ = ShowCreateTime::create(kCountdownPriority);
    countdown_->setScale(kCountdownScale);
    countdown_->setPosition(0, 0);
    info_->addChild(countdown_, 3);
    button_ = CustomerSprite::create(kButtonImage);
    // Without its picture the button is left out but the label stays; isClickInImage then answers
    // false.
    if (button_) {
        ViewCreateHelper::fitTo(button_, kButtonSize.width, kButtonSize.height);
        button_->setPosition(kButtonCentre);
        info_->addChild(button_, 1);
    }
    buttonLabel_ = engine::LabelTTF::create("", FONT_ZH_USE, kButtonLabelHeight);
    buttonLabel_->setPosition(kButtonCentre);
    info_->addChild(buttonLabel_, 2);
}

// The price starts at 0 here and is set by initWithAddCapacity, each time the cell becomes this
// entry.
void NpcInfoCell::buildAdd() {
    add_ = engine::Layer::create();
    add_->setContentSize({kWidth, kHeight});
    addChild(add_, 1);
    addButton_ = BuyNeedMoneyItem::create(kAddSlotPriority);
    addButton_->initWithItem(0, nullptr, {});
    addButton_->setPosition(kCaptionX / 4, kBackground.getMidY() - BuyNeedMoneyItem::kHeight / 2);
    add_->addChild(addButton_, 1);
    explore_pieces::textLabel(add_, getLocalizedString("exploreCapacity", "扩充容量"), kAddTextAt);
}

void NpcInfoCell::showOnly(engine::Node* shown) {
    info_->setVisible(shown == info_);
    add_->setVisible(shown == add_);
    free_->setVisible(shown == free_);
}

// Replaces the head. head_ becomes null when no picture can be made, so its users have to check
// it.
void NpcInfoCell::setHead(const std::string& picture) {
    if (head_)
        head_->removeFromParent();
    head_ = CustomerSprite::create(picture);
    if (!head_)
        return;
    ViewCreateHelper::fitTo(head_, kHeadSize.width, kHeadSize.height);
    headSlot_->addChild(head_);
}

void NpcInfoCell::showButton(const char* key, const char* fallback, bool grey) {
    buttonLabel_->setString(getLocalizedString(key, fallback));
    // The scale fitted to the previous text is dropped first, so that the new text is fitted from
    // its natural size. This matters because tavern entries pass here every frame.
    buttonLabel_->setScale(1);
    node_fit::toHeight(buttonLabel_, kButtonLabelHeight);
    if (button_)
        button_->setGray(grey);
}

// Clearing npc_ is what makes the cell a tavern entry. The countdown is detached too, so that a
// reused cell does not keep the adventurer it showed before.
void NpcInfoCell::initWithConfig(NpcConfig* row, int position) {
    row_ = row;
    npc_ = nullptr;
    position_ = position;
    countdown_->initWithNpcExplore(nullptr);
    refreshCellInfo();
}

void NpcInfoCell::initWithObject(PlayerExploreNPC* npc) {
    npc_ = npc;
    row_ = npc ? npc->getConfig() : nullptr;
    position_ = -1;
    countdown_->initWithNpcExplore(npc);
    refreshCellInfo();
    // refreshCellInfo leaves the status blank and the bubble hidden; this call fills them at once
    // instead of on the next frame.
    update(0);
}

// With the information layer hidden, update returns at once and leaves the label alone.
void NpcInfoCell::initWithFreeInfo() {
    row_ = nullptr;
    npc_ = nullptr;
    position_ = -1;
    countdown_->initWithNpcExplore(nullptr);
    showOnly(free_);
}

void NpcInfoCell::initWithAddCapacity() {
    row_ = nullptr;
    npc_ = nullptr;
    position_ = -1;
    countdown_->initWithNpcExplore(nullptr);
    auto* tavern = GameConfig::getRow<EmployHouseConfig>(EmployHouseConfig::kRowId);
    // The price is read from the tavern's table row and is 0 when there is no such row.
    addButton_->setNum(tavern ? tavern->getAddNpcNeedMoney() : 0);
    // The setting is read each time the entry is shown, so a change takes effect without making a
    // new cell.
    addButton_->getAddBtn()->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
    showOnly(add_);
}

// Clears bubble, status and badge before the kinds part, so nothing of the row's previous content
// stays. A hired adventurer gets the dismiss button and its badge here; its status and bubble are
// left to update.
void NpcInfoCell::refreshCellInfo() {
    showOnly(info_);
    NpcConfig* row = row_.get();
    values_[0]->setString(row ? row->getName() : "");
    values_[1]->setString(row ? row->getJobDesc() : "");
    values_[2]->setString(row ? row->getDesc() : "");
    setHead(row ? row->getHeadImage() : "");
    countdown_->setVisible(false);
    status_->setString("");
    if (badge_)
        badge_->setVisible(false);
    if (npc_) {
        if (badge_)
            badge_->setVisible(npc_->isMainHelper > 0);
        showButton("fire", "解雇", false);
        return;
    }
    followTavernEntry();
}

// Asks by hire-list position, not by kind, so two entries of the same kind are judged separately.
// With no player the entry counts as not hired.
void NpcInfoCell::followTavernEntry() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (host && host->isAlreadyEmploy(position_)) {
        showButton("alreadyexplore", "已雇佣", true);
    } else {
        showButton("exploreLabel", "雇佣", false);
    }
}

void NpcInfoCell::update(float /*dt*/) {
    if (!info_->isVisible())
        return;
    if (!npc_) {
        if (!row_)
            return;
        // Undoes what a hired adventurer may have left on a reused cell. The button is checked
        // again each frame, so it turns grey soon after a hire without the window refreshing the
        // row.
        countdown_->setVisible(false);
        status_->setVisible(false);
        if (head_)
            head_->setGray(false);
        followTavernEntry();
        return;
    }
    const int rest = npc_->retainCoolTime();
    // Below 1 the adventurer is rested: the head has its colours and the status reads idle for
    // exporeId 0, exploring for 5. With 90 left the head is grey and the bubble, with time and
    // price, stands in place of the status.
    if (rest < 1) {
        countdown_->setVisible(false);
        if (head_)
            head_->setGray(false);
        status_->setVisible(true);
        status_->setString(npc_->exporeId < 1 ? getLocalizedString("infree1", "空闲")
                                              : getLocalizedString("inExploreing", "探索中"));
        status_->setScale(1);
        node_fit::toHeight(status_, kStatusHeight);
    } else {
        countdown_->setVisible(true);
        countdown_->setCurShowMoney(npc_->speedCoolTimeNeedMoney());
        countdown_->setCurShowTime(stringFromTimeR(rest, false));
        status_->setVisible(false);
        if (head_)
            head_->setGray(true);
    }
    // Read every frame, so the badge follows a change of main helper while the row is on screen.
    if (badge_)
        badge_->setVisible(npc_->isMainHelper > 0);
}

// Tests only visibility and position. The grey state is not looked at, so a caller has to find out
// itself whether a tavern entry is already hired.
bool NpcInfoCell::isClickInImage(const engine::Point& screen) const {
    return shownIn(button_, this) && explore_pieces::hits(button_, screen);
}

// The visibility test must come first: asking the bubble can arm its button, which must not happen
// while it is hidden.
bool NpcInfoCell::isClickInImage1(const engine::Point& screen) {
    return shownIn(countdown_, this) && countdown_->isClickInBtn(screen);
}

// A one-tap button is only reported as hit and not activated, so acting on the answer is left to
// the caller.
bool NpcInfoCell::isClickInAddCapacity(const engine::Point& screen) {
    MenuItemSingleImage* button = addButton_->getAddBtn();
    if (!shownIn(button, this) || !explore_pieces::hits(button, screen))
        return false;
    if (!button->needSecondConfirm())
        return true;
    // The state has to be read before activate, which changes it. The first tap finds the button
    // unarmed, arms it and returns false; the second finds it armed and returns true.
    const bool armed = button->isInsecondConfirm();
    button->activate();
    return armed;
}
