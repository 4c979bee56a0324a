/*
 * Declares the selling window with its limits, repeat timings and selection state. create builds
 * the widgets; initWithOrder then binds the slot and fills the first list, and the touch and menu
 * handlers change the selection from there. Choosing a store sets item, count and price back to 0,
 * so an item_ of 0 means nothing is picked. The getters hand out the widgets as plain pointers,
 * which stay valid only while the node tree keeps them.
 */
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class CapacityProgressLayer;
class CustomerSprite;
class MenuItemSingleImage;
class NumWithIconLayer;
class PlayerOrder;

// Puts goods on sale in an empty slot of the host's roadside shop: the item from the granary or the
// warehouse, the count (1 to 10, at most the stock), the price (up to the item's ceiling) and the
// advert. Held step buttons repeat. Opened by the shop window as its child.
class SelectItemForPlayerOrderView : public CustomerLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    // The step tags must stay consecutive and in this order: with kCountDownTag taken off they
    // index both stepButtons_ and the button positions.
    static constexpr int kCountDownTag = 1;
    static constexpr int kCountUpTag = 2;
    static constexpr int kPriceDownTag = 3;
    static constexpr int kPriceUpTag = 4;
    static constexpr int kAdvertTag = 5;
    static constexpr int kSellTag = 6;
    static constexpr int kTitleTag = 100;
    static constexpr int kMenuTag = 300;
    static constexpr int kMaxCount = 10;
    // In seconds. A held button waits this long before its first repeat, then goes on at the
    // interval of its kind: two count steps or five price steps a second.
    static constexpr float kFirstRepeat = 1.0f;
    static constexpr float kCountRepeat = 0.5f;
    static constexpr float kPriceRepeat = 0.2f;
    static constexpr const char* kSellSound = "pickup.mp3";

    static SelectItemForPlayerOrderView* create(int priority) {
        return createWithPriority<SelectItemForPlayerOrderView>(priority);
    }

    bool init() override;
    // Call it after create; the sell button does nothing while order_ is null.
    void initWithOrder(PlayerOrder* order);
    void typeSelect(int kind);
    void itemSelect(int itemId);
    void changeNum(int count);
    void changeGold(int price);
    void autochange(float dt);
    void menuSelectCallback(engine::Ref* sender, int state);
    void menuCallback(engine::Ref* sender);
    void update(float dt) override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // The highest price of the item's listing of that count.
    static int ceiling(int itemId, int count);

    int getKind() const { return kind_; }
    int getItem() const { return item_; }
    int getCount() const { return count_; }
    int getPrice() const { return price_; }
    bool getUseAd() const { return useAd_; }
    const std::vector<int>& getItemIds() const { return itemIds_; }
    const std::vector<engine::Layer*>& getCells() const { return cells_; }
    engine::Layer* getFrame() const { return frame_; }
    engine::Layer* getListContent() const { return content_; }
    engine::ScrollView* getList() const { return list_; }
    // Any kind other than 1 means the warehouse. The result is null if that tab's image did not
    // load.
    engine::Node* getTab(int kind) const { return kind == 1 ? granaryTab_ : warehouseTab_; }
    engine::Node* getCountLabel() const { return countLabel_; }
    engine::Node* getPriceLabel() const { return priceLabel_; }
    engine::Node* getWaitLabel() const { return waitLabel_; }
    engine::Node* getAdvertCaption() const { return publicCaption_; }
    engine::Node* getFreeAdCaption() const { return freeCaption_; }
    engine::Node* getCheckMark() const { return checkMark_; }
    NumWithIconLayer* getAdvertPrice() const { return advertPrice_; }
    MenuItemSingleImage* getAdvertButton() const { return advertButton_; }
    engine::MenuItem* getSellButton() const { return sellButton_; }
    // Takes tags 1 to 4, giving indices 0 to 3; the range is not checked.
    engine::MenuItem* getStepButton(int tag) const { return stepButtons_[tag - kCountDownTag]; }

protected:
    // The constructor is protected, and this friendship lets engine::Layer reach it.
    friend class engine::Layer;
    SelectItemForPlayerOrderView() = default;

private:
    void createLeftLayer(std::vector<engine::MenuItem*>& items);
    void createRightLayer(std::vector<engine::MenuItem*>& items);
    void stopRepeat();
    int owned() const;
    void showItemIcon();

    engine::RefPtr<PlayerOrder> order_;
    int kind_ = 1;
    int item_ = 0;
    int count_ = 0;
    int price_ = 0;
    bool useAd_ = false;
    // Runs parallel to cells_: the item at an index belongs to the cell at the same index.
    std::vector<int> itemIds_;
    std::vector<engine::Layer*> cells_;  // children of the list's content
    // Tag of the step button last pressed; autochange reads it to know what to change.
    int heldTag_ = 0;
    // Counts the price repeats of the current hold and sets the size of the next stride; each
    // press starts it at 0 again.
    int steps_ = 0;
    // True from the start of a touch until the list scrolls or zooms or the touch ends.
    bool tap_ = false;
    engine::Layer* frame_ = nullptr;  // children
    CapacityProgressLayer* progress_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Layer* content_ = nullptr;
    engine::Node* granaryTab_ = nullptr;
    engine::Node* warehouseTab_ = nullptr;
    // Null while no item is picked, and replaced with each pick.
    CustomerSprite* itemIcon_ = nullptr;
    engine::Node* countLabel_ = nullptr;
    engine::Node* priceLabel_ = nullptr;
    engine::Node* publicCaption_ = nullptr;
    engine::Node* freeCaption_ = nullptr;
    engine::Node* waitLabel_ = nullptr;
    engine::Node* checkMark_ = nullptr;
    NumWithIconLayer* advertPrice_ = nullptr;
    MenuItemSingleImage* advertButton_ = nullptr;
    engine::MenuItem* sellButton_ = nullptr;
    engine::MenuItem* stepButtons_[4] = {};
};
