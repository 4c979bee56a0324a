/*
 * Builds a panel with four voucher slots, each a picture with its count above a buy button, and
 * handles purchases and tooltips. Slots are tied to their widgets by tag and to their items by a
 * fixed offset, so the view keeps no list of its own and looks children up in the panel when
 * needed. A purchase goes from the button through buy to PlayerManager, after which the view
 * either closes or rereads prices and stock. Touches take a separate path: began and moved place
 * or hide the tooltip, ended and cancelled hide it.
 */
#include "views/economy/MyLiJuanView.h"

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "world/GameMapUtil.h"
#include "world/LabelText.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(440, 282);
const engine::Rect kInner(14, 18, 410, 230);
const engine::Point kCloseAt(402, 244);
const engine::Color3B kTextColour{140, 60, 60};
const engine::Point kDescAt(50, 194);
const engine::Size kDescBox(340, 42);
constexpr float kDescSize = 20;
constexpr float kSlotX[] = {38, 140, 241, 342};
constexpr float kCountY = 94;
constexpr float kCountShift = 5;
constexpr float kBuyY = 32;
constexpr float kIconSide = 46;
// Where on the count widget the bought voucher appears.
const engine::Point kGainShift(25, 25);

// Slots 0 to 3 map to items 4 to 7, so the four item rows must stay consecutive.
int voucherOf(int slot) {
    return MyLiJuanView::kFirstVoucher + slot;
}

// Without a host player the stock reads as 0, so the panel can still be built.
int stockOf(int item) {
    mox::Player* host = model::hostPlayer();
    return host ? host->getItems(item) : 0;
}

int priceOf(int item) {
    ItemConfig* row = model::itemRow(item);
    return row ? row->buyMoney : 0;
}

}  // namespace

bool MyLiJuanView::init() {
    if (!CustomerLayer::init())
        return false;
    createMyLiJuanLayer();
    return true;
}

void MyLiJuanView::createMyLiJuanLayer() {
    panel_ = dialog_frame::centredContent(this, kSize);
    auto callback = engine::menuSelector(this, &MyLiJuanView::menuCallback);
    std::vector<engine::MenuItem*> items;
    // This call comes before the title text is set, because the title is then fetched from the
    // panel by its tag.
    ViewCreateHelper::createCommandDilaog(panel_, callback, items, kSize, {}, kInner, kCloseAt);
    setLabelText(panel_->getChildByTag(ViewCreateHelper::kTitleTag),
                 getLocalizedString("yourLiJuan", "您的礼卷"));
    auto* desc = engine::LabelTTF::create(getLocalizedString("getlijuanDesc", "您可以通过活动才获得"),
                                          FONT_ZH_USE, kDescSize, kDescBox, engine::TextHAlignment::Center);
    desc->setColor(kTextColour);
    desc->setAnchorPoint({0, 0});
    desc->setPosition(kDescAt);
    panel_->addChild(desc, 1, kDescTag);
    for (int slot = 0; slot < kVouchers; ++slot) {
        const int item = voucherOf(slot);
        ItemNameWithNum* count = ItemNameWithNum::create();
        count->initWithItemNumAndNeedNum4(ItemNameWithNum::itemImage(item), stockOf(item), kIconSide,
                                          kIconSide);
        if (engine::LabelTTF* label = count->getTextLabel())
            label->setColor(kTextColour);
        // The count sits 5 to the right of its button's x: slot 0 has its count at (43, 94) and
        // its button at (38, 32).
        count->setPosition(kSlotX[slot] + kCountShift, kCountY);
        panel_->addChild(count, 1, kFirstCountTag + slot);
        BuyNeedMoneyItem* buy = BuyNeedMoneyItem::create(getTouchPriority());
        // The local variable buy hides the method of the same name, hence the explicit this. The
        // cast relies on the button passing itself as the sender.
        buy->initWithItem(priceOf(item), this,
                          [this](engine::Ref* sender) { this->buy(static_cast<BuyNeedMoneyItem*>(sender)); });
        buy->setPosition(kSlotX[slot], kBuyY);
        panel_->addChild(buy, 1, kFirstBuyTag + slot);
    }
    window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
    refreshView();
}

