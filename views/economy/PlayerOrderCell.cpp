/*
 * Draws a shop slot by building every possible piece once and then showing only those its state
 * needs. init creates the pieces as children of content_; refreshView hides all but the background
 * and switches on the order's status and on whether the slot is the host's. A new order through
 * initWithOrder or a matching change notification runs the same redraw, so no piece depends on
 * what was drawn before. The picture is the one piece replaced instead of updated. Presses scale
 * content_, not the cell itself.
 */
#include "views/economy/PlayerOrderCell.h"

#include <string>

#include "engine/core/ActionInterval.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/RoadsideShopConfig.h"
#include "model/SimplePlayerInfo.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "world/LabelText.h"

namespace {

constexpr const char* kChangeNotification = "PLAYER_ORDER_CHANGE";
constexpr const char* kBackgroundImage = "ui/dialog/005023.png";
constexpr const char* kGoldImage = "var/item/1.png";
constexpr const char* kPriceBarImage = "ui/dialog/008008.png";
constexpr const char* kAdvertImage = "ui/dialog/008035.png";
constexpr const char* kBackingImage = "ui/common/labelBG.png";
constexpr const char* kFriendsImage = "ui/home/001048.png";
constexpr const char* kLockImage = "ui/dialog/008038.png";
constexpr const char* kDefaultHead = "ui/util/001020.png";
constexpr float kBackgroundLift = 5;
const engine::Point kIconAt(51, 70);
constexpr float kIconSide = 60;
const engine::Point kCountAt(2, 80);
constexpr float kCountHeight = 18;
const engine::Point kPriceBarAt(0, 0.5f);
constexpr float kPriceHeight = 22;
constexpr float kGoldSide = 22;
constexpr float kGoldRoom = 23;
const engine::Point kAdvertAt(85, 42);
constexpr float kAdvertSide = 40;
const engine::Color3B kStampColour{255, 100, 0};
constexpr float kStampRotation = -28;
constexpr float kStampScale = 0.8f;
const engine::Point kStampAt(6, 55);
constexpr float kBuyerTextSize = 16;
constexpr float kBuyerWidth = 84;
const engine::Point kBuyerAt(6, 50);
constexpr float kTextLift = 10;
constexpr float kFreeScale = 0.8f;
constexpr float kFriendScale = 0.7f;
const engine::Point kFriendsAt(28, -5);
constexpr int kPriceButtonPriority = -301000;
const engine::Point kPriceButtonAt(20, 28);
// The ground and the picture stay under every other piece, though the picture is remade.
constexpr int kBackgroundZ = -2;
constexpr int kIconZ = -1;
constexpr int kLockZ = 10;
constexpr float kLockLabelScale = 0.6f;

CustomerSprite* addSprite(engine::Node* parent, const char* image, const engine::Point& anchor,
                          const engine::Point& at, int z = 0) {
    CustomerSprite* sprite = CustomerSprite::create(image);
    // An image that cannot be made gives an empty sprite, so callers can use the result without a
    // null check.
    if (!sprite)
        sprite = CustomerSprite::create();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Node* addLabel(engine::Node* parent, const std::string& text, const engine::Point& at, int z = 0) {
    engine::Node* label = panel_pieces::labelFnt(text, kPriceHeight);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

}  // namespace

PlayerOrderCell* PlayerOrderCell::create() {
    auto* cell = new PlayerOrderCell();
    // A failed init deletes the cell at once; a good one is handed out autoreleased, so the caller
    // must retain it or add it to a parent.
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

PlayerOrderCell::~PlayerOrderCell() {
    // The observer's lambda holds a bare this, so it has to go with the cell.
    engine::NotificationCenter::getInstance()->removeObserver(this, kChangeNotification);
}

bool PlayerOrderCell::init() {
    setContentSize({kWidth, kHeight});
    content_ = engine::Layer::create();
    content_->setContentSize({kWidth, kHeight});
    content_->ignoreAnchorPointForPosition(false);
    // Anchored and placed at its middle, the content shrinks towards the cell's centre when
    // pressed instead of towards a corner.
    content_->setAnchorPoint({0.5f, 0.5f});
    content_->setPosition(kWidth / 2, kHeight / 2);
    addChild(content_);

    background_ = addSprite(content_, kBackgroundImage, {0.5f, 0.5f}, {}, kBackgroundZ);
    const engine::Size ground = background_->getContentSize();
    // The sprite's size is known only once it exists, so it is placed in a second step. The layout
    // below takes its width from this picture, not from kWidth.
    background_->setPosition(ground.width / 2, ground.height / 2 + kBackgroundLift);
    const float w = ground.width;

    icon_ = addSprite(content_, kGoldImage, {0.5f, 0.5f}, kIconAt, kIconZ);
    ViewCreateHelper::fitTo(icon_, kIconSide, kIconSide);
    count_ = addLabel(content_, "", kCountAt);
    count_->setAnchorPoint({0, 0});
    priceBar_ = addSprite(content_, kPriceBarImage, {0, 0}, kPriceBarAt);
    // Stretches the bar to the background's width; an empty sprite has width 0 and would divide by
    // zero.
    if (priceBar_->getContentSize().width > 0)
        priceBar_->setScaleX(w / priceBar_->getContentSize().width);
    // Centres the price in what the gold icon leaves free: 22 for the icon and 1 for its margin
    // make 23. With a background 106 wide, x is (106 - 23) / 2 + 5 = 46.5.
    const engine::Point priceAt((w - kGoldRoom) / 2 + kBackgroundLift,
                                priceBar_->getContentSize().height / 2 - 7);
    price_ = addLabel(content_, "", priceAt);
    goldIcon_ = addSprite(content_, kGoldImage, {1, 0}, {w - 1, 2});
    ViewCreateHelper::fitTo(goldIcon_, kGoldSide, kGoldSide);
    const std::string sold = getLocalizedString("alreadySell", "已售!");
    // Same place as the price, because only one of the two is shown: this one on other players'
    // sold slots, the price on the host's.
    soldLabel_ = addLabel(content_, sold, priceAt);
    node_fit::toHeight(soldLabel_, kPriceHeight);
    advertMark_ = addSprite(content_, kAdvertImage, {0.5f, 0.5f}, kAdvertAt);
    ViewCreateHelper::fitTo(advertMark_, kAdvertSide, kAdvertSide);

    // The host's version of the sold text: tilted, coloured and laid over the buyer's picture.
    stamp_ = addLabel(content_, sold, kStampAt);
    stamp_->setAnchorPoint({0, 0});
    stamp_->setColor(kStampColour);
    stamp_->setRotation(kStampRotation);
    stamp_->setScale(kStampScale);
    buyerName_ = engine::LabelTTF::create("", FONT_ZH_USE, kBuyerTextSize, {kBuyerWidth, 0},
                                          engine::TextHAlignment::Center);
    buyerName_->setAnchorPoint({0, 1});
    buyerName_->setPosition(kBuyerAt);
    content_->addChild(buyerName_, 1);
    buyerBacking_ = engine::Scale9Sprite::create(kBackingImage);
    // This piece may stay null, so refreshView checks it before use. It has z 0 and the name z 1,
    // which keeps the name readable on top.
    if (buyerBacking_) {
        buyerBacking_->setAnchorPoint({0, 1});
        buyerBacking_->setPosition(kBuyerAt);
        content_->addChild(buyerBacking_);
    }

    text_ = addLabel(content_, getLocalizedString("FREE", "FREE"), {w / 2, ground.height / 2 + kTextLift}, 1);
    friendsIcon_ = addSprite(content_, kFriendsImage, {0, 0}, kFriendsAt);
    priceButton_ = BuyNeedMoneyItem::create(kPriceButtonPriority);
    priceButton_->setPosition(kPriceButtonAt);
    content_->addChild(priceButton_);
    lockCover_ = addSprite(content_, kLockImage, {0.5f, 0}, {w / 2, kBackgroundLift}, kLockZ);
    const engine::Size cover = lockCover_->getContentSize();
    // A child of the cover, not of content_: it appears and disappears with the cover, and
    // refreshView's hiding loop does not touch it.
    lockLabel_ = addLabel(lockCover_, getLocalizedString("UnLock", "UnLock"),
                          {cover.width / 2, cover.height / 2}, kLockZ);
    lockLabel_->setScale(kLockLabelScale);

    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { orderInfoChange(object); }, kChangeNotification, nullptr);
    // No order is set yet, so this leaves just the background visible.
    refreshView();
    return true;
}

// May be called again on the same cell to show another slot; null clears it down to the
// background.
void PlayerOrderCell::initWithOrder(PlayerOrder* order) {
    order_ = order;
    refreshView();
}

bool PlayerOrderCell::isHostSlot(const PlayerOrder* order) {
    // A null order belongs to nobody. An order without an owner's name counts as the host's only
    // while no visit is under way, so the same slot can change sides with the game state.
    if (!order)
        return false;
    return order->isCurPlayerOrder() || (order->ownName.empty() && !GameData::getInstance()->isInVisit());
}

bool PlayerOrderCell::isLockedForHost(const PlayerOrder* order) {
    ItemConfig* item = order ? model::itemRow(order->itemId) : nullptr;
    mox::Player* host = GameData::getInstance()->getPlayer();
    // Locked is also the answer without an order or a host player. The unlock level itself is
    // enough: for an item of level 10, a host at 9 is locked out and one at 10 is not.
    return !item || !host || host->level < item->lockLevel;
}

// Adds and removes children of content_, so it must not run inside refreshView's loop over them.
// The new sprite starts visible and needs no separate show.
void PlayerOrderCell::showPicture(const std::string& image, bool grey) {
    if (icon_)
        icon_->removeFromParent();
    icon_ = addSprite(content_, image.c_str(), {0.5f, 0.5f}, kIconAt, kIconZ);
    ViewCreateHelper::fitTo(icon_, kIconSide, kIconSide);
    icon_->setGray(grey);
}

void PlayerOrderCell::showCount(int count) {
    setLabelText(count_, std::to_string(count) + "x");
    // Fitted again after each new text, because the scale needed depends on the label's current
    // size.
    node_fit::toHeight(count_, kCountHeight);
    count_->setVisible(true);
}

// The number, its bar and the gold icon appear together; refreshView hides them together.
void PlayerOrderCell::showPrice(int gold) {
    setLabelText(price_, std::to_string(gold));
    node_fit::toHeight(price_, kPriceHeight);
    price_->setVisible(true);
    priceBar_->setVisible(true);
    goldIcon_->setVisible(true);
}

// One label serves both the empty slot and the friends slot, so each use sets its own scale as
// well as its text.
void PlayerOrderCell::showText(const std::string& text, float scale) {
    setLabelText(text_, text);
    text_->setScale(scale);
    text_->setVisible(true);
}

// Needs an order, which refreshView has checked by then. An item without a row has no level to
// name and gets the general text.
void PlayerOrderCell::showLock() {
    ItemConfig* item = model::itemRow(order_->itemId);
    setLabelText(lockLabel_,
                 item ? getLocalizedFormat("UNLOCK_LEVEL_DESC1", "Unlock at \n level %d", {item->lockLevel})
                      : getLocalizedString("UnLock", "UnLock"));
    lockCover_->setVisible(true);
}

void PlayerOrderCell::refreshView() {
    // Starts from a blank slot, so each case below only has to show what it needs.
    for (engine::Node* piece : content_->getChildren())
        piece->setVisible(piece == background_);
    // Hiding does not undo the grey that another player's sold slot puts on the lasting background
    // and bar; without this reset it would carry over to the next order.
    background_->setGray(false);
    icon_->setGray(false);
    priceBar_->setGray(false);
    if (!order_)
        return;
    const bool host = isHostSlot(order_.get());
    switch (order_->status) {
        case PlayerOrder::kOnSale:
            showPicture(ItemNameWithNum::itemImage(order_->itemId), false);
            showCount(order_->itemNum);
            showPrice(order_->gold);
            // The advert mark appears only on the host's own listings, the lock only on other
            // players'.
            if (host)
                advertMark_->setVisible(order_->ad > 0);
            else if (isLockedForHost(order_.get()))
                showLock();
            break;
        case PlayerOrder::kSold:
            showCount(order_->itemNum);
            // Both sides get the bar: the host's carries the price, the other side's the sold
            // text.
            priceBar_->setVisible(true);
            if (host) {
                showPrice(order_->gold);
                stamp_->setVisible(true);
                buyerName_->setString(order_->buyShowName);
                buyerName_->setVisible(true);
                if (buyerBacking_) {
                    // The name must be set first: its height follows the text wrapped at 84 wide,
                    // and the backing takes that height.
                    buyerBacking_->setPreferredSize({kBuyerWidth, buyerName_->getContentSize().height});
                    buyerBacking_->setVisible(true);
                }
                mox::Player* me = GameData::getInstance()->getPlayer();
                // The buyer may be unknown or have no image; both give an empty head and so the
                // default picture. me is used for the image only when a buyer was found, which
                // implies a player.
                SimplePlayerInfo* buyer = me ? me->getSimpleFriendInfo(order_->buyName) : nullptr;
                const std::string head = buyer ? me->getHeadImage(buyer->imageId) : std::string();
                showPicture(head.empty() ? kDefaultHead : head, false);
            } else {
                soldLabel_->setVisible(true);
                // Other players see the sold goods in grey; the host sees the buyer's head
                // instead.
                showPicture(ItemNameWithNum::itemImage(order_->itemId), true);
                background_->setGray(true);
                priceBar_->setGray(true);
            }
            break;
        case kBuySlotStatus:
            // Slots to buy, friends slots and empty ones show their pieces to the host alone; for
            // others just the background remains.
            if (host) {
                RoadsideShopConfig* shop = GameConfig::getRow<RoadsideShopConfig>(RoadsideShopConfig::kRowId);
                // Without the shop's config row the button shows 0.
                priceButton_->setNum(shop ? shop->needMoney : 0);
                priceButton_->setVisible(true);
            }
            break;
        case kFriendSlotStatus:
            if (host) {
                mox::Player* me = GameData::getInstance()->getPlayer();
                friendsIcon_->setVisible(true);
                // The friends icon shows even when there is no order info; the text is then empty.
                showText(me && me->orderInfo ? me->orderInfo->extDesc() : std::string(), kFriendScale);
            }
            break;
        case PlayerOrder::kEmpty:
            if (host)
                showText(getLocalizedString("Click", "Click"), kFreeScale);
            break;
        // An unknown status draws nothing beyond the background.
        default:
            break;
    }
}

void PlayerOrderCell::orderInfoChange(engine::Ref* object) {
    auto* changed = dynamic_cast<PlayerOrder*>(object);
    // Slots are matched by position, not by pointer, and the redraw reads this cell's own order_,
    // not the posted object. Null, other types and a cell without an order are ignored.
    if (changed && order_ && changed->position == order_->position)
        refreshView();
}

void PlayerOrderCell::cellSelect() {
    content_->runAction(engine::ScaleTo::create(kPressSeconds, kPressedScale));
}

void PlayerOrderCell::cellUnselect() {
    // The shrink may still be running on a short press; left alone, it would go on scaling the
    // content down after the reset to 1.
    content_->stopAllActions();
    content_->setScale(1);
}

// More than a query: it can arm the button or end its armed state, so call it once for each tap.
// With the setting on, the first tap arms and returns false, and a second one while armed returns
// true. The purchase itself is left to the caller.
bool PlayerOrderCell::isClickInAddCapacity() {
    MenuItemSingleImage* button = priceButton_->getAddBtn();
    if (!button->needSecondConfirm())
        return true;
    if (button->isInsecondConfirm()) {
        button->showSecondConfirmAniFinish();
        return true;
    }
    button->activate();  // arms it: the pulse and the "tap again" tip
    return false;
}
