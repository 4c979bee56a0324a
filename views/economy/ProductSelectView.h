#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class LabelTTF;
class Layer;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class BuildingLayer;
class BuyNeedMoneyItem;
class ItemSelectListLayer;
class NeedMaterialInfoTip;

// The production panel around a machine: below it a paged strip of the items it can make, above it
// its queue (the product in work with its time and speed-up button, the waiting slots, a button that
// buys one more slot, the star button). An item dragged from the strip onto the machine or the queue
// goes through the material gate and is queued. The home screen opens, ticks and removes it.
class ProductSelectView : public CustomerLayer {
public:
    static constexpr int kStripPriority = -301000;
    static constexpr int kMenuPriorityStep = 128;
    static constexpr float kPanelWidth = 400;
    static constexpr float kPanelHeight = 200;
    static constexpr float kSlotSide = 90;
    static constexpr float kWaitingSide = 70;
    static constexpr int kCurrentSlotTag = 1;
    static constexpr int kFirstWaitingTag = 2;
    static constexpr int kLastWaitingTag = 9;
    static constexpr int kTimeTag = 100;
    static constexpr int kWaitingLabelTag = 101;
    static constexpr int kStarLayerTag = 200;
    static constexpr int kStarButtonTag = 1;
    static constexpr int kStarsTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kSlotContentTag = 1;
    static constexpr int kSlotImageTag = 100;
    static constexpr int kSlotLabelTag = 101;
    static constexpr int kPriceTag = 100;
    static constexpr int kIconZ = 1;
    // Where the held item's tooltip stands from the item's icon.
    static constexpr engine::Point kTipOffset{50, 50};
    // A page swipe: at most this long, further than this along and at most that far across.
    static constexpr double kSwipeSeconds = 0.5;
    static constexpr int kSwipeDistance = 50;
    static constexpr int kSwipeDrift = 49;

    static ProductSelectView* create(int priority) { return createWithPriority<ProductSelectView>(priority); }
    ~ProductSelectView() override;
    bool init() override;

    // Binds the panel to a machine, places it around the machine on screen and fills it.
    virtual void initWithBuildLayer(BuildingLayer* layer);
    void refreshCapacityInfo();
    // Called by the home screen's tick while open.
    virtual void tick(float dt);
    void speedMenuCallback(engine::Ref* sender);
    void addCapacityMenuCallback(engine::Ref* sender);
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    // Puts the dragged item back without a drop or a page turn.
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    BuildingLayer* getBuildLayer() const { return machine_.get(); }
    engine::Array* getItemList() const { return items_.get(); }
    ItemSelectListLayer* getStrip() const { return strip_; }
    engine::Layer* getContainer() const { return container_; }
    engine::Layer* getQueuePanel() const { return queue_; }
    BuyNeedMoneyItem* getAddSlotButton() const { return addSlot_; }
    engine::Layer* getSpeedUpLayer() const { return speedUp_; }
    engine::Node* getNameLabel() const { return name_; }
    engine::LabelTTF* getTimeLabel() const { return time_; }
    engine::Sprite* getDragIcon() const { return icon_; }
    NeedMaterialInfoTip* getDragTip() const { return tip_; }
    int getDraggedItem() const { return dragged_; }
    int getShownProduct() const { return shownProduct_; }

protected:
    friend class engine::Layer;
    ProductSelectView();

private:
    void buildQueuePanel();
    void placeAroundMachine();
    void fillCurrentSlot(int product);
    void fillWaitingSlots(int visibleSlots);
    void shrinkTimeLabel();
    // The drop counts on a visible slot, on the machine's own tiles, or on its picture over free ground.
    bool dropCounts(const engine::Point& screen) const;
    void dropItem(int item);
    void removeTip();
    void endDrag();

    engine::RefPtr<BuildingLayer> machine_;
    engine::RefPtr<engine::Array> items_;
    ItemSelectListLayer* strip_ = nullptr;  // children
    engine::Layer* container_ = nullptr;
    engine::Layer* queue_ = nullptr;
    BuyNeedMoneyItem* addSlot_ = nullptr;
    engine::Layer* speedUp_ = nullptr;
    engine::Node* name_ = nullptr;
    engine::LabelTTF* time_ = nullptr;
    float timeHeight_ = 0;
    int shownProduct_ = 0;
    int dragged_ = -1;
    engine::Sprite* icon_ = nullptr;      // a child while dragged
    NeedMaterialInfoTip* tip_ = nullptr;  // a child while dragged
    engine::Point touchStart_;
    double touchStartTime_ = 0;
};
