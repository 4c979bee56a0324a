/*
 * Shows one of two daily offers in a dialog: an item sold for in-game money, or a store pack with
 * a struck-out old price and a countdown. The type given to initWithType picks the layout and
 * later decides what the buy button does. Both layouts start from the same frame, collect their
 * buttons in one list and turn that list into a menu at the end. Only the store offer runs a
 * per-frame update, which rewrites the countdown and closes the window when the time is up. The
 * host's player record names the config row to show.
 */
#include "views/economy/BuyEveryDayOfferWindow.h"

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/GameConfig.h"
#include "model/IngotConfig.h"
#include "model/OfferConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

// Both offers draw a frame of this size, though their panels differ: 500 by 350 for the item and
// 500 by 300 for the store pack.
const engine::Size kFrameSize(440, 282);
const engine::Color3B kTextColour{140, 60, 60};
constexpr float kTextSize = 20;
constexpr const char* kMoneyIcon = "var/item/2.png";

// The item offer.
const engine::Size kItemPanelSize(500, 350);
const engine::Rect kItemInner(15, 17, 410, 238);
const engine::Point kItemCloseAt(402, 243);
const engine::Point kQuestionAt(51, 203);
const engine::Size kQuestionBox(340, 42);
const engine::Point kIconCentre(220, 157);
constexpr float kIconSide = 80;
const engine::Point kPriceAt(202, 78);
constexpr float kPriceHeight = 26;
const engine::Point kMoneyCentre(244, 97);
constexpr float kMoneySide = 32;
const engine::Point kItemBuyAt(148, 25);
constexpr const char* kItemBuyImage = "ui/dialog/003016.png";

// The store offer.
const engine::Size kStorePanelSize(500, 300);
const engine::Rect kStoreInner(26, 74, 185, 130);
const engine::Point kStoreCloseAt(402, 245);
constexpr const char* kPackImage = "ui/dialog/006035a.png";
const engine::Point kPackAt(17, 170);
const engine::Point kAmountAt(150, 200);
constexpr float kAmountHeight = 22;
const engine::Point kOldPriceAt(75, 129);
const engine::Point kStorePriceAt(75, 87);
constexpr const char* kStrikeImage = "ui/dialog/006035b.png";
const engine::Point kCountdownAt(155, 34);
constexpr float kCountdownWidth = 300;
constexpr const char* kBadgeImage = "ui/dialog/006037.png";
const engine::Point kBadgeAt(216, 69);
// Fixed text, not worked out from the pack's two prices, so it has to be changed by hand if the
// discount changes.
constexpr const char* kBadgeText = "-30%";
const engine::Point kBadgeTextAt(365, 180);
constexpr float kBadgeTextHeight = 32;
constexpr float kBadgeRotation = -20;
// The negative y puts the button 23 units beyond the panel's origin, outside the panel's own area.
const engine::Point kStoreBuyAt(115, -23);

// The position is the label's corner, not its centre, because the anchor is set to (0, 0). A
// caller that wants another anchor changes it on the returned label.
engine::LabelTTF* addText(engine::Node* panel, const std::string& text, const engine::Point& at,
                          const engine::Size& box, int tag) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, FONT_ZH_USE, kTextSize, box, engine::TextHAlignment::Center);
    label->setColor(kTextColour);
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    panel->addChild(label, 1, tag);
    return label;
}

// Scales the label to the given height, so its width follows from the text. The anchor decides
// which point stays put as the text grows: the item price uses (0.5, 0) and so stays centred.
engine::Node* addFntLabel(engine::Node* panel, const std::string& text, float height, const engine::Point& at,
                          const engine::Point& anchor, int tag) {
    engine::Node* label = panel_pieces::labelFnt(text, height);
    node_fit::toHeight(label, height);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    panel->addChild(label, 1, tag);
    return label;
}

