#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/TableView.h"

namespace engine {
class Layer;
class LabelTTF;
class Node;
class Ref;
class Scale9Sprite;
}  // namespace engine
class BuyNeedMoneyItem;
class CustomerSprite;
class PlayerOrder;

// One slot of the roadside shop window: a listing on sale, a sold slot, an empty one, a slot to buy
// (status 5) or one that more friends unlock (status 6), drawn for the host's own shop or for another
// farm's. It redraws itself whenever its slot is posted as changed.
class PlayerOrderCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 106;
    static constexpr float kHeight = 111;
    // The placeholders the shop window adds after the host's slots.
    static constexpr int kBuySlotStatus = 5;
    static constexpr int kFriendSlotStatus = 6;
    static constexpr float kPressedScale = 0.8f;
    static constexpr float kPressSeconds = 0.2f;

    static PlayerOrderCell* create();
    ~PlayerOrderCell() override;

    void initWithOrder(PlayerOrder* order);
    void refreshView();
    // "PLAYER_ORDER_CHANGE": the posted slot at this cell's position redraws this cell.
    void orderInfoChange(engine::Ref* object);
    // The press feedback: the content shrinks, and comes back.
    void cellSelect();
    void cellUnselect();
    // Whether a tap on the slot-to-buy may buy: always without the tap-twice setting; with it, only a
    // tap while the price button is armed (a first tap arms it).
    bool isClickInAddCapacity();

    // The slot belongs to the host: named after the host, or nameless in the host's own shop.
    static bool isHostSlot(const PlayerOrder* order);
    // Another player's listing the host may not buy: above the host's level, or of an item without
    // a row.
    static bool isLockedForHost(const PlayerOrder* order);

    PlayerOrder* getOrder() const { return order_.get(); }
    engine::Layer* getContent() const { return content_; }
    CustomerSprite* getBackground() const { return background_; }
    CustomerSprite* getIcon() const { return icon_; }
    engine::Node* getCountLabel() const { return count_; }
    engine::Node* getPriceLabel() const { return price_; }
    CustomerSprite* getPriceBar() const { return priceBar_; }
    CustomerSprite* getGoldIcon() const { return goldIcon_; }
    engine::Node* getSoldLabel() const { return soldLabel_; }
    engine::Node* getSoldStamp() const { return stamp_; }
    engine::LabelTTF* getBuyerName() const { return buyerName_; }
    CustomerSprite* getAdvertMark() const { return advertMark_; }
    engine::Node* getTextLabel() const { return text_; }
    CustomerSprite* getFriendsIcon() const { return friendsIcon_; }
    BuyNeedMoneyItem* getPriceButton() const { return priceButton_; }
    CustomerSprite* getLockCover() const { return lockCover_; }
    engine::Node* getLockLabel() const { return lockLabel_; }

protected:
    PlayerOrderCell() = default;

private:
    bool init() override;
    void showPicture(const std::string& image, bool grey);
    void showCount(int count);
    void showPrice(int gold);
    void showText(const std::string& text, float scale);
    void showLock();

    engine::RefPtr<PlayerOrder> order_;
    engine::Layer* content_ = nullptr;  // children
    CustomerSprite* background_ = nullptr;
    CustomerSprite* icon_ = nullptr;
    engine::Node* count_ = nullptr;
    CustomerSprite* priceBar_ = nullptr;
    engine::Node* price_ = nullptr;
    CustomerSprite* goldIcon_ = nullptr;
    engine::Node* soldLabel_ = nullptr;
    CustomerSprite* advertMark_ = nullptr;
    engine::Node* stamp_ = nullptr;
    engine::LabelTTF* buyerName_ = nullptr;
    engine::Scale9Sprite* buyerBacking_ = nullptr;
    engine::Node* text_ = nullptr;
    CustomerSprite* friendsIcon_ = nullptr;
    BuyNeedMoneyItem* priceButton_ = nullptr;
    CustomerSprite* lockCover_ = nullptr;
    engine::Node* lockLabel_ = nullptr;
};
