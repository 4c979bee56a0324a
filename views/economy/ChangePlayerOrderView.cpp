/*
 * Lets the host manage one listing of the shop. init builds the panel and, when there is a host
 * player, starts the frame updates; initWithOrder then supplies the listing, held in order_, with
 * its count, price and picture. update reads the host's order info anew each frame and chooses
 * which advert controls are shown and at what price. menuCallback sends the listing's position to
 * PlayerOrderManager to withdraw or advertise it, and closes the window except after some results
 * of paying the wait off.
 */
#include "views/economy/ChangePlayerOrderView.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/RoadsideShopConfig.h"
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
#include "views/economy/PanelPieces.h"
#include "views/economy/PlayerOrderManager.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(218, 390);
const engine::Rect kInner(14, 232, 190, 82);
const engine::Point kTitleAt(111, 333);
constexpr float kTitleHeight = 22;
const engine::Point kWaitAt(27, 134);
const engine::Point kCaptionAt(27, 161);
const engine::Point kCloseAt(179, 352);
const engine::Point kAdvertPriceAt(133, 120);
const engine::Point kAdvertAt(163, 167);
const engine::Point kWithdrawAt(78, 46);
const engine::Point kWithdrawPriceAt(103, 29);
const engine::Point kCountCorner(74, 258);
const engine::Point kPriceCorner(169, 258);
const engine::Point kIconAt(97, 273);
const engine::Point kGoldAt(185, 271);
constexpr float kIconSide = 50;
constexpr float kGoldSide = 22;
constexpr float kTextSize = 16;
const engine::Color3B kTextColour{140, 60, 60};
constexpr const char* kAdvertImage = "ui/dialog/008035.png";
constexpr const char* kWithdrawImage = "ui/dialog/008037.png";
constexpr const char* kGoldImage = "var/item/1.png";

// The anchor says which point of the text sits at the given place: {0, 0} lets it grow to the
// right, {1, 0} to the left.
engine::Node* addText(engine::Node* panel, const std::string& text, const engine::Point& at,
                      const engine::Point& anchor, const std::string& font) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, font, kTextSize);
    label->setColor(kTextColour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    panel->addChild(label, 1);
    return label;
}

// Leaves the button's anchor alone, unlike dialog_frame::addImageButton, which moves it to the
// lower-left corner; the point given here is the centre.
MenuItemSingleImage* centredButton(std::vector<engine::MenuItem*>& items, const char* image,
                                   const engine::MenuCallback& callback, const engine::Point& centre,
                                   int tag) {
    MenuItemSingleImage* button = MenuItemSingleImage::create(image, callback);
    button->setPosition(centre);
    button->setTag(tag);
    items.push_back(button);
    return button;
}

NumWithIconLayer* addPriceTag(engine::Node* panel, const engine::Point& at) {
    NumWithIconLayer* tag = NumWithIconLayer::create();
    tag->initForMoneyBG(0);
    tag->setPosition(at);
    panel->addChild(tag, 1);
    return tag;
}

// Gives a borrowed pointer, or null without a host or without order info; callers fetch it afresh
// and check it at each use.
PlayerOrderInfo* hostOrderInfo() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    return host ? host->orderInfo.get() : nullptr;
}

}  // namespace

bool ChangePlayerOrderView::init() {
    if (!CustomerLayer::init())
        return false;
    panel_ = dialog_frame::centredContent(this, kSize);
    ViewCreateHelper::addStretched(panel_, dialog_frame::kFrameImage, {{0, 0}, kSize});
    ViewCreateHelper::addStretched(panel_, dialog_frame::kInnerImage, kInner);
    engine::Node* title =
        panel_pieces::labelFnt(getLocalizedString("changeItemGold", "修改在售商品"), kTitleHeight);
    node_fit::toHeight(title, kTitleHeight);
    title->setAnchorPoint({0.5f, 0});
    title->setPosition(kTitleAt);
    panel_->addChild(title, 1);
    waitLabel_ = addText(panel_, getLocalizedString("retainTime", "剩余时间:"), kWaitAt, {0, 0}, FONT_ZH_USE);
    caption_ = addText(panel_, getLocalizedString("fabuAD", "发布广告:"), kCaptionAt, {0, 0}, FONT_ZH_USE);

    auto callback = engine::menuSelector(this, &ChangePlayerOrderView::menuCallback);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    advertButton_ = centredButton(items, kAdvertImage, callback, kAdvertAt, kAdvertTag);
    withdrawButton_ = centredButton(items, kWithdrawImage, callback, kWithdrawAt, kWithdrawTag);
    // The confirmation for withdrawing is taken from the setting once, here; the advert button's
    // is set again in update, as it depends on the wait.
    withdrawButton_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
    window_panel::addMenu(panel_, items, getTouchPriority(), dialog_frame::kMenuTag);
    advertPrice_ = addPriceTag(panel_, kAdvertPriceAt);
    withdrawPrice_ = addPriceTag(panel_, kWithdrawPriceAt);

    countLabel_ = addText(panel_, "", kCountCorner, {1, 0}, FONT_NUM_USE);
    // The right edge stays at x 169 however long the number is, clear of the gold icon, which
    // starts at 185 - 11 = 174.
    priceLabel_ = addText(panel_, "", kPriceCorner, {1, 0}, FONT_NUM_USE);
    window_panel::addIcon(panel_, kGoldImage, kGoldSide,
                          kGoldAt - engine::Point(kGoldSide / 2, kGoldSide / 2));
    // Without a host there is no wait to count down, so the frame updates stay off and the labels
    // keep the texts set above.
    if (GameData::getInstance()->getPlayer())
        scheduleUpdate();
    return true;
}

