#pragma once

#include <vector>

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Node;
class Ref;
}  // namespace engine

// The confirmation of a special offer. Any type but 0 is the day's item offer (the host's due
// OfferConfig row, paid in premium money), which the newspaper opens; type 0 is the store's pack offer
// (the host's IngotConfig row of moneyOffer, bought through the store) with the time it has left, after
// which the window closes. The buy button buys and closes, whatever the result.
class BuyEveryDayOfferWindow : public CustomerLayer {
public:
    static constexpr int kStoreOfferType = 0;
    static constexpr int kItemOfferType = 1;
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr int kMenuTag = 300;
    static constexpr int kTitleTag = 100;
    // Item offer.
    static constexpr int kQuestionTag = 101;
    static constexpr int kIconTag = 102;
    static constexpr int kCountTag = 103;
    static constexpr int kPriceTag = 104;
    // Store offer.
    static constexpr int kAmountTag = 101;
    static constexpr int kOldPriceTag = 102;
    static constexpr int kStorePriceTag = 103;
    static constexpr int kCountdownTag = 104;
    static constexpr int kBadgeTextTag = 105;
    static constexpr int kStrikeTag = 2;

    static BuyEveryDayOfferWindow* create(int priority) {
        return createWithPriority<BuyEveryDayOfferWindow>(priority);
    }

    void initWithType(int type);
    void update(float dt) override;
    void menuCallback(engine::Ref* sender);

    int getType() const { return type_; }
    engine::Layer* getPanel() const { return panel_; }
    engine::Node* getCountdown() const { return countdown_; }

protected:
    friend class engine::Layer;
    BuyEveryDayOfferWindow() = default;

private:
    void buildItemOffer();
    void buildStoreOffer();
    // The dialog frame, title and close button of both panels into a new centred panel of that size.
    void buildFrame(const engine::Size& size, const engine::Rect& inner, const engine::Point& closeAt,
                    std::vector<engine::MenuItem*>& items);

    int type_ = kItemOfferType;
    engine::Layer* panel_ = nullptr;  // children
    engine::Node* countdown_ = nullptr;
};
