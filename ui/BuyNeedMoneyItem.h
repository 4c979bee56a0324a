#pragma once

#include "engine/scene/MenuItem.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Menu;
}  // namespace engine

class MenuItemSingleImage;
class NumWithIconLayer;

// A buy button with a premium-money price tag; a tap (the second one when the player asks for tap-twice
// buying) calls the owner with this widget, from which the owner reads the item and count.
class BuyNeedMoneyItem : public CustomerLayer {
public:
    static constexpr const char* kButtonImage = "ui/dialog/003005.png";
    static constexpr engine::Point kButtonCorner{5, 25};
    static constexpr int kButtonTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr float kWidth = 61;
    static constexpr float kHeight = 75;
    static constexpr int kMenuPriorityOffset = -128;

    static BuyNeedMoneyItem* create(int priority) { return createWithPriority<BuyNeedMoneyItem>(priority); }

    bool init() override;
    // When the target is a CustomerLayer the button is served at its priority - 128.
    void initWithItem(int price, engine::Ref* target, engine::MenuCallback callback);
    // The price of count units of the item (0 for an unknown item).
    void initWithItem(int itemId, int count, engine::Ref* target, engine::MenuCallback callback);
    void setNum(int price);

    int getItemId() const { return itemId_; }
    int getCount() const { return count_; }
    MenuItemSingleImage* getAddBtn() const { return button_; }
    engine::Point getAddBtnPosition() const;
    NumWithIconLayer* getPriceTag() const { return priceTag_; }

    BuyNeedMoneyItem() = default;

private:
    void buttonTapped(engine::Ref* sender);

    int itemId_ = 0;
    int count_ = 0;
    engine::MenuCallback callback_;
    MenuItemSingleImage* button_ = nullptr;  // children
    engine::Menu* menu_ = nullptr;
    NumWithIconLayer* priceTag_ = nullptr;
};
