#pragma once

#include <functional>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Dictionary;
class Sprite;
}  // namespace engine
class BuyNeedMoneyItem;
class ItemNameWithNum;

// A row of at most three required materials: each the item's icon with the owned and needed counts,
// and under it a done mark (enough owned) or a premium-money buy button for the missing count. The
// owner decides what a buy button does; an id without an item row (gold, premium money, experience,
// unknown ids) gets no price and so no buy button.
class NeedItemAndBuyLayer : public CustomerLayer {
public:
    static constexpr int kMaxColumns = 3;
    static constexpr float kColumnGap = 96;
    static constexpr float kIconY = 79;
    static constexpr float kIconSide = 70;
    static constexpr int kBuyButtonPriority = -301000;
    static constexpr const char* kDoneImage = "ui/dialog/003004.png";

    // One shown material.
    struct Column {
        int id = 0;
        ItemNameWithNum* icon = nullptr;
        BuyNeedMoneyItem* buy = nullptr;  // null when owned or when the id has no row
        engine::Sprite* done = nullptr;   // null while short
    };

    static NeedItemAndBuyLayer* create(int priority) {
        return createWithPriority<NeedItemAndBuyLayer>(priority);
    }

    // Adds the columns of the need (id text -> count) in its order; the owner empties the row first.
    void initWithDict(engine::Dictionary* need, engine::Ref* target, engine::MenuCallback callback);
    // Removes every column.
    void clear();
    const std::vector<Column>& getColumns() const { return columns_; }
    void menuCallback(engine::Ref* /*sender*/) {}

    // What a buy button's owner does with it: buys its missing count, the premium money flying off
    // from the button and the items flying in from 100 points above it. Bought, the owner refreshes;
    // short of premium money (the premium window is open), the owner closes. A sender that is no buy
    // button buys nothing.
    static void buyMissing(engine::Ref* sender, CustomerLayer* owner, const std::function<void()>& refresh);

protected:
    friend class engine::Layer;
    NeedItemAndBuyLayer() = default;

private:
    std::vector<Column> columns_;
};
