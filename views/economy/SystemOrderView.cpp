/*
 * Builds a board window with up to nine order cards beside the details of the chosen order, and
 * turns taps and buttons into calls on PlayerManager. The host player's order list is the source:
 * refreshOrderList fills the cards from it and ends in itemSelect, which holds the chosen order in
 * selected_ and fills its need rows, rewards and customer. From then on update decides on each
 * frame whether the detail group or the cool-down group shows, reading selected_ alone. The
 * widgets must all exist before the first refresh, because a selection runs update at once.
 */
#include "views/economy/SystemOrderView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/IntegerConversions.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "model/ConsumeHelper.h"
#include "model/ModelHelpers.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemOrder.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/OrderItemView.h"
#include "views/economy/PanelPieces.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(655, 522);
const engine::Rect kFrame(0, 0, 630, 490);
const engine::Point kTitleAt(20, 466);
// The right-hand column starts at x 388 and is 222 wide, and the name, panels and cool-down texts
// share it. The customer name is centred at 388 + 222 / 2 = 499. The reward line at y 266 falls in
// the gap between the need panel, whose top is 78 + 178 = 256, and this panel's bottom at 297.
const engine::Rect kCustomerPanel(388, 297, 222, 112);
const engine::Rect kNeedPanel(388, 78, 222, 178);
const engine::Point kBackdropAt(19, 22);
// The detail group.
const engine::Point kNameAt(499, 429);
constexpr float kNameHeight = 30;
constexpr float kRewardIcon = 26;
constexpr float kCountGap = 2;
const engine::Point kCardRewardAt(433, 266);
const engine::Point kExpRewardAt(505, 266);
const engine::Point kGoldRewardAt(578, 266);
const engine::Point kPictureAt(396, 298);
constexpr float kTimeLimitInset = 10;
constexpr float kTimeLimitScale = 0.8f;
constexpr float kTimeLimitMaxWidth = 180;
constexpr const char* kDefaultPicture = "var/npc/1.png";
// The cards and need rows.
constexpr float kCardX[] = {46, 155, 263};
// The cards run left to right, then down: card i takes column i % 3 and row i / 3. Card 5
// therefore stands at x 263, y 184.
constexpr float kCardY[] = {303, 184, 64};
const engine::Size kRowSize(65, 72);
constexpr float kRowX[] = {403, 470, 540};
constexpr float kRowY[] = {168, 88};
constexpr float kRowFontSize = 14;
const engine::Point kRowCountAt(0, 2);
const engine::Point kRowPictureAt(27, 47);
constexpr float kRowPictureSide = 54;
const engine::Point kRowDoneAt(37, 39);
const engine::Color3B kBlack{0, 0, 0};
const engine::Color3B kShortRed{255, 0, 0};
// The buttons and the cool-down group.
const engine::Point kCloseAt(591, 452);
const engine::Point kTrashAt(431, 17);
const engine::Point kDeliverAt(518, -20);
const engine::Point kSpeedUpAt(454, 18);
// Equal to the panel width, so centred text lines up with the panels once it is placed at their
// left edge, x 388.
constexpr float kCoolTextWidth = 222;
constexpr float kCoolFontSize = 18;
const engine::Point kCoolHeadingAt(388, 386);
const engine::Point kWaitAt(388, 347);
const engine::Rect kCoolDescBox(388, 161, 222, 60);
constexpr const char* kGoldImage = "var/item/1.png";
constexpr const char* kExpImage = "var/item/3.png";

// The reward starts with the count 0, and itemSelect puts in the real figure. The caller keeps the
// returned pointer without a retain, since the group holds the child.
ItemNameWithNum* addReward(engine::Node* group, const std::string& image, const engine::Point& at) {
    ItemNameWithNum* reward = ItemNameWithNum::create();
    reward->initWithSpAndNumInFnt(image, 0, kRewardIcon, kRewardIcon, ItemNameWithNum::kLeft, kCountGap,
                                  false);
    reward->setPosition(at);
    group->addChild(reward, 1);
    return reward;
}

// The origin is the label's lower-left corner, and centring happens inside the text box. A height
// is passed where the text must also be centred vertically, as for the description box of 222 by
// 60.
engine::LabelTTF* addCoolText(engine::Node* group, const std::string& text, const engine::Point& at,
                              float height = 0) {
    engine::LabelTTF* label = engine::LabelTTF::create(
        text, FONT_ZH_USE, kCoolFontSize, {kCoolTextWidth, height}, engine::TextHAlignment::Center);
    label->setColor(kBlack);
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    group->addChild(label, 1);
    return label;
}

