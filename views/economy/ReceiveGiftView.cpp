/*
 * Builds a gift-card window that moves forward through three views held in one layer: a received
 * card, the total held, and the bonus exchange. Each builder sets mode_, clears the previous
 * children and fills view_ again, and both the menu callback and the touch handlers branch on
 * mode_. A sender's name that is not known yet is polled for by update until it arrives. In the
 * exchange view a press is remembered in pressed_ as an index into cards_, and a lift on the same
 * card asks PlayerManager for the exchange. Bonus rows count from 1, while cards_ and the column
 * tables count from 0.
 */
#include "views/economy/ReceiveGiftView.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "model/CardBonusConfig.h"
#include "model/GameConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/FriendManager.h"
#include "world/WindowPanel.h"

namespace {

const engine::Color3B kTextColour{140, 60, 60};

// The card view.
const engine::Size kCardSize(344, 480);
constexpr const char* kCardPicture = "ui/dialog/009060.png";
const engine::Point kCardPictureAt(0, 96);
constexpr float kCardTextAngle = -15;
constexpr float kCardTextSize = 16;
const engine::Point kGreetingAt(35, 359);
const engine::Size kGreetingBox(164, 80);
const engine::Point kRegardsAt(45, 342);
const engine::Point kSenderAt(50, 324);
constexpr const char* kHeadFrame = "ui/util/001020.png";
const engine::Point kHeadFrameAt(96, 243);
const engine::Point kCollectAt(70, 0);

// The total view.
const engine::Size kTotalSize(338, 530);
constexpr const char* kPanelImage = "ui/dialog/005026.png";
constexpr const char* kTotalPicture = "ui/dialog/009065.png";
const engine::Point kTotalPictureAt(7, 1);
constexpr float kTotalTextSize = 16;
const engine::Point kTotalTitleAt(0, 106);
const engine::Point kTotalAt(0, 73);
const engine::Point kTotalCloseAt(266, 458);

// The exchange view.
const engine::Size kExchangeSize(807, 560);
const engine::Size kExchangeFrame(776, 530);
const engine::Point kExchangeCloseAt(743, 496);
constexpr unsigned char kShadeAlpha = 127;
constexpr const char* kDivider = "ui/dialog/007002.png";
// The frame is 776 wide, so the dividers stand at its quarters: 776 / 4 = 194, then 388 and 582.
constexpr float kDividerX[] = {194, 388, 582};
constexpr float kDividerY = 280;
const engine::Size kDividerSize(480, 1);
// Each 142-wide column must stay between two dividers; the second runs from 222 to 364, inside 194
// to 388.
constexpr float kColumnX[] = {31, 222, 414, 606};
constexpr float kColumnY = 28;
const engine::Size kColumnSize(142, 477);
constexpr float kColumnTextHeight = 22;
const engine::Point kSizeNameAt(71, 454);
// This table, kCardPictures and kColumnX are all read at row - 1, so each needs an entry for every
// one of the kBonusRows rows, in the same order.
const char* const kSizeNames[] = {"Small", "Medium", "Large", "Special"};
const char* const kCardPictures[] = {"009070", "009069", "009068", "009071"};
const engine::Point kBonusCardAt(67, 385);
constexpr const char* kCardIcon = "ui/dialog/009072.png";
const engine::Point kCardIconAt(102, 312);
// The price is anchored by its right end, so it grows to the left and keeps a gap of 4 before the
// icon at 102, however many digits it has.
const engine::Point kPriceEnd(98, 312);
constexpr float kPriceSize = 20;
const engine::Point kMayContainAt(71, 290);
constexpr float kOptionSide = 70;
const engine::Point kFirstOptionAt(65, 236);
const engine::Point kFirstOrAt(71, 178);
const engine::Point kSecondOptionAt(65, 135);
// Also a right end. The second option, 70 wide and centred at (65, 135), has its lower left corner
// at (30, 100), so the count ends just inside that corner.
const engine::Point kSecondCountEnd(32, 100);
constexpr float kCountSize = 16;
const engine::Point kSecondOrAt(71, 78);
constexpr const char* kSurprisePicture = "ui/dialog/009073.png";
const engine::Point kSurpriseAt(70, 34.5f);
const engine::Size kSurpriseSize(38, 69);
// A pressed card shrinks, and comes back when the finger lifts.
constexpr float kPressedScale = 0.8f;
constexpr float kPressTime = 0.2f;
constexpr float kReleaseTime = 0.1f;
// Marks the scaling action so that scaleCard can stop the running one by tag without touching
// other actions of the card.
constexpr int kPressActionTag = 0x91f7;

// A text of the card's colour by its anchor at the point; in a box (its text centred) when one is given.
engine::LabelTTF* addText(engine::Node* parent, const std::string& text, float size, const engine::Point& at,
                          const engine::Point& anchor, int tag = -1, const engine::Size& box = {}) {
    engine::LabelTTF* label =
        box.width > 0 ? engine::LabelTTF::create(text, FONT_ZH_USE, size, box, engine::TextHAlignment::Center)
                      : engine::LabelTTF::create(text, FONT_ZH_USE, size);
    label->setColor(kTextColour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// A bitmap-font text centred at the point, that high.
void addFntText(engine::Node* parent, const std::string& text, const engine::Point& at) {
    engine::Node* label = panel_pieces::labelFnt(text, kColumnTextHeight);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    node_fit::toHeight(label, kColumnTextHeight);
    parent->addChild(label, 1);
}

// A picture of the parent, by its anchor at the point; null when it cannot be read.
CustomerSprite* addPicture(engine::Node* parent, const std::string& image, const engine::Point& at,
                           const engine::Point& anchor, int tag = -1) {
    CustomerSprite* picture = CustomerSprite::create(image);
    if (!picture)
        return nullptr;
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    parent->addChild(picture, 1, tag);
    return picture;
}

// The zero defaults stand for a missing entry, which the option slots treat as nothing to draw.
struct Entry {
    int id = 0;
    int count = 0;
};

// The entry of an item-list text, by its place; id 0 when it is missing.
Entry entryOf(const std::string& items, std::size_t index) {
    // Entries are parted by semicolons and their fields by colons: from "12:3;45:1", index 1 gives
    // id 45 and count 1. An empty text, an index past the end or an entry without a colon gives
    // the zero entry, and atoi turns a field that is no number into 0.
    const std::vector<std::string> entries = velquorn_split(items, ";");
    if (index >= entries.size())
        return {};
    const std::vector<std::string> fields = velquorn_split(entries[index], ":");
    if (fields.size() < 2)
        return {};
    return {std::atoi(fields[0].c_str()), std::atoi(fields[1].c_str())};
}

// An option of a bonus: its picture at 70 x 70 centred at the point; none for an id of 0 or below.
void addOption(engine::Node* column, const Entry& entry, const engine::Point& at, int tag) {
    if (entry.id <= 0)
        return;
    if (CustomerSprite* picture =
            addPicture(column, ItemNameWithNum::rewardImage(entry.id), at, {0.5f, 0.5f}, tag))
        ViewCreateHelper::fitTo(picture, kOptionSide, kOptionSide);
}

// The bounds of a card in its column at its resting scale, whatever its press does to it.
engine::Rect restingBounds(const engine::Node* card) {
    // The content size does not change with the scale, so the tap area stays put while the card
    // shrinks under the finger. A 100 x 120 card anchored at its middle on (67, 385) covers x 17
    // to 117 and y 325 to 445.
    const engine::Size size = card->getContentSize();
    const engine::Point anchor = card->getAnchorPoint();
    const engine::Point corner =
        card->getPosition() - engine::Point(anchor.x * size.width, anchor.y * size.height);
    return {corner.x, corner.y, size.width, size.height};
}

void scaleCard(engine::Node* card, float scale, float seconds) {
    // A quick tap lifts before the 0.2 second shrink is over. Without this stop the shrink and the
    // growth would run together and both set the scale.
    card->stopActionByTag(kPressActionTag);
    engine::Action* action = engine::ScaleTo::create(seconds, scale);
    action->setTag(kPressActionTag);
    card->runAction(action);
}

// The format must take exactly one int. With 5, "%02dx" gives "05x" and "%2dx" gives " 5x", padded
// with a space; the buffer bounds the length, and the text is copied into the returned string.
std::string twoDigits(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

ReceiveGiftView::ReceiveGiftView() = default;
ReceiveGiftView::~ReceiveGiftView() = default;

bool ReceiveGiftView::init() {
    if (!CustomerLayer::init())
        return false;
    // The card view comes first only while the player has thanks cards to collect; with none, or
    // with no player, the window opens on the total.
    mox::Player* host = model::hostPlayer();
    if (host && host->thanksCard > 0)
        initReceiveView();
    else
        showTotalView();
    return true;
}

// The labels and view_ are plain pointers to children, so they must be nulled once the children
// are gone. Stopping the update and emptying waitingFor_ ends the wait for a name whose label no
// longer exists, and pressed_ is reset because its index means nothing after cards_ is emptied.
void ReceiveGiftView::clearView() {
    removeAllChildren();
    unscheduleUpdate();
    view_ = nullptr;
    sender_ = nullptr;
    total_ = nullptr;
    waitingFor_.clear();
    pressed_ = -1;
    cards_.clear();
}

// Clearing comes before the new content layer is made, as it removes all children of the window,
// not just the old view_.
engine::Layer* ReceiveGiftView::newView(const engine::Size& size) {
    clearView();
    view_ = dialog_frame::centredContent(this, size);
    return view_;
}

// view_ must already be set, since the menu becomes part of it and so goes away with the next
// clearView.
void ReceiveGiftView::addMenu(const std::vector<engine::MenuItem*>& items) {
    window_panel::addMenu(view_, items, getTouchPriority(), kMenuTag);
}

void ReceiveGiftView::initReceiveView() {
    mode_ = kCardMode;
    newView(kCardSize);
    addPicture(view_, kCardPicture, kCardPictureAt, {0, 0});
    // The texts are written across the card.
    engine::LabelTTF* greeting = addText(view_, getLocalizedString("rewardGiftDesc", "rewardGiftDesc"),
                                         kCardTextSize, kGreetingAt, {0, 0}, -1, kGreetingBox);
    engine::LabelTTF* regards =
        addText(view_, getLocalizedString("Regards", "Regards!"), kCardTextSize, kRegardsAt, {0, 0});
    // The placeholder stays on the card until update replaces it, which may be at once, some
    // frames later or not at all.
    engine::LabelTTF* sender = addText(view_, kNoSender, kCardTextSize, kSenderAt, {0, 0});
    for (engine::Node* text : {static_cast<engine::Node*>(greeting), static_cast<engine::Node*>(regards),
                               static_cast<engine::Node*>(sender)})
        text->setRotation(kCardTextAngle);
    sender_ = sender;
    addPicture(view_, kHeadFrame, kHeadFrameAt, {0, 0});

    mox::Player* host = model::hostPlayer();
    const std::string name = host ? host->firstHelpName : std::string();
    if (!name.empty()) {
        // waitingFor_ has to be set before update runs, because update looks up that name and
        // returns early when it is empty.
        waitingFor_ = name;
        // A summary already at hand is shown at once by a direct call. Otherwise the name is
        // queued with FriendManager and update checks for the answer on each frame.
        if (host->getSimpleFriendInfo(name)) {
            update(0);
        } else {
            FriendManager::getInstance()->addNeedSimpleInfo(name);
            scheduleUpdate();
        }
    }
    std::vector<engine::MenuItem*> items;
    window_panel::addButton(
        items, getLocalizedString("COLLECT_ALL", "COLLECT ALL"), dialog_frame::kLabelButtonImage,
        engine::menuSelector(this, &ReceiveGiftView::menuCallback), kCollectAt, kButtonTag);
    addMenu(items);
}

// Returns without changes while the summary is missing, so the scheduled calls go on. Once it is
// there, the name is written a single time, and the emptied waitingFor_ and the unscheduling end
// the polling.
void ReceiveGiftView::update(float /*dt*/) {
    mox::Player* host = model::hostPlayer();
    SimplePlayerInfo* info = host && !waitingFor_.empty() ? host->getSimpleFriendInfo(waitingFor_) : nullptr;
    if (!info || !sender_)
        return;
    static_cast<engine::LabelTTF*>(sender_)->setString(info->showName);
    waitingFor_.clear();
    unscheduleUpdate();
}

void ReceiveGiftView::showTotalView() {
    mode_ = kTotalMode;
    newView(kTotalSize);
    panel_pieces::addStretched(view_, kPanelImage, {{0, 0}, kTotalSize});
    addPicture(view_, kTotalPicture, kTotalPictureAt, {0, 0});
    // As wide as the whole view, so the title and the count, both placed at x 0, come out centred.
    const engine::Size line(kTotalSize.width, 0);
    addText(view_, getLocalizedString("total_gift_cards", "Total Gift Cards"), kTotalTextSize, kTotalTitleAt,
            {0, 0}, -1, line);
    mox::Player* host = model::hostPlayer();
    SystemConfig* settings = GameData::getSystemConfig();
    char text[32];
    // Both numbers are padded to two places: 3 cards with a limit of 20 read " 3/20". A missing
    // player or configuration counts as 0.
    std::snprintf(text, sizeof text, "%2d/%2d", host ? host->getItems(CardBonusConfig::kGiftCard) : 0,
                  settings ? settings->lipinkaMaxLimit : 0);
    total_ = addText(view_, text, kTotalTextSize, kTotalAt, {0, 0}, -1, line);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage,
                                 engine::menuSelector(this, &ReceiveGiftView::menuCallback), kTotalCloseAt,
                                 kButtonTag);
    addMenu(items);
}

void ReceiveGiftView::showChangeView() {
    mode_ = kExchangeMode;
    // The shade is a child of the window as well, so the clearing has to come before it is added.
    // Calling newView after that would remove the shade again, which is why its two steps stand
    // here separately.
    clearView();
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, kShadeAlpha}), -1);
    view_ = dialog_frame::centredContent(this, kExchangeSize);
    panel_pieces::addStretched(view_, kPanelImage, {{0, 0}, kExchangeFrame});
    for (float x : kDividerX) {
        if (CustomerSprite* divider = addPicture(view_, kDivider, {x, kDividerY}, {0.5f, 0.5f})) {
            // The picture is sized lying down, 480 by 1, and then turned a quarter about its
            // middle. Centred at y 280 it reaches from 40 to 520, within the frame's height of
            // 530.
            ViewCreateHelper::fitTo(divider, kDividerSize.width, kDividerSize.height);
            divider->setRotation(-90);
        }
    }
    for (int row = 1; row <= kBonusRows; ++row)
        addColumn(row);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage,
                                 engine::menuSelector(this, &ReceiveGiftView::menuCallback), kExchangeCloseAt,
                                 kButtonTag);
    addMenu(items);
}