// Gives null while the panel isn't built or when the tagged child has another type, so callers
// check the result.
BuyNeedMoneyItem* MyLiJuanView::getBuyButton(int slot) const {
    return panel_ ? dynamic_cast<BuyNeedMoneyItem*>(panel_->getChildByTag(kFirstBuyTag + slot)) : nullptr;
}

ItemNameWithNum* MyLiJuanView::getCount(int slot) const {
    return panel_ ? dynamic_cast<ItemNameWithNum*>(panel_->getChildByTag(kFirstCountTag + slot)) : nullptr;
}

void MyLiJuanView::refreshView() {
    for (int slot = 0; slot < kVouchers; ++slot) {
        const int item = voucherOf(slot);
        if (BuyNeedMoneyItem* buy = getBuyButton(slot))
            buy->setNum(priceOf(item));
        if (ItemNameWithNum* count = getCount(slot))
            count->changeNum(stockOf(item));
    }
}

// Only the close button acts here; purchases arrive through the lambda given to each buy button.
void MyLiJuanView::menuCallback(engine::Ref* sender) {
    // The close takes the window, and its menu, away inside the menu's own call.
    engine::RefPtr<MyLiJuanView> self(this);
    if (static_cast<engine::Node*>(sender)->getTag() == kCloseTag)
        removeFromParent();
}

void MyLiJuanView::buy(BuyNeedMoneyItem* button) {
    int slot = 0;
    // The slot is found by comparing pointers. A button that isn't on the panel leaves slot at 4,
    // and the check below returns before any item is derived from it.
    while (slot < kVouchers && getBuyButton(slot) != button)
        ++slot;
    ItemNameWithNum* count = getCount(slot);
    if (slot == kVouchers || !count)
        return;
    // A shortage opens the premium shop and closes this window inside the button's call.
    engine::RefPtr<MyLiJuanView> self(this);
    // The request is a dictionary from item id to amount: buying from slot 2 sends the key "6"
    // with the value 1.
    engine::Dictionary* need = engine::Dictionary::create();
    need->setObject(engine::Integer::create(1), std::to_string(voucherOf(slot)));
    // Both points start in panel coordinates and pass through world space before they become map
    // locations. For slot 0 the gain starts at (43, 94) + (25, 25) = (68, 119) and the spend at
    // (38, 32).
    const engine::Point gain = panel_->convertToWorldSpace(count->getPosition() + kGainShift);
    const engine::Point spend = panel_->convertToWorldSpace(button->getPosition());
    const int result =
        PlayerManager::getInstance()->buyMaterial(need, GameMapUtil::screenPositionToMapLocation(gain),
                                                  GameMapUtil::screenPositionToMapLocation(spend), true);
    // Every result other than kShort keeps the window open and rereads the stock, so the count
    // shown comes from the player's data and isn't added up here.
    if (result == PlayerManager::kShort)
        removeFromParent();
    else
        refreshView();
}

void MyLiJuanView::showItemInfo(int itemId, const engine::Point& point) {
    tip_.show(this, itemId, point);
}

void MyLiJuanView::hideTipInfo() {
    tip_.hide();
}

// Runs for the first touch and again for each move, so sliding from one picture to the next
// switches the tooltip, and sliding off them all hides it. The hit test uses panel coordinates,
// while the tooltip is given the raw touch location.
void MyLiJuanView::followTouch(engine::Touch* touch) {
    const engine::Point location = touch->getLocation();
    const engine::Point inPanel = panel_->convertToNodeSpace(location);
    for (int slot = 0; slot < kVouchers; ++slot) {
        ItemNameWithNum* count = getCount(slot);
        if (count && count->boundingBox().containsPoint(inPanel)) {
            showItemInfo(voucherOf(slot), location);
            return;
        }
    }
    hideTipInfo();
}

// The base class decides first; once it accepts, the touch is claimed even when it lies on no
// picture, so a finger that starts beside a voucher can still slide onto it.
bool MyLiJuanView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    followTouch(touch);
    return true;
}

void MyLiJuanView::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    followTouch(touch);
}

void MyLiJuanView::touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    hideTipInfo();
}

void MyLiJuanView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}