std::string haveOfNeed(int have, int need) {
    // Two ints of at most 11 characters, the slash and the terminator need 24 bytes, so 32 hold
    // any pair.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", have, need);
    return text;
}

}  // namespace

SystemOrderView::SystemOrderView() {
    // The observer captures a bare this, so the destructor has to remove it; a notification
    // arriving later would otherwise call into a destroyed board.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { playerInfoChange(object); }, "PLAYER_INFO_CHANGE", nullptr);
}

SystemOrderView::~SystemOrderView() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Balances the retain made for each card and row when it was built. They are children as well,
    // so these references are in addition to the parent's.
    for (OrderItemView* card : cards_)
        card->release();
    for (engine::Layer* row : rows_)
        row->release();
}

bool SystemOrderView::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kSize);
    // Both groups must be in place before the build methods below, which add their widgets to
    // them. They share the same area of the frame, and update shows one of them at a time.
    detail_ = engine::Layer::create();
    frame_->addChild(detail_, 1);
    coolDown_ = engine::Layer::create();
    frame_->addChild(coolDown_, 1);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, kFrame);
    dialog_frame::addTitle(frame_, getLocalizedString("SystemOrderLabel", "系统订单"), kTitleAt, 1,
                           dialog_frame::kTitleTag);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kCustomerPanel);
    panel_pieces::addStretched(frame_, dialog_frame::kInnerImage, kNeedPanel);
    if (CustomerSprite* backdrop = CustomerSprite::create(kBackdropImage)) {
        backdrop->setAnchorPoint({0, 0});
        backdrop->setPosition(kBackdropAt);
        frame_->addChild(backdrop);
    }
    buildDetail();
    for (int i = 0; i < kCards; ++i) {
        OrderItemView* card = OrderItemView::create();
        card->setPosition(kCardX[i % 3], kCardY[i / 3]);
        frame_->addChild(card, 1);
        card->retain();
        cards_.push_back(card);
    }
    buildButtons();
    buildCoolDown();
    // Comes after all the building: with an order in the list it reaches update, which uses the
    // speed-up layer, the wait label and both buttons without checking them.
    refreshOrderList();
    scheduleUpdate();
    return true;
}

void SystemOrderView::buildDetail() {
    // The text is a placeholder until a selected order supplies the customer's name. The anchor at
    // the bottom centre keeps names of different lengths centred on x 499.
    name_ = panel_pieces::labelFnt("school", kNameHeight);
    name_->setAnchorPoint({0.5f, 0});
    name_->setPosition(kNameAt);
    node_fit::toHeight(name_, kNameHeight);
    detail_->addChild(name_, 1);
    cardReward_ = addReward(detail_, OrderItemView::kUnknownCardImage, kCardRewardAt);
    expReward_ = addReward(detail_, kExpImage, kExpRewardAt);
    goldReward_ = addReward(detail_, kGoldImage, kGoldRewardAt);
    // Runs before timeLimit_ is created, which is why showPicture checks that pointer. The label
    // gets its position from a later showPicture, when a customer is selected.
    showPicture(kDefaultPicture);
    timeLimit_ = panel_pieces::labelFnt(getLocalizedString("timeleft", "timeleft"), kNameHeight);
    // Anchored at its right edge, so the countdown grows leftwards from the picture's side as its
    // text gets longer.
    timeLimit_->setAnchorPoint({1, 0});
    detail_->addChild(timeLimit_, 1);
    for (int q = 0; q < kNeedRows; ++q) {
        engine::Layer* row = engine::Layer::create();
        row->setContentSize(kRowSize);
        row->setPosition(kRowX[q % 3], kRowY[q / 3]);
        engine::LabelTTF* count = engine::LabelTTF::create(
            "10/10", FONT_NUM_USE, kRowFontSize, {kRowSize.width, 0}, engine::TextHAlignment::Center);
        count->setAnchorPoint({0, 0});
        count->setPosition(kRowCountAt);
        row->addChild(count, 1, kRowCountTag);
        // If the image can't be created, an empty node takes the mark's place and tag, because
        // itemSelect looks the mark up by tag and uses it without a null check.
        engine::Node* done = CustomerSprite::create(OrderItemView::kDoneMark);
        if (!done)
            done = engine::Node::create();
        done->setPosition(kRowDoneAt);
        row->addChild(done, 2, kRowDoneTag);
        detail_->addChild(row, 1);
        row->retain();
        rows_.push_back(row);
    }
    // Gives the list one entry per row up front: itemSelect and touchBegan index it directly and
    // never grow it.
    rowItems_.assign(kNeedRows, 0);
}