// Expects a row from 1 to kBonusRows and view_ already built. Rows must be added in ascending
// order, because each call appends one card to cards_ and the position there is later taken for
// the row.
void ReceiveGiftView::addColumn(int row) {
    const auto index = static_cast<std::size_t>(row - 1);
    engine::Layer* column = engine::Layer::create();
    column->setContentSize(kColumnSize);
    column->setPosition(kColumnX[index], kColumnY);
    // The row is the column's tag, by which getColumn finds it; the menu's tag of 300 lies well
    // outside the rows.
    view_->addChild(column, 1, row);
    addFntText(column, getLocalizedString(kSizeNames[index], kSizeNames[index]), kSizeNameAt);
    const std::string picture = std::string("ui/dialog/") + kCardPictures[index] + ".png";
    engine::Node* card = addPicture(column, picture, kBonusCardAt, {0.5f, 0.5f});
    if (!card) {
        // A card that did not load still takes its taps.
        card = engine::Node::create();
        card->setAnchorPoint({0.5f, 0.5f});
        card->setPosition(kBonusCardAt);
        column->addChild(card, 1);
    }
    // One node is stored per row even when the picture failed to load, so that index + 1 still
    // names the right row for the cards after it.
    cards_.emplace_back(card);
    addPicture(column, kCardIcon, kCardIconAt, {0, 0});
    // A row without configuration is still drawn: its price reads "00x", and its empty item text
    // leaves both option slots blank.
    auto* bonus = GameConfig::getRow<CardBonusConfig>(row);
    addText(column, twoDigits("%02dx", bonus ? bonus->needCard : 0), kPriceSize, kPriceEnd, {1, 0},
            kPriceTag);
    addFntText(column, getLocalizedString("May_Contain", "May Contain"), kMayContainAt);
    const std::string items = bonus ? bonus->items : std::string();
    addOption(column, entryOf(items, 0), kFirstOptionAt, kFirstOptionTag);
    addFntText(column, getLocalizedString("or", "or"), kFirstOrAt);
    const Entry second = entryOf(items, 1);
    addOption(column, second, kSecondOptionAt, kSecondOptionTag);
    // The count follows the same test as the picture, so no number is left beside an empty slot.
    if (second.id > 0)
        addText(column, twoDigits("%2dx", second.count), kCountSize, kSecondCountEnd, {1, 0},
                kSecondCountTag);
    addFntText(column, getLocalizedString("or", "or"), kSecondOrAt);
    if (CustomerSprite* surprise = addPicture(column, kSurprisePicture, kSurpriseAt, {0.5f, 0.5f}))
        ViewCreateHelper::fitTo(surprise, kSurpriseSize.width, kSurpriseSize.height);
}

