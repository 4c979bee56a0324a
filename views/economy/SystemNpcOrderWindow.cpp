/*
 * Shows what a visitor's order asks for and what it pays, and offers three answers to it. The
 * frame is built with placeholders in init; initWithSysNpcOrder then fills them and keeps the
 * order in order_, without which the answers do nothing. A delivery passes through the material
 * check into deliverNpcOrderCallback, a refusal goes to the player manager, and a wait closes the
 * window at once. A cancelled order comes back as a notification, so the window can be removed in
 * the middle of its own calls, and the handlers hold a reference to it first.
 */
#include "views/economy/SystemNpcOrderWindow.h"

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/IntegerConversions.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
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
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(731, 512);
const engine::Rect kBubble(401, 310, 330, 164);
const engine::Point kTailAt(390, 280);
constexpr const char* kBubbleImage = "ui/dialog/005002.png";
constexpr const char* kTailImage = "ui/dialog/011027.png";
constexpr const char* kArrowImage = "ui/dialog/003010.png";
constexpr const char* kGoldImage = "var/item/1.png";
constexpr const char* kDefaultPicture = "var/npc/1001.png";
constexpr float kTextSize = 16;
const engine::Color3B kTextColour{140, 60, 60};
constexpr float kGreetingWidth = 330;
const engine::Point kGreetingAt(401, 442);
const engine::Point kYouHaveAt(488, 322);
constexpr float kYouHaveWidth = 86;
const engine::Point kCloseParenAt(655, 322);
const engine::Point kOwnedAt(621, 320);
constexpr float kOwnedIcon = 32;
constexpr float kCountGap = 2;
constexpr float kIconSide = 60;
const engine::Point kWantedAt(443, 391);
const engine::Point kCountFromIcon(40, -15);
const engine::Point kArrowAt(566, 391);
constexpr float kArrowRotation = -35;
const engine::Point kGoldAt(641, 391);
const engine::Point kGoldCountAt(679, 376);
constexpr float kCountHeight = 20;
const engine::Size kAnswerBox(294, 80);

// One answer button: its tag for menuCallback, its text key with the fallback, the lower left
// corner of its box and the factor for its label.
struct Answer {
    int tag;
    const char* key;
    const char* fallback;
    engine::Point box;
    float scale;
};
const Answer kAnswers[] = {
    {SystemNpcOrderWindow::kDeliverTag, "heroyouare", "没问题", {424, 196}, 0.8f},
    {SystemNpcOrderWindow::kRefuseTag, "noSorry", "对不起，这个我不卖", {424, 99}, 0.7f},
    {SystemNpcOrderWindow::kWaitTag, "waitAMoment", "稍等片刻", {424, 5}, 0.8f},
};

engine::LabelTTF* addText(engine::Node* frame, const std::string& text, const engine::Point& at, float width,
                          engine::TextHAlignment align) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, kTextSize, {width, 0}, align);
    label->setColor(kTextColour);
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    frame->addChild(label, 1);
    return label;
}

// Makes a count label with a sample text, which setCount replaces once an order is shown.
engine::Node* countLabel(engine::Node* frame, const engine::Point& at) {
    engine::Node* label = panel_pieces::labelFnt("x000", kCountHeight);
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    node_fit::toHeight(label, kCountHeight);
    frame->addChild(label, 1);
    return label;
}

// The height is fitted again after each change of text, since the scale found for the old string
// need not suit the new one. A count of 12 reads "x12".
void setCount(engine::Node* label, int count) {
    std::string times = "x";
    times += std::to_string(count);
    setLabelText(label, times);
    node_fit::toHeight(label, kCountHeight);
}

}  // namespace

SystemNpcOrderWindow::SystemNpcOrderWindow() {
    // The observer holds a plain pointer to the window, not a reference. The destructor must
    // therefore remove it, or a later notification would call into a destroyed window.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { systemOrderCancel(object); }, "SYSTEM_NPC_ORDER_CANCEL", nullptr);
}

