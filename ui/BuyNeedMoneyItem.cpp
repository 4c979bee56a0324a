/*
 * Builds a buy button with a price tag and passes taps on to the owner. init creates the button,
 * its menu and the price tag, so it has to succeed before either initWithItem is called, since
 * both write to those children. The item form works out a price and hands over to the price form,
 * which stores the callback that buttonTapped later calls.
 */
#include "ui/BuyNeedMoneyItem.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Log.h"
#include "engine/scene/Menu.h"
#include "model/ItemConfig.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NodeLayout.h"
#include "ui/NumWithIconLayer.h"

bool BuyNeedMoneyItem::init() {
    if (!CustomerLayer::init())
        return false;
    setTouchEnabled(false);
    button_ = MenuItemSingleImage::create(kButtonImage,
                                          engine::menuSelector(this, &BuyNeedMoneyItem::buttonTapped));
    if (!button_)
        return false;
    button_->setTag(kButtonTag);
    node_layout::placeByLowerLeft(button_, kButtonCorner);
    // The setting is read once here; a later change of it does not reach this button.
    button_->setNeedSecondConfirm(GameData::getInstance()->needSecondConfirm());
    menu_ = engine::Menu::createWithItems({button_});
    menu_->setPosition(0, 0);
    // Served before the widget's own layer until the owner's priority is known.
    menu_->setTouchPriority(getTouchPriority() + kMenuPriorityOffset);
    addChild(menu_, 0, kMenuTag);
    priceTag_ = NumWithIconLayer::create();
    priceTag_->initForMoneyBG(0);
    addChild(priceTag_);
    setContentSize(engine::Size(kWidth, kHeight));
    return true;
}

void BuyNeedMoneyItem::initWithItem(int price, engine::Ref* target, engine::MenuCallback callback) {
    callback_ = std::move(callback);
    // With a target that is null or no CustomerLayer, the menu keeps the priority set in init.
    if (auto* owner = dynamic_cast<CustomerLayer*>(target))
        menu_->setTouchPriority(owner->getTouchPriority() + kMenuPriorityOffset);
    setNum(price);
}

void BuyNeedMoneyItem::initWithItem(int itemId, int count, engine::Ref* target,
                                    engine::MenuCallback callback) {
    itemId_ = itemId;
    count_ = count;
    int price = 0;
    // An unknown item is logged and priced 0, but the callback is still set.
    if (const ItemConfig* item = GameConfig::getRow<ItemConfig>(itemId)) {
        price = item->needMoney(count);
    } else {
        engine::log("BuyNeedMoneyItem: no item %d", itemId);
    }
    initWithItem(price, target, std::move(callback));
}

void BuyNeedMoneyItem::setNum(int price) {
    priceTag_->setNum(price);
}

engine::Point BuyNeedMoneyItem::getAddBtnPosition() const {
    return button_->getPosition();
}

void BuyNeedMoneyItem::buttonTapped(engine::Ref*) {
    AudioManager::getInstance()->addSoundToList(MenuItemSingleImage::kTapSound);
    if (callback_) {
        // The callback may remove this widget from its parent; the extra reference keeps it, and
        // the callback stored in it, alive until the call returns.
        engine::RefPtr<BuyNeedMoneyItem> hold(this);
        callback_(this);
    }
}
