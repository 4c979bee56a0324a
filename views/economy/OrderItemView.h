#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Node;
}  // namespace engine
class CustomerSprite;
class ItemNameWithNum;
class SystemOrder;

// One card of the order board: the customer's name and the gold, experience and card rewards of a cart
// order, a mark when the host holds every needed item and one for a time limit. A cooling order shows
// only the grey background; the card follows the order every frame, so a cool-down ends on its own.
class OrderItemView : public engine::Layer {
public:
    static constexpr const char* kBackground = "ui/dialog/011003.png";
    static constexpr const char* kSelectedBackground = "ui/dialog/011005.png";
    static constexpr const char* kCoolingBackground = "ui/dialog/011007.png";
    static constexpr const char* kUnknownCardImage = "ui/dialog/006032b.png";
    static constexpr const char* kDoneMark = "ui/dialog/003004.png";
    static constexpr const char* kTimeLimitMark = "ui/dialog/011021.png";
    // The order's card field: a card drawn at delivery.
    static constexpr int kDrawnCard = -1;

    static OrderItemView* create();

    bool init() override;
    void initWithSysOrder(SystemOrder* order);
    void select();
    void unselect();
    void update(float dt) override;

    // The picture of a card reward: the unknown card for one drawn at delivery, else the item's.
    static std::string cardImage(int card);

    SystemOrder* getOrder() const { return order_.get(); }
    bool isSelected() const { return selected_; }
    // The background's picture file now shown.
    const std::string& getBackgroundImage() const { return backgroundImage_; }
    engine::Node* getName() const { return name_; }
    ItemNameWithNum* getGold() const { return gold_; }
    ItemNameWithNum* getExp() const { return exp_; }
    ItemNameWithNum* getCard() const { return card_; }
    engine::Node* getDoneMark() const { return doneMark_; }
    engine::Node* getTimeLimitMark() const { return timeMark_; }

private:
    OrderItemView() = default;
    void showBackground(const char* image);

    engine::RefPtr<SystemOrder> order_;
    bool selected_ = false;
    CustomerSprite* background_ = nullptr;  // children
    std::string backgroundImage_;
    engine::Node* name_ = nullptr;
    ItemNameWithNum* gold_ = nullptr;
    ItemNameWithNum* exp_ = nullptr;
    ItemNameWithNum* card_ = nullptr;
    engine::Node* doneMark_ = nullptr;
    engine::Node* timeMark_ = nullptr;
};
