#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"
#include "views/economy/ItemTipHolder.h"

namespace engine {
class Layer;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class ItemNameWithNum;
class OrderItemView;
class SystemOrder;

// The order board: a card per cart order of the host and, for the selected one, its needs with the
// host's stock, its rewards and customer, and deliver and trash; a cooling order shows its wait and
// the price to end it. It follows the host through "PLAYER_INFO_CHANGE" and the clock every frame.
class SystemOrderView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kDeliverTag = 1;
    static constexpr int kTrashTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kCards = 9;
    static constexpr int kNeedRows = 6;
    // Tags inside a need row.
    static constexpr int kRowCountTag = 1;
    static constexpr int kRowPictureTag = 2;
    static constexpr int kRowDoneTag = 3;
    static constexpr int kPriceTag = 100;
    static constexpr const char* kTrashSound = "Trash.mp3";
    static constexpr const char* kTrashImage = "ui/dialog/008037.png";
    static constexpr const char* kDeliverImage = "ui/dialog/011022.png";
    static constexpr const char* kBackdropImage = "ui/dialog/011001.png";

    static SystemOrderView* create(int priority) { return createWithPriority<SystemOrderView>(priority); }
    ~SystemOrderView() override;

    bool init() override;
    void refreshOrderList();
    void playerInfoChange(engine::Ref* object);
    void itemSelect(int index);
    void update(float dt) override;
    void menuCallback(engine::Ref* sender);
    void speedMenuCallback(engine::Ref* sender);
    // Delivers the order the delivery was asked for; a delivery that goes through closes the board.
    void finishCurOrder(SystemOrder* order);
    void cancelCurOrder();
    void speedUpCurCoolTime();
    void showItemInfo(int itemId, const engine::Point& point);
    void hideTipInfo();

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getFrame() const { return frame_; }
    engine::Layer* getDetail() const { return detail_; }
    engine::Layer* getCoolDown() const { return coolDown_; }
    OrderItemView* getCard(int i) const { return cards_[i]; }
    engine::Layer* getNeedRow(int q) const { return rows_[q]; }
    int getSelectedIndex() const { return selectedIndex_; }
    SystemOrder* getSelectedOrder() const { return selected_.get(); }
    engine::MenuItem* getDeliverButton() const { return deliver_; }
    engine::MenuItem* getTrashButton() const { return trash_; }
    engine::Layer* getSpeedUp() const { return speedUp_; }
    engine::Node* getWaitLabel() const { return wait_; }
    engine::Node* getTimeLimitLabel() const { return timeLimit_; }
    engine::Node* getCustomerName() const { return name_; }
    ItemNameWithNum* getCardReward() const { return cardReward_; }
    ItemNameWithNum* getExpReward() const { return expReward_; }
    ItemNameWithNum* getGoldReward() const { return goldReward_; }
    // The item id each need row shows (0 for a hidden row).
    const std::vector<int>& getRowItems() const { return rowItems_; }
    // The price shown on the speed-up button.
    int getShownPrice() const;
    ItemInfoTip* getTip() const { return tip_.tip(); }

protected:
    friend class engine::Layer;
    SystemOrderView();

private:
    void buildDetail();
    void buildButtons();
    void buildCoolDown();
    void hideGroups();
    int orderCount() const;
    void showPicture(const std::string& image);

    engine::Layer* frame_ = nullptr;  // children
    engine::Layer* detail_ = nullptr;
    engine::Layer* coolDown_ = nullptr;
    std::vector<OrderItemView*> cards_;  // retained
    std::vector<engine::Layer*> rows_;   // retained
    std::vector<int> rowItems_;
    int selectedIndex_ = 0;
    engine::RefPtr<SystemOrder> selected_;
    OrderItemView* selectedCard_ = nullptr;
    engine::Node* name_ = nullptr;
    engine::Node* picture_ = nullptr;
    ItemNameWithNum* cardReward_ = nullptr;
    ItemNameWithNum* expReward_ = nullptr;
    ItemNameWithNum* goldReward_ = nullptr;
    engine::Node* timeLimit_ = nullptr;
    engine::MenuItem* trash_ = nullptr;
    engine::MenuItem* deliver_ = nullptr;
    engine::Layer* speedUp_ = nullptr;
    engine::Node* wait_ = nullptr;
    ItemTipHolder tip_;
};