// The customer's picture in place of the shown one; the time-limit label sits on its lower-right.
void SystemOrderView::showPicture(const std::string& image) {
    // The old picture is a child of the detail group, so it has to be taken out or pictures would
    // pile up with every selection.
    if (picture_)
        picture_->removeFromParent();
    picture_ = CustomerSprite::create(image);
    if (!picture_)
        picture_ = engine::Node::create();
    picture_->setAnchorPoint({0, 0});
    picture_->setPosition(kPictureAt);
    detail_->addChild(picture_);
    if (timeLimit_) {
        // The content size is unscaled, so it is multiplied by the scale to find the drawn right
        // edge. A picture 200 wide at scale 1 ends at 396 + 200 = 596, which puts the label's
        // right edge at 586.
        const float right = kPictureAt.x + picture_->getContentSize().width * picture_->getScaleX();
        timeLimit_->setPosition(right - kTimeLimitInset, kPictureAt.y);
    }
}

void SystemOrderView::buildButtons() {
    auto callback = engine::menuSelector(this, &SystemOrderView::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    trash_ = dialog_frame::addImageButton(items, kTrashImage, callback, kTrashAt, kTrashTag);
    deliver_ = dialog_frame::addImageButton(items, kDeliverImage, callback, kDeliverAt, kDeliverTag);
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
}

void SystemOrderView::buildCoolDown() {
    speedUp_ = ViewCreateHelper::createNeedMoneyWithSpeedBtnLayer(
        engine::menuSelector(this, &SystemOrderView::speedMenuCallback));
    speedUp_->setPosition(kSpeedUpAt);
    // The helper builds this menu itself, so its touch priority is set here, relative to the
    // window's own, rather than through addMenu as for the other buttons.
    if (auto* menu = dynamic_cast<engine::Menu*>(speedUp_->getChildByTag(ViewCreateHelper::kMenuTag)))
        menu->setTouchPriority(getTouchPriority() - window_panel::kMenuPriorityOffset);
    coolDown_->addChild(speedUp_, 1);
    addCoolText(coolDown_, getLocalizedString("orderInCool", "Wait...."), kCoolHeadingAt);
    wait_ = addCoolText(coolDown_, "", kWaitAt);
    addCoolText(coolDown_, getLocalizedString("OrderInCoolDesc", "订单正在冷却中"), kCoolDescBox.origin,
                kCoolDescBox.size.height)
        ->setVerticalAlignment(engine::TextVAlignment::Center);
}

// Clears the state that update builds up again. The two buttons are hidden separately because they
// are children of the frame's menu and not of either group.
void SystemOrderView::hideGroups() {
    detail_->setVisible(false);
    coolDown_->setVisible(false);
    trash_->setVisible(false);
    deliver_->setVisible(false);
}

// A missing host or list counts as no orders. A result above 0 therefore proves that both exist,
// and refreshOrderList and itemSelect rely on this when they use them unchecked.
int SystemOrderView::orderCount() const {
    mox::Player* host = model::hostPlayer();
    engine::Array* list = host ? host->sysOrderList.get() : nullptr;
    // The board has nine cards; orders past them are not shown.
    return list ? std::min(static_cast<int>(list->count()), kCards) : 0;
}

void SystemOrderView::refreshOrderList() {
    hideGroups();
    const int n = orderCount();
    if (n == 0) {
        // Nothing left to act on: no card keeps an order that has gone.
        selected_ = nullptr;
        selectedCard_ = nullptr;
        for (OrderItemView* card : cards_)
            card->setVisible(false);
        return;
    }
    // The selection is remembered by position, not by order. If the order at index 1 leaves the
    // list, the one that now stands at index 1 becomes selected.
    engine::Array* list = model::hostPlayer()->sysOrderList.get();
    for (int i = 0; i < kCards; ++i) {
        cards_[i]->setVisible(i < n);
        if (i < n)
            cards_[i]->initWithSysOrder(dynamic_cast<SystemOrder*>(list->objectAtIndex(i)));
    }
    // A shorter list than the remembered index selects the first order, never a stale one.
    itemSelect(selectedIndex_ < n ? selectedIndex_ : 0);
}

void SystemOrderView::playerInfoChange(engine::Ref* /*object*/) {
    refreshOrderList();
}

// Also serves to refresh the current selection, since refreshOrderList calls it with the same
// index to bring stock counts and rewards up to date. The previous card is unselected first, so
// choosing the same card again is harmless.
void SystemOrderView::itemSelect(int index) {
    selectedIndex_ = index;
    hideGroups();
    if (selectedCard_)
        selectedCard_->unselect();
    const int n = orderCount();
    if (index < 0 || index >= n)
        return;
    // An entry of another type gives null; the method then stops with both groups hidden, and
    // update leaves them so.
    selected_ = dynamic_cast<SystemOrder*>(model::hostPlayer()->sysOrderList->objectAtIndex(index));
    selectedCard_ = cards_[index];
    selectedCard_->select();
    if (!selected_)
        return;
    mox::Player* host = model::hostPlayer();
    engine::Dictionary* needs = selected_->getNeedItemDict();
    int q = 0;
    // Works on a snapshot of the dictionary, whose keys are item ids as text and whose values are
    // counts. A value that is not an Integer counts as a need of 0 and so shows as met.
    for (const auto& [key, value] : needs->snapshot()) {
        if (q >= kNeedRows)
            break;  // the board has six need rows
        const int id = engine::leadingInt(key.c_str());
        auto* counted = dynamic_cast<engine::Integer*>(value);
        const int need = counted ? counted->getValue() : 0;
        const int have = host->getItems(id);
        engine::Layer* row = rows_[q];
        row->setVisible(true);
        // The row is reused for different items, so the former picture goes first; if the new
        // image can't be created, the row simply has none.
        if (engine::Node* old = row->getChildByTag(kRowPictureTag))
            old->removeFromParent();
        if (CustomerSprite* picture = CustomerSprite::create(ItemNameWithNum::itemImage(id))) {
            ViewCreateHelper::fitTo(picture, kRowPictureSide, kRowPictureSide);
            picture->setPosition(kRowPictureAt);
            row->addChild(picture, 0, kRowPictureTag);
        }
        auto* count = static_cast<engine::LabelTTF*>(row->getChildByTag(kRowCountTag));
        count->setString(haveOfNeed(have, need));
        // With 3 in stock and 5 needed the row reads 3/5 in red without the mark; at 5/5 it turns
        // black and the mark appears.
        count->setColor(have >= need ? kBlack : kShortRed);
        row->getChildByTag(kRowDoneTag)->setVisible(have >= need);
        rowItems_[q] = id;
        ++q;
    }
    // Rows left over from an order with more needs are hidden and their ids cleared, so they
    // neither show nor answer touches.
    for (; q < kNeedRows; ++q) {
        rows_[q]->setVisible(false);
        rowItems_[q] = 0;
    }
    // The card's image depends on the order, so this reward is set up anew, while experience and
    // gold keep their images and change only the number. An order with card 0 has no card reward.
    cardReward_->setVisible(selected_->card != 0);
    if (selected_->card != 0)
        cardReward_->initWithSpAndNumInFnt(OrderItemView::cardImage(selected_->card), 1, kRewardIcon,
                                           kRewardIcon, ItemNameWithNum::kLeft, kCountGap, false);
    expReward_->changeNum(selected_->exp);
    goldReward_->changeNum(selected_->gold);
    if (NpcConfig* npc = GameConfig::getRow<NpcConfig>(selected_->npcId)) {
        showPicture(npc->getImage());
        setLabelText(name_, npc->getName());
        node_fit::toHeight(name_, kNameHeight);
    }
    // Shows the right group at once instead of leaving both hidden until the next frame.
    update(0);
}

// Runs on each frame, so an order whose cool-down ends switches to its details without a
// notification. It hides everything and then shows what applies, which keeps the two groups
// exclusive.
void SystemOrderView::update(float /*dt*/) {
    if (!selected_) {
        timeLimit_->setVisible(false);
        return;
    }
    hideGroups();
    const int wait = selected_->coolNeedTime();
    if (wait < 1) {
        detail_->setVisible(true);
    } else {
        coolDown_->setVisible(true);
        auto* price = dynamic_cast<NumWithIconLayer*>(speedUp_->getChildByTag(kPriceTag));
        const int money = selected_->coolTimeNeedMoney();
        // Sets the number only when the price has changed, as this is reached on every frame of a
        // cool-down.
        if (price && price->getNum() != money)
            price->setNum(money);
        static_cast<engine::LabelTTF*>(wait_)->setString(stringFromTimeR(wait));
    }
    // Both buttons follow the order's status and not the wait, so the choice of group above does
    // not affect them.
    const bool open = selected_->status == SystemOrder::kActive;
    trash_->setVisible(open);
    deliver_->setVisible(open);
    // A leaveTime of 0 means no limit is shown. The label belongs to the detail group, so it stays
    // unseen during a cool-down whatever is set here.
    timeLimit_->setVisible(selected_->leaveTime > 0);
    const double left = selected_->leaveTime - GameData::getInstance()->secondNow();
    if (selected_->leaveTime > 0 && left >= 1) {
        setLabelText(timeLimit_, getLocalizedString("timeleft", "timeleft:") +
                                     stringFromTimeR(static_cast<long>(left), true));
        const float width = timeLimit_->getContentSize().width;
        // A text 200 wide would be drawn 160 wide and keeps the scale 0.8. One 300 wide would take
        // 240, over the limit of 180, so it gets 180 / 300 * 0.8 = 0.48 and is drawn 144 wide.
        timeLimit_->setScale(kTimeLimitScale * width > kTimeLimitMaxWidth
                                 ? kTimeLimitMaxWidth / width * kTimeLimitScale
                                 : kTimeLimitScale);
    }
}

int SystemOrderView::getShownPrice() const {
    auto* price = dynamic_cast<NumWithIconLayer*>(speedUp_->getChildByTag(kPriceTag));
    return price ? price->getNum() : 0;
}

void SystemOrderView::menuCallback(engine::Ref* sender) {
    // Removing the board from its parent may drop the last reference to it; this one keeps it
    // alive until the method returns.
    engine::RefPtr<SystemOrderView> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            dialog_frame::tapSound();
            removeFromParent();
            break;
        case kDeliverTag: {
            dialog_frame::tapSound();
            if (!selected_)
                break;
            // The callback delivers the order it was asked for, whatever is selected when it comes.
            engine::RefPtr<SystemOrder> order(selected_);
            ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
                order->getNeedItemDict(),
                [self, order](int value) {
                    if (value > 0)
                        self->finishCurOrder(order.get());
                },
                0, true);
            break;
        }
        case kTrashTag:
            cancelCurOrder();
            break;
        default:
            break;
    }
}

