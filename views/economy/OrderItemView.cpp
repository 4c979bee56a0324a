/*
 * Shows one board order and keeps the card in step with it. init builds all pieces once,
 * initWithSysOrder binds an order and sets its texts and row positions, and update then decides
 * each frame which pieces are visible and which background fits. Selection is just a flag that
 * update reads, so its picture changes on the next frame. The row positions are not touched by
 * update, so an order whose card reward appears or goes needs another initWithSysOrder.
 */
#include "views/economy/OrderItemView.h"

#include "model/NpcConfig.h"
#include "model/SystemOrder.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "world/LabelText.h"

namespace {

const engine::Size kSize(94, 110);
constexpr float kNameY = 87;
constexpr float kNameHeight = 18;
constexpr float kRewardIcon = 28;
constexpr float kCountGap = 2;
constexpr float kRewardX = 50;
// The reward rows with a card reward, and the two rows without one.
constexpr float kGoldY = 55;
constexpr float kExpY = 27;
constexpr float kCardY = 2;
// Without a card reward the two remaining rows move down to share the free space.
constexpr float kGoldAloneY = 45;
constexpr float kExpAloneY = 12;
const engine::Point kDoneAt(75, 55);
constexpr float kDoneSide = 50;
const engine::Point kTimeAt(85, 10);
constexpr const char* kGoldImage = "var/item/1.png";
constexpr const char* kExpImage = "var/item/3.png";

ItemNameWithNum* addReward(engine::Node* card, const std::string& image, int count, float y) {
    ItemNameWithNum* reward = ItemNameWithNum::create();
    reward->initWithSpAndNum(image, count, kRewardIcon, kRewardIcon, ItemNameWithNum::kLeft, kCountGap,
                             false);
    reward->setPosition(kRewardX, y);
    card->addChild(reward, 1);
    return reward;
}

// A side of 0 keeps the picture at its own size, as the time mark does.
engine::Node* addMark(engine::Node* card, const char* image, const engine::Point& centre, float side) {
    CustomerSprite* mark = CustomerSprite::create(image);
    if (!mark) {
        engine::Node* none = engine::Node::create();  // keeps the mark's show and hide harmless
        card->addChild(none);
        return none;
    }
    if (side > 0)
        ViewCreateHelper::fitTo(mark, side, side);
    mark->setPosition(centre);
    card->addChild(mark, 1);
    return mark;
}

}  // namespace

OrderItemView* OrderItemView::create() {
    auto* card = new OrderItemView();
    if (!card->init()) {
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

std::string OrderItemView::cardImage(int card) {
    return card == kDrawnCard ? std::string(kUnknownCardImage) : ItemNameWithNum::itemImage(card);
}

// Gold and experience start at 0 and the card reward with the unknown picture, as stand-by
// contents until an order is bound.
bool OrderItemView::init() {
    if (!engine::Layer::init())
        return false;
    setContentSize(kSize);
    showBackground(kBackground);
    name_ = panel_pieces::labelFnt("mingc", kNameHeight);
    name_->setAnchorPoint({0.5f, 0});
    name_->setPosition(kSize.width / 2, kNameY);
    node_fit::toHeight(name_, kNameHeight);
    addChild(name_, 1);
    gold_ = addReward(this, kGoldImage, 0, kGoldY);
    exp_ = addReward(this, kExpImage, 0, kExpY);
    card_ = addReward(this, kUnknownCardImage, 1, kCardY);
    doneMark_ = addMark(this, kDoneMark, kDoneAt, kDoneSide);
    timeMark_ = addMark(this, kTimeLimitMark, kTimeAt, 0);
    timeMark_->setVisible(false);
    scheduleUpdate();
    return true;
}

// Called every frame, so it returns at once when the same file is already shown. The name is
// stored before loading, so a picture that fails to load is not tried again each frame.
void OrderItemView::showBackground(const char* image) {
    if (backgroundImage_ == image)
        return;
    if (background_)
        background_->removeFromParent();
    backgroundImage_ = image;
    background_ = CustomerSprite::create(image);
    if (!background_)
        return;
    background_->setPosition(kSize.width / 2, kSize.height / 2);
    addChild(background_, 0);
}

// Selection is dropped even for a null order, so a reused card does not carry it over. With a null
// order the pieces keep their last look, since update then does nothing.
void OrderItemView::initWithSysOrder(SystemOrder* order) {
    order_ = order;
    unselect();
    if (!order)
        return;
    timeMark_->setVisible(order->leaveTime > 0);
    // 0 means no card reward; the drawn card is -1 and so counts as one.
    const bool hasCard = order->card != 0;
    card_->setVisible(hasCard);
    // The card's picture differs between orders, so it is set anew, while gold and experience keep
    // theirs and change just the number.
    if (hasCard)
        card_->initWithSpAndNum(cardImage(order->card), 1, kRewardIcon, kRewardIcon, ItemNameWithNum::kLeft,
                                kCountGap, false);
    gold_->setPositionY(hasCard ? kGoldY : kGoldAloneY);
    exp_->setPositionY(hasCard ? kExpY : kExpAloneY);
    card_->setPositionY(kCardY);
    gold_->changeNum(order->gold);
    exp_->changeNum(order->exp);
    if (NpcConfig* npc = GameConfig::getRow<NpcConfig>(order->npcId)) {
        setLabelText(name_, npc->getName());
        // The scale depends on the label's content height, so it is worked out again after the
        // text changes.
        node_fit::toHeight(name_, kNameHeight);
    }
}

void OrderItemView::select() {
    selected_ = true;
}

void OrderItemView::unselect() {
    selected_ = false;
}

void OrderItemView::update(float /*dt*/) {
    SystemOrder* order = order_.get();
    if (!order)
        return;
    // An order counts as cooling while ending the wait would still cost at least 1; below that the
    // card returns to its normal look.
    const bool cooling = order->coolTimeNeedMoney() >= 1;
    // The casts give the list one element type, as the reward pointers and name_ differ.
    for (engine::Node* piece : {static_cast<engine::Node*>(gold_), static_cast<engine::Node*>(exp_), name_})
        piece->setVisible(!cooling);
    card_->setVisible(!cooling && order->card != 0);
    doneMark_->setVisible(!cooling && order->checkMaterialEnough());
    timeMark_->setVisible(!cooling && order->leaveTime > 0);
    // Cooling outranks selection: a selected order that is cooling shows the grey background.
    showBackground(cooling ? kCoolingBackground : selected_ ? kSelectedBackground : kBackground);
}
