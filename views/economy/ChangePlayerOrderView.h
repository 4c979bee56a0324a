#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
}  // namespace engine
class MenuItemSingleImage;
class NumWithIconLayer;
class PlayerOrder;

// A listing on sale in the host's roadside shop: withdraw it for premium money, or advertise it (free
// when the advert is ready, else after paying the wait off). Opened by the shop window as its child.
class ChangePlayerOrderView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kWithdrawTag = 1;
    static constexpr int kAdvertTag = 2;
    static constexpr const char* kWithdrawSound = "Trash.mp3";

    static ChangePlayerOrderView* create(int priority) {
        return createWithPriority<ChangePlayerOrderView>(priority);
    }

    bool init() override;
    void initWithOrder(PlayerOrder* order);
    void update(float dt) override;
    void menuCallback(engine::Ref* sender);

    PlayerOrder* getOrder() const { return order_.get(); }
    engine::Layer* getPanel() const { return panel_; }
    engine::Node* getWaitLabel() const { return waitLabel_; }
    engine::Node* getCaption() const { return caption_; }
    NumWithIconLayer* getAdvertPrice() const { return advertPrice_; }
    NumWithIconLayer* getWithdrawPrice() const { return withdrawPrice_; }
    MenuItemSingleImage* getAdvertButton() const { return advertButton_; }
    MenuItemSingleImage* getWithdrawButton() const { return withdrawButton_; }
    engine::Node* getCountLabel() const { return countLabel_; }
    engine::Node* getPriceLabel() const { return priceLabel_; }

protected:
    friend class engine::Layer;
    ChangePlayerOrderView() = default;

private:
    engine::RefPtr<PlayerOrder> order_;
    engine::Layer* panel_ = nullptr;  // children
    engine::Node* waitLabel_ = nullptr;
    engine::Node* caption_ = nullptr;
    NumWithIconLayer* advertPrice_ = nullptr;
    NumWithIconLayer* withdrawPrice_ = nullptr;
    MenuItemSingleImage* advertButton_ = nullptr;
    MenuItemSingleImage* withdrawButton_ = nullptr;
    engine::Node* countLabel_ = nullptr;
    engine::Node* priceLabel_ = nullptr;
    engine::Node* icon_ = nullptr;
};
