#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/TableView.h"

namespace engine {
class LabelTTF;
class Layer;
class Node;
}  // namespace engine
class BuyNeedMoneyItem;
class CustomerSprite;
class NpcConfig;
class PlayerExploreNPC;
class ShowCreateTime;

// One row of the tavern window's list: an adventurer for hire (its hire-list position), a hired
// adventurer with its status, helper badge and cool-down bubble, an empty hiring slot, or the entry
// that buys one more slot. The window routes the touches: the cell only answers what a point hits.
class NpcInfoCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 340;
    static constexpr float kHeight = 130;
    // The countdown bubble's own menu is never reached: the window asks isClickInImage1.
    static constexpr int kCountdownPriority = -128;
    static constexpr int kAddSlotPriority = -301000;

    static NpcInfoCell* create();

    // A tavern entry: the kind's row and its hire-list position.
    void initWithConfig(NpcConfig* row, int position);
    // A hired adventurer.
    void initWithObject(PlayerExploreNPC* npc);
    // An empty hiring slot.
    void initWithFreeInfo();
    // The entry that buys one more slot, with the slot's premium price.
    void initWithAddCapacity();
    // The information layer of a tavern entry or a hired adventurer.
    void refreshCellInfo();
    // The status, the cool-down bubble and the button follow the model every frame.
    void update(float dt) override;

    // The action button (hire, dismiss), in screen space.
    bool isClickInImage(const engine::Point& screen) const;
    // The cool-down bubble's speed-up button, only while the bubble shows; a two-tap button answers
    // whether it was armed (and is armed, or fired).
    bool isClickInImage1(const engine::Point& screen);
    // The add-slot price button, with the same two-tap rule.
    bool isClickInAddCapacity(const engine::Point& screen);

    NpcConfig* getConfig() const { return row_.get(); }
    PlayerExploreNPC* getNpc() const { return npc_.get(); }
    int getHirePosition() const { return position_; }
    engine::Layer* getInfoLayer() const { return info_; }
    engine::Layer* getAddLayer() const { return add_; }
    engine::LabelTTF* getFreeLabel() const { return free_; }
    engine::LabelTTF* getStatusLabel() const { return status_; }
    engine::LabelTTF* getButtonLabel() const { return buttonLabel_; }
    CustomerSprite* getButton() const { return button_; }
    CustomerSprite* getHead() const { return head_; }
    engine::Node* getBadge() const { return badge_; }
    ShowCreateTime* getCountdown() const { return countdown_; }
    BuyNeedMoneyItem* getAddButton() const { return addButton_; }
    engine::LabelTTF* getValue(int line) const { return values_[line]; }

protected:
    NpcInfoCell();
    ~NpcInfoCell() override;
    bool init() override;

private:
    void buildInfo();
    void buildAdd();
    void showOnly(engine::Node* shown);
    void setHead(const std::string& picture);
    void showButton(const char* key, const char* fallback, bool grey);
    void followTavernEntry();

    engine::RefPtr<NpcConfig> row_;
    engine::RefPtr<PlayerExploreNPC> npc_;
    int position_ = -1;
    engine::Layer* info_ = nullptr;  // children
    engine::Layer* add_ = nullptr;
    engine::LabelTTF* free_ = nullptr;
    engine::Node* headSlot_ = nullptr;
    CustomerSprite* head_ = nullptr;
    engine::LabelTTF* status_ = nullptr;
    engine::LabelTTF* values_[3] = {};
    engine::Node* badge_ = nullptr;
    ShowCreateTime* countdown_ = nullptr;
    CustomerSprite* button_ = nullptr;
    engine::LabelTTF* buttonLabel_ = nullptr;
    BuyNeedMoneyItem* addButton_ = nullptr;
};