// Returns null and adds nothing when the image gives no sprite, so callers that go on to size the
// picture test the result. The tag is left at -1 for pictures that need not be found again.
CustomerSprite* addPicture(engine::Node* panel, const std::string& image, const engine::Point& at,
                           const engine::Point& anchor, int tag = -1) {
    CustomerSprite* picture = CustomerSprite::create(image);
    if (picture) {
        picture->setAnchorPoint(anchor);
        picture->setPosition(at);
        panel->addChild(picture, 1, tag);
    }
    return picture;
}

}  // namespace

// The type is stored before building because update and menuCallback branch on it too. Any value
// other than the store type gives the item offer.
void BuyEveryDayOfferWindow::initWithType(int type) {
    type_ = type;
    if (type_ == kStoreOfferType)
        buildStoreOffer();
    else
        buildItemOffer();
}

// An earlier panel is removed first, so calling initWithType again replaces the content instead of
// stacking a second dialog. The caller's button list goes through here and gets the buy button
// afterwards, so the menu can be built only once this has returned.
void BuyEveryDayOfferWindow::buildFrame(const engine::Size& size, const engine::Rect& inner,
                                        const engine::Point& closeAt, std::vector<engine::MenuItem*>& items) {
    if (panel_)
        panel_->removeFromParent();
    panel_ = dialog_frame::centredContent(this, size);
    ViewCreateHelper::createCommandDilaog(panel_,
                                          engine::menuSelector(this, &BuyEveryDayOfferWindow::menuCallback),
                                          items, kFrameSize, {}, inner, closeAt);
    // The title label is looked up by its tag in the new panel, so the frame must have been
    // created by now.
    setLabelText(panel_->getChildByTag(kTitleTag), getLocalizedString("everyDayTeHui", "每日特惠"));
}

// Without a host or an offer row, the icon, count and price are left out, but the question, the
// money picture and the buttons still appear.
void BuyEveryDayOfferWindow::buildItemOffer() {
    std::vector<engine::MenuItem*> items;
    buildFrame(kItemPanelSize, kItemInner, kItemCloseAt, items);
    addText(panel_, getLocalizedString("everyDayTeHui1", "确定要购买每日特惠"), kQuestionAt, kQuestionBox,
            kQuestionTag);
    mox::Player* host = GameData::getInstance()->getPlayer();
    OfferConfig* offer = host ? GameConfig::getRow<OfferConfig>(host->offerId) : nullptr;
    if (offer) {
        if (CustomerSprite* icon = addPicture(panel_, ItemNameWithNum::itemImage(offer->itemId), kIconCentre,
                                              {0.5f, 0.5f}, kIconTag)) {
            ViewCreateHelper::fitTo(icon, kIconSide, kIconSide);
            // The icon is fitted into an 80 by 80 box round (220, 157), so this corner of the box
            // is (260, 197).
            const engine::Point corner = kIconCentre + engine::Point(kIconSide / 2, kIconSide / 2);
            engine::LabelTTF* count =
                addText(panel_, panel_pieces::numberText("x%d", offer->itemNum), corner, {}, kCountTag);
            // Replaces the (0, 0) anchor set by addText, so the label's other corner on the same
            // side sits on that point.
            count->setAnchorPoint({0, 1});
        }
        // The number stands before the x here and after it in the count: a price of 20 reads
        // "20x", an amount of 5 reads "x5".
        addFntLabel(panel_, panel_pieces::numberText("%dx", offer->needMoney()), kPriceHeight, kPriceAt,
                    {0.5f, 0}, kPriceTag);
    }
    if (CustomerSprite* money = addPicture(panel_, kMoneyIcon, kMoneyCentre, {0.5f, 0.5f}))
        ViewCreateHelper::fitTo(money, kMoneySide, kMoneySide);
    window_panel::addButton(items, getLocalizedString("buy", "购买"), kItemBuyImage,
                            engine::menuSelector(this, &BuyEveryDayOfferWindow::menuCallback), kItemBuyAt,
                            kBuyTag);
    // The menu takes the window's own touch priority, which keeps its buttons ahead of the windows
    // underneath.
    window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
}