SystemNpcOrderWindow::~SystemNpcOrderWindow() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool SystemNpcOrderWindow::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = engine::Layer::create();
    frame_->setContentSize(kSize);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // The frame is centred across the screen only and stands on its bottom edge. On a screen 1131
    // wide it starts at x 200; on one narrower than 731 the start is negative and both sides
    // overhang equally.
    frame_->setPosition((screen.width - kSize.width) / 2, 0);
    addChild(frame_);
    panel_pieces::addStretched(frame_, kBubbleImage, kBubble);
    if (CustomerSprite* tail = CustomerSprite::create(kTailImage)) {
        tail->setAnchorPoint({0, 0});
        tail->setPosition(kTailAt);
        frame_->addChild(tail);
    }
    greeting_ = addText(frame_, "", kGreetingAt, kGreetingWidth, engine::TextHAlignment::Center);
    addText(frame_, getLocalizedString("youhave1", "(you have:"), kYouHaveAt, kYouHaveWidth,
            engine::TextHAlignment::Left);
    addText(frame_, ")", kCloseParenAt, 0, engine::TextHAlignment::Left);
    owned_ = ItemNameWithNum::create();
    owned_->initWithSpAndNum(kGoldImage, 0, kOwnedIcon, kOwnedIcon, ItemNameWithNum::kLeft, kCountGap, false);
    owned_->setPosition(kOwnedAt);
    frame_->addChild(owned_, 1);
    // With no old picture to take away, this just adds the placeholder, and initWithSysNpcOrder
    // later swaps it through the same method.
    wantedIcon_ = replacePicture(nullptr, kGoldImage, kIconSide, kWantedAt, 1);
    wantedCount_ = countLabel(frame_, kWantedAt + kCountFromIcon);
    if (CustomerSprite* arrow = CustomerSprite::create(kArrowImage)) {
        arrow->setPosition(kArrowAt);
        arrow->setRotation(kArrowRotation);
        frame_->addChild(arrow, 1);
    }
    goldIcon_ = replacePicture(nullptr, kGoldImage, kIconSide, kGoldAt, 1);
    goldCount_ = countLabel(frame_, kGoldCountAt);
    buildAnswers();
    // The visitor goes in at z -1, behind the bubble and the other pieces of the frame. An empty
    // node replaces a picture that can't be loaded, so picture_ can be used and removed without a
    // check.
    picture_ = CustomerSprite::create(kDefaultPicture);
    if (!picture_)
        picture_ = engine::Node::create();
    picture_->setAnchorPoint({0, 0});
    frame_->addChild(picture_, -1);
    return true;
}

void SystemNpcOrderWindow::buildAnswers() {
    std::vector<engine::MenuItem*> items;
    for (const Answer& answer : kAnswers) {
        MenuItemImageLabelFnt* button = MenuItemImageLabelFnt::create(
            getLocalizedString(answer.key, answer.fallback), dialog_frame::kLabelButtonImage,
            engine::menuSelector(this, &SystemNpcOrderWindow::menuCallback));
        if (!button)
            continue;  // without the label font there is no answer to show
        button->setStringLabelFactor(answer.scale);
        // Buttons are placed by the middle of their box: the deliver answer, with its corner at
        // 424, 196 and a box of 294 by 80, lands at 571, 236.
        button->setPosition(answer.box.x + kAnswerBox.width / 2, answer.box.y + kAnswerBox.height / 2);
        button->setTag(answer.tag);
        items.push_back(button);
    }
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
}

// A picture fitted to a square and centred on the point, in place of the old one.
engine::Node* SystemNpcOrderWindow::replacePicture(engine::Node* old, const std::string& image, float side,
                                                   const engine::Point& centre, int z) {
    // Taking the old picture off its parent may destroy it, so the caller must store the returned
    // node over its old pointer.
    if (old)
        old->removeFromParent();
    engine::Node* picture = CustomerSprite::create(image);
    // An empty node keeps the returned pointer usable when the image can't be loaded, so the next
    // replacement has something to remove.
    if (!picture)
        picture = engine::Node::create();
    ViewCreateHelper::fitTo(picture, side, side);
    picture->setPosition(centre);
    frame_->addChild(picture, z);
    return picture;
}

