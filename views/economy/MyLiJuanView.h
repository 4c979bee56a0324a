#pragma once

#include "ui/CustomerLayer.h"
#include "views/economy/ItemTipHolder.h"

namespace engine {
class Layer;
class Node;
class Ref;
}  // namespace engine
class BuyNeedMoneyItem;
class ItemNameWithNum;

// The player's four vouchers with their counts, each with a button that buys one for premium money.
// Holding a voucher's picture shows its tooltip.
class MyLiJuanView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    // Buy buttons 1 to 4 and count widgets 5 to 8, one of each per voucher.
    static constexpr int kFirstBuyTag = 1;
    static constexpr int kFirstCountTag = 5;
    static constexpr int kDescTag = 101;
    static constexpr int kMenuTag = 300;
    static constexpr int kVouchers = 4;
    // The item row of the first voucher; the others follow it.
    static constexpr int kFirstVoucher = 4;

    static MyLiJuanView* create(int priority) { return createWithPriority<MyLiJuanView>(priority); }

    bool init() override;
    void createMyLiJuanLayer();
    // Every slot's price and count from the item table and the host's stock.
    void refreshView();
    void menuCallback(engine::Ref* sender);
    // The tooltip of the item at the screen point, replacing a shown one.
    void showItemInfo(int itemId, const engine::Point& point);
    void hideTipInfo();

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getPanel() const { return panel_; }
    // Slot 0 to 3.
    BuyNeedMoneyItem* getBuyButton(int slot) const;
    ItemNameWithNum* getCount(int slot) const;
    ItemInfoTip* getTip() const { return tip_.tip(); }

protected:
    friend class engine::Layer;
    MyLiJuanView() = default;

private:
    void buy(BuyNeedMoneyItem* button);
    // The tooltip follows the finger over the voucher pictures.
    void followTouch(engine::Touch* touch);

    engine::Layer* panel_ = nullptr;  // a child
    ItemTipHolder tip_;
};