engine::Node* ReceiveGiftView::getColumn(int row) const {
    return mode_ == kExchangeMode && view_ ? view_->getChildByTag(row) : nullptr;
}

engine::Node* ReceiveGiftView::getCard(int row) const {
    const auto index = static_cast<std::size_t>(row - 1);
    // Row 0 would wrap to a huge unsigned index; both tests run before cards_ is read, so a row
    // out of range gives null.
    return row >= 1 && index < cards_.size() ? cards_[index].get() : nullptr;
}

void ReceiveGiftView::menuCallback(engine::Ref* /*sender*/) {
    // Every view change removes the menu, and the close the window, inside the menu's own call.
    engine::RefPtr<ReceiveGiftView> self(this);
    switch (mode_) {
        case kCardMode:
            // The total view follows whatever the result is; only the sound depends on it. The
            // action runs first so that any change it has already made to the player's cards shows
            // in the count.
            if (PlayerManager::getInstance()->getDailyLiPingCardAction() == PlayerManager::kDone)
                AudioManager::getInstance()->addSoundToList(kCollectSound);
            else
                dialog_frame::tapSound();
            showTotalView();
            break;
        case kTotalMode:
            dialog_frame::tapSound();
            showChangeView();
            break;
        default:
            dialog_frame::tapSound();
            removeFromParent();
            break;
    }
}