// Without a host or a pack row the texts stay empty, but the labels are still created, so the code
// below can use them without a test.
void BuyEveryDayOfferWindow::buildStoreOffer() {
    std::vector<engine::MenuItem*> items;
    buildFrame(kStorePanelSize, kStoreInner, kStoreCloseAt, items);
    mox::Player* host = GameData::getInstance()->getPlayer();
    IngotConfig* pack = host ? GameConfig::getRow<IngotConfig>(host->moneyOffer) : nullptr;
    addPicture(panel_, kPackImage, kPackAt, {0, 0});
    addFntLabel(panel_, pack ? std::to_string(pack->count) : "", kAmountHeight, kAmountAt, {0, 0},
                kAmountTag);
    engine::LabelTTF* oldPrice =
        addText(panel_, pack ? pack->getOldPrice() : "", kOldPriceAt, {}, kOldPriceTag);
    // The line is as wide as the old price, so that label must be made first. It is then moved up
    // by half the label's height: for a height of 24, y goes from 129 to 141.
    if (engine::Scale9Sprite* strike = panel_pieces::addStretched(
            panel_, kStrikeImage, {kOldPriceAt, {oldPrice->getContentSize().width, 2}}, 2, kStrikeTag))
        strike->setPosition(kOldPriceAt + engine::Point(0, oldPrice->getContentSize().height / 2));
    addText(panel_, pack ? pack->getShowPrice() : "", kStorePriceAt, {}, kStorePriceTag);
    // Left empty here; update writes the remaining time into it.
    countdown_ = addText(panel_, "", kCountdownAt, {kCountdownWidth, 0}, kCountdownTag);
    addPicture(panel_, kBadgeImage, kBadgeAt, {0, 0});
    engine::Node* badgeText =
        addFntLabel(panel_, kBadgeText, kBadgeTextHeight, kBadgeTextAt, {0.5f, 0.5f}, kBadgeTextTag);
    badgeText->setRotation(kBadgeRotation);
    window_panel::addButton(items, getLocalizedString("buy", "购买"), dialog_frame::kLabelButtonImage,
                            engine::menuSelector(this, &BuyEveryDayOfferWindow::menuCallback), kStoreBuyAt,
                            kBuyTag);
    window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
    scheduleUpdate();
}

void BuyEveryDayOfferWindow::update(float /*dt*/) {
    // The update stays scheduled if the window is switched from the store offer to the item offer.
    // The countdown label went with the old panel then, so this test must come before any use of
    // it.
    if (type_ != kStoreOfferType)
        return;
    mox::Player* host = GameData::getInstance()->getPlayer();
    // A missing host counts as no time left and closes the window as well.
    const int left = host ? host->buyMoneyOfferTimeRetain() : 0;
    if (left < 1) {
        // Leaving the parent may drop the last reference to the window, so this one keeps it alive
        // until the method has returned.
        engine::RefPtr<BuyEveryDayOfferWindow> self(this);
        unscheduleUpdate();
        removeFromParent();
        return;
    }
    setLabelText(countdown_, getLocalizedString("retainTime", "剩余时间:") + stringFromTimeR(left));
}

// Handles the buttons of both layouts, told apart by tag. Buying closes the window at once,
// without waiting for the purchase to finish.
void BuyEveryDayOfferWindow::menuCallback(engine::Ref* sender) {
    // Both buttons close the window from inside its own menu.
    engine::RefPtr<BuyEveryDayOfferWindow> self(this);
    dialog_frame::tapSound();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            break;
        case kBuyTag:
            if (type_ != kStoreOfferType) {
                PlayerManager::getInstance()->buyOfferEveryDay();
            } else if (mox::Player* host = GameData::getInstance()->getPlayer()) {
                // The pack is looked up again at the tap, from the offer the host has at that
                // moment. If the host or the row is missing, nothing is bought and the window
                // still closes.
                if (IngotConfig* pack = GameConfig::getRow<IngotConfig>(host->moneyOffer))
                    MoxGoldManager::getInstance()->buyGold(pack->getProductID());
            }
            removeFromParent();
            break;
        default:
            break;
    }
}
