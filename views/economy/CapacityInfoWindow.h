#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/ScrollView.h"
#include "ui/CustomerLayer.h"
#include "views/economy/ItemTipHolder.h"

namespace engine {
class Dictionary;
class Layer;
class MenuItem;
class Ref;
}  // namespace engine
class CapacityProgressLayer;
class ItemInfoTip;

// What the granary (kind 1) or the warehouse (any other kind) holds: the store's name with its
// count and capacity, the storage bar, the stored items in two columns, largest count first, and the
// button to the upgrade window. Holding a finger 0.4 s on an item shows its tooltip.
class CapacityInfoWindow : public CustomerLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kAddTag = 1;
    static constexpr int kTitleTag = 100;
    static constexpr int kMenuTag = 300;
    static constexpr float kViewHeight = 300;
    static constexpr float kRowHeight = 70;
    static constexpr float kColumnGap = 110;
    static constexpr float kCellSide = 60;
    static constexpr float kHoldSeconds = 0.4f;
    static constexpr int kMoveTolerance = 40;

    static CapacityInfoWindow* create(int priority) {
        return createWithPriority<CapacityInfoWindow>(priority);
    }

    bool init() override;
    void initWithType(int kind);
    void menuCallback(engine::Ref* sender);
    void showItemInfo(int itemId, const engine::Point& point);
    void showTipCallBack(float dt);
    void hideTipInfo();

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The stored items shown: count above 0, largest first, equal counts by id text.
    static std::vector<int> shownItems(engine::Dictionary* stock);
    // The list's content height for that many items: rows of two, never below the view.
    static float contentHeight(int items);
    // The list's cell of an item at that index in a content of that height: its picture and count.
    static engine::Layer* itemCell(int itemId, int count, std::size_t index, float height);

    int getKind() const { return kind_; }
    engine::Layer* getDialog() const { return dialog_; }
    engine::Layer* getContent() const { return content_; }
    engine::ScrollView* getScrollView() const { return scroll_; }
    CapacityProgressLayer* getProgress() const { return progress_; }
    const std::vector<int>& getItemIds() const { return itemIds_; }
    const std::vector<engine::Layer*>& getCells() const { return cells_; }
    ItemInfoTip* getTip() const { return tip_.tip(); }
    engine::MenuItem* getAddButton() const { return addButton_; }

protected:
    friend class engine::Layer;
    CapacityInfoWindow() = default;

private:
    void fillList(engine::Dictionary* stock);

    int kind_ = 1;
    engine::Layer* dialog_ = nullptr;  // children
    engine::MenuItem* addButton_ = nullptr;
    CapacityProgressLayer* progress_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Layer* content_ = nullptr;
    std::vector<engine::Layer*> cells_;  // children of the content layer
    std::vector<int> itemIds_;
    engine::Point touchStart_;
    ItemTipHolder tip_;
};