// A null order is stored as well, which leaves the pieces as they were and turns every later tap
// into a no-op.
void SystemNpcOrderWindow::initWithSysNpcOrder(SystemOrder* order) {
    order_ = order;
    if (!order)
        return;
    engine::Dictionary* needs = order->getNeedItemDict();
    if (!needs->empty()) {
        const auto& [key, value] = needs->snapshot().front();
        const int id = engine::leadingInt(key.c_str());
        auto* count = dynamic_cast<engine::Integer*>(value);
        const std::string image = ItemNameWithNum::itemImage(id);
        wantedIcon_ = replacePicture(wantedIcon_, image, kIconSide, kWantedAt, 1);
        // Without a host player the owned amount is shown as 0.
        mox::Player* host = model::hostPlayer();
        owned_->initWithSpAndNum(image, host ? host->getItems(id) : 0, kOwnedIcon, kOwnedIcon,
                                 ItemNameWithNum::kLeft, kCountGap, false);
        // The text colour is set after the refill, on the label the entry has by then, if it has
        // one.
        if (owned_->getTextLabel())
            owned_->getTextLabel()->setColor(kTextColour);
        setCount(wantedCount_, count ? count->getValue() : 0);
    }
    if (order->gold > 0) {
        goldIcon_ = replacePicture(goldIcon_, kGoldImage, kIconSide, kGoldAt, 1);
        setCount(goldCount_, order->gold);
    }
    // An unknown visitor keeps the picture already shown. The swap is done here and not by
    // replacePicture, because the visitor is neither fitted to a square nor centred, but stands at
    // its own size from the frame's lower left corner.
    if (NpcConfig* npc = GameConfig::getRow<NpcConfig>(order->npcId)) {
        picture_->removeFromParent();
        picture_ = CustomerSprite::create(npc->getImage());
        if (!picture_)
            picture_ = engine::Node::create();
        picture_->setAnchorPoint({0, 0});
        frame_->addChild(picture_, -1);
    }
    // The key is made of the row id; the text is shown as it stands.
    const std::string key = "NpcConfig:order:title:" + std::to_string(order->npcId);
    // The cast holds because init makes the greeting with addText, which returns an LabelTTF; a
    // different kind of label there would need a change here too.
    static_cast<engine::LabelTTF*>(greeting_)->setString(getLocalizedString(key.c_str(), "Hello"));
}

void SystemNpcOrderWindow::menuCallback(engine::Ref* sender) {
    // A refusal closes this window through the notification while the callback runs.
    engine::RefPtr<SystemNpcOrderWindow> self(this);
    // This reference keeps the order alive to the end of the call, even if an action makes its
    // other holders let go of it. Without an order the tap is dropped before the sound.
    engine::RefPtr<SystemOrder> order(order_);
    if (!order)
        return;
    PlayerManager* actions = PlayerManager::getInstance();
    dialog_frame::tapSound();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kDeliverTag:
            // The callback holds a reference to the window, so it can run after this method has
            // returned. Until then the window stays open, and it closes only if the delivery
            // succeeds.
            ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
                order->getNeedItemDict(), [self](int value) { self->deliverNpcOrderCallback(value); }, 0,
                true);
            break;
        case kRefuseTag:
            actions->cancelOrder(order.get(), 0);
            break;
        case kWaitTag:
            // Waiting leaves the order in place, so the window takes itself away here and doesn't
            // count on a cancel notification.
            actions->addSystemOrderLeaveTime(order.get());
            removeFromParent();
            break;
        default:
            break;
    }
}

// A value of 0 or less means the delivery doesn't go ahead, and the window stays as it is. The
// order is read from order_ when the callback runs, not from the moment of the tap.
void SystemNpcOrderWindow::deliverNpcOrderCallback(int value) {
    engine::RefPtr<SystemNpcOrderWindow> self(this);  // may run from the purchase window's callback
    if (value <= 0 || !order_)
        return;
    // The delivery draws the order anew, so whether it was the first visitor's is read before it.
    const bool firstVisitor = order_->type == SystemOrder::kVisitor && order_->cid == kTutorialOrderRow;
    PlayerManager* actions = PlayerManager::getInstance();
    // Only a delivery that went through is cheered and closes; a refused one leaves the visitor asking.
    if (actions->finishOrder(order_.get()) != PlayerManager::kDone)
        return;
    // The first visitor's order counts as handled only once it is delivered, so the tutorial's visitor
    // hooks keep asking until then.
    if (firstVisitor) {
        // The bit is added to the player's present stage and leaves the other bits alone. If the
        // stage were 3 and the bit 4, the result would be 7, and adding it again would still give
        // 7. Without a host the stage counts as 0.
        mox::Player* host = model::hostPlayer();
        actions->setPlayerTutoAction((host ? host->tutoStage : 0) | kTutorialBit);
    }
    AudioManager::getInstance()->addSoundToList(kDeliveredSound);
    removeFromParent();
}

// The notification carries the gid of the cancelled order, and the window closes only if that is
// its own. An object that isn't an integer, or a window without an order, is ignored.
void SystemNpcOrderWindow::systemOrderCancel(engine::Ref* object) {
    auto* gid = dynamic_cast<engine::Integer*>(object);
    if (gid && order_ && gid->getValue() == order_->gid)
        removeFromParent();
}
