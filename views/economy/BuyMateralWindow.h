#pragma once

#include "views/economy/MaterialListWindow.h"

namespace engine {
class Node;
}  // namespace engine
class MenuItemSingleImage;

// The missing-materials window of the material gate: the missing items with their counts and one
// button that buys them all for premium money. The callback gets 1 after the purchase and 0 when the
// window is closed; too little premium money opens the premium window and closes this one without an
// answer. An id without an item row (gold, premium money, experience, unknown ids) has no price: it stays out
// of the total and buying is off.
class BuyMateralWindow : public MaterialListWindow {
public:
    static constexpr int kBuyTag = 1;
    static constexpr int kBuyLayerTag = 200;
    static constexpr int kPriceTag = 100;
    static constexpr int kTextTag = 101;
    static constexpr float kTitleWidth = 350;
    static constexpr float kTextScale = 0.8f;

    static BuyMateralWindow* create(int priority) { return createWithPriority<BuyMateralWindow>(priority); }

    bool init() override;
    // The missing counts (id text -> count), the answer and whether the bought items fly in.
    void initWithDict(engine::Dictionary* missing, Callback callback, bool showGain);
    void menuCallback(engine::Ref* sender);

    // Count x the premium price of every entry that has an item row.
    static int totalPrice(engine::Dictionary* missing);
    int getTotalPrice() const { return total_; }
    MenuItemSingleImage* getBuyButton() const { return buyButton_; }
    engine::Node* getPriceLabel() const { return priceLabel_; }

protected:
    friend class engine::Layer;
    BuyMateralWindow() = default;

private:
    bool showGain_ = false;
    int total_ = 0;
    MenuItemSingleImage* buyButton_ = nullptr;  // children
    engine::Node* priceLabel_ = nullptr;
};