void SystemOrderView::speedMenuCallback(engine::Ref* /*sender*/) {
    speedUpCurCoolTime();
}

void SystemOrderView::finishCurOrder(SystemOrder* order) {
    engine::RefPtr<SystemOrderView> self(this);  // may run from the purchase window's callback
    if (PlayerManager::getInstance()->finishOrder(order) == PlayerManager::kDone)
        removeFromParent();
}

void SystemOrderView::cancelCurOrder() {
    if (!selected_)
        return;
    // Cancelling can change the host's orders and, through a notification, replace selected_ while
    // the call still runs, so the order is held separately.
    engine::RefPtr<SystemOrder> order(selected_);
    if (PlayerManager::getInstance()->cancelOrder(order.get(), 0) == PlayerManager::kDone)
        AudioManager::getInstance()->addSoundToList(kTrashSound);
    // Refreshes whatever the result, so the cards match the host's list even when the cancel was
    // not accepted.
    refreshOrderList();
}

void SystemOrderView::speedUpCurCoolTime() {
    // The temporary reference lasts until the whole statement ends, so the order outlives the call
    // even if selected_ changes during it.
    if (selected_)
        PlayerManager::getInstance()->speedOrderCool(engine::RefPtr<SystemOrder>(selected_).get());
}

void SystemOrderView::showItemInfo(int itemId, const engine::Point& point) {
    tip_.show(this, itemId, point);
}