void ChangePlayerOrderView::initWithOrder(PlayerOrder* order) {
    if (!order) {
        engine::log("ChangePlayerOrderView order is null");
        return;
    }
    // order_ is a counted reference, so the listing stays alive while update and menuCallback read
    // it.
    order_ = order;
    // Zero padding keeps short numbers at an even width: a price of 45 reads 045 and a count of 3
    // reads 03.
    setLabelText(priceLabel_, panel_pieces::numberText("%03d", order->gold));
    setLabelText(countLabel_, panel_pieces::numberText("%02d", order->itemNum));
    if (icon_)
        icon_->removeFromParent();
    icon_ = CustomerSprite::create(ItemNameWithNum::itemImage(order->itemId));
    if (icon_) {
        ViewCreateHelper::fitTo(icon_, kIconSide, kIconSide);
        icon_->setPosition(kIconAt);
        panel_->addChild(icon_, 1);
    }
}

void ChangePlayerOrderView::update(float /*dt*/) {
    PlayerOrderInfo* info = hostOrderInfo();
    // All four start hidden and only the branches below bring them back, so a listing already
    // advertised, a missing order or missing info shows none of them.
    waitLabel_->setVisible(false);
    advertPrice_->setVisible(false);
    caption_->setVisible(false);
    advertButton_->setVisible(false);
    if (info && order_ && order_->ad < 1) {
        const int wait = info->nextFreeAdRetainTime();
        caption_->setVisible(true);
        advertButton_->setVisible(true);
        // No wait is left and the advert is free, so only the caption and the button show and a
        // tap needs no confirmation.
        if (wait < 1) {
            setLabelText(caption_, getLocalizedString("publicAddTime", "发布3小时广告"));
            advertButton_->setNeedSecondConfirm(false);
        } else {
            waitLabel_->setVisible(true);
            setLabelText(waitLabel_, stringFromTimeR(wait));
            setLabelText(caption_, getLocalizedString("freeAD", "免费广告"));
            advertButton_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
            advertPrice_->setVisible(true);
            advertPrice_->setNum(info->speedUpCoolTimeNeedMoney());
        }
    }
    RoadsideShopConfig* shop = GameConfig::getRow<RoadsideShopConfig>(RoadsideShopConfig::kRowId);
    withdrawPrice_->setNum(shop ? shop->removeNeedMoney : 0);
}

void ChangePlayerOrderView::menuCallback(engine::Ref* sender) {
    // Every path may close the window from its own button.
    engine::RefPtr<ChangePlayerOrderView> self(this);
    PlayerOrderManager* orders = PlayerOrderManager::getInstance();
    const int position = order_ ? order_->position : 0;
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            dialog_frame::tapSound();
            removeFromParent();
            break;
        case kWithdrawTag: {
            const int result = orders->deleteOrderAction(position);
            removeFromParent();
            // The window closes whatever the result, but the sound is played only for a withdrawal
            // that went through.
            if (result == PlayerOrderManager::kDone)
                AudioManager::getInstance()->addSoundToList(kWithdrawSound);
            break;
        }
        // A free advert is placed and the window closes. Otherwise the tap pays the wait off, and
        // only kShort closes the window; after any other result it stays open, so that the advert
        // can be placed with a further tap.
        case kAdvertTag: {
            dialog_frame::tapSound();
            PlayerOrderInfo* info = hostOrderInfo();
            // Asked again at the tap rather than taken from the labels, which show the state of
            // the last update.
            if (info && info->nextFreeAdRetainTime() < 1) {
                orders->addAdToOrderAction(position);
                removeFromParent();
            } else if (orders->speedUpOrderAdCoolTimeAction() == PlayerOrderManager::kShort) {
                removeFromParent();
            }
            break;
        }
        default:
            break;
    }
}