int ReceiveGiftView::cardAt(const engine::Point& location) const {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const engine::Node* card = cards_[i].get();
        const engine::Node* column = card->getParent();
        // A card's position is in its column's coordinates, so the touch is converted into that
        // space before it is compared. The first card that holds the point wins.
        if (column && restingBounds(card).containsPoint(column->convertToNodeSpace(location)))
            return static_cast<int>(i);
    }
    return -1;
}

bool ReceiveGiftView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // Outside the exchange view nothing is pressed, yet the touch is still accepted, as the total
    // view reacts when it ends.
    pressed_ = mode_ == kExchangeMode ? cardAt(touch->getLocation()) : -1;
    if (pressed_ >= 0)
        scaleCard(cards_[static_cast<std::size_t>(pressed_)].get(), kPressedScale, kPressTime);
    return true;
}

// Restores the card's size wherever the finger lifts, then reports whether that was within its
// resting bounds. Movement in between is not tracked, so leaving the card and coming back still
// counts as a hit.
bool ReceiveGiftView::releaseCard(engine::Touch* touch) {
    const int pressed = pressed_;
    // Forgotten before anything else, so that one press cannot be released twice.
    pressed_ = -1;
    if (pressed < 0 || static_cast<std::size_t>(pressed) >= cards_.size())
        return false;
    engine::Node* card = cards_[static_cast<std::size_t>(pressed)].get();
    scaleCard(card, 1.0f, kReleaseTime);
    const engine::Node* column = card->getParent();
    return column && restingBounds(card).containsPoint(column->convertToNodeSpace(touch->getLocation()));
}

void ReceiveGiftView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Any touch in the total view, wherever it ends, leads on to the bonuses.
    if (mode_ == kTotalMode) {
        showChangeView();
        return;
    }
    // Taken before releaseCard, which resets pressed_ to -1. The third card has index 2 and so
    // gives row 3; with nothing pressed the row is 0, but releaseCard returns false and it is not
    // used.
    const int row = pressed_ + 1;
    if (releaseCard(touch)) {
        dialog_frame::tapSound();
        PlayerManager::getInstance()->changeRewardByLPC(row);
    }
}

void ReceiveGiftView::touchCancelled(engine::Touch* touch, engine::Event* /*event*/) {
    if (mode_ == kTotalMode) {
        showChangeView();
        return;
    }
    // The result is dropped on purpose: the card grows back, but no exchange is asked for.
    releaseCard(touch);
}