void SystemOrderView::hideTipInfo() {
    tip_.hide();
}

bool SystemOrderView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // The touch is still claimed when the details are hidden, because touchEnded needs it to
    // select a card during a cool-down.
    if (!detail_->isVisible())
        return true;
    // The rows' boxes are in the detail group's coordinates, so the touch is converted for the
    // test, while the tip receives the unconverted location.
    const engine::Point at = detail_->convertToNodeSpace(touch->getLocation());
    for (int q = 0; q < kNeedRows; ++q) {
        if (rows_[q]->isVisible() && rows_[q]->boundingBox().containsPoint(at)) {
            showItemInfo(rowItems_[q], touch->getLocation());
            break;
        }
    }
    return true;
}

void SystemOrderView::touchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

// A card is chosen by where the touch ends, wherever it began. The tip goes first, so it
// disappears even when no card is hit.
void SystemOrderView::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    hideTipInfo();
    const engine::Point at = frame_->convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < kCards; ++i) {
        if (cards_[i]->isVisible() && cards_[i]->boundingBox().containsPoint(at)) {
            dialog_frame::tapSound();
            itemSelect(i);
            return;
        }
    }
}

// Shares the ending so that a tip opened by touchBegan does not stay on screen; a card under the
// touch is selected here too.
void SystemOrderView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
