#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
class Node;
class Sprite;
}  // namespace engine
class BuildingLayer;
class ItemSelectListLayer;

// The drag-to-operate overlay: a paged strip of the items that fit a tapped building, next to it. The
// player presses an item and drags its icon over the map; every building with the tapped building's
// table id under the finger is handed the item through its kind manager (optByItemConfig), again as
// the finger passes further ones. An answer of 3 closes the overlay at once; lifting the finger after
// reaching a building closes it (tutorial steps 1, 2, 9 and 11 let the player try again). A quick
// horizontal swipe turns the strip's page. The home screen opens and closes it
// (HomeLayer::showOperateLayer, hideChild).
class OperateLayer : public CustomerLayer {
public:
    // The strip's priority below the overlay's.
    static constexpr int kStripStep = 200;
    static constexpr int kIconZ = 1;
    // A swipe: at most this long, this far along and at most that far across.
    static constexpr double kSwipeSeconds = 0.5;
    static constexpr int kSwipeDistance = 50;
    static constexpr int kSwipeDrift = 49;
    // Strips below a building keep its anchor this far from the sides.
    static constexpr int kSideMargin = 150;

    static OperateLayer* create(int priority) { return createWithPriority<OperateLayer>(priority); }
    ~OperateLayer() override;
    bool init() override;

    // Fills the overlay for a tapped building: the items offered, and the object id of the animal it
    // serves (above 0: its status bar shows).
    void initWithBuildLayer(BuildingLayer* layer, engine::Array* items, int animalObjectId);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    // Ticks the status bar (the home screen's tick).
    void tick(float seconds);
    void refreshView() {}
    void menuCallback(engine::Ref* /*sender*/) {}

    BuildingLayer* getBuildingLayer() const { return building_.get(); }
    ItemSelectListLayer* getStrip() const { return strip_; }
    engine::Layer* getContainer() const { return container_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Node* getStatusBar() const { return statusBar_; }
    int getDraggedItem() const { return draggedItem_; }
    int getOperations() const { return operations_; }
    bool hasReached() const { return reached_; }

protected:
    OperateLayer();
    friend class engine::Layer;

private:
    void placeAboveBuilding(int animalObjectId);
    void placeBelowBuilding();
    void keepStripInside();
    void removeIcon();
    // The building the dragged icon is over, of the overlay's kind; null for none.
    BuildingLayer* targetUnder(const engine::Point& screen) const;
    // One operation on a target; false when the overlay closed (the handling ends).
    bool operate(BuildingLayer* target, const engine::Point& screen);
    static void closeOverlay();

    engine::RefPtr<BuildingLayer> building_;
    int configId_ = 0;
    int animalObjectId_ = 0;
    engine::RefPtr<engine::Array> items_;
    ItemSelectListLayer* strip_ = nullptr;  // a child of the container
    engine::Layer* container_ = nullptr;    // a child
    int draggedItem_ = 0;
    engine::Sprite* icon_ = nullptr;  // a child while dragged
    engine::RefPtr<engine::Node> animal_;
    engine::Node* statusBar_ = nullptr;  // a child of the container
    engine::Point touchStart_;
    double touchStartTime_ = 0;
    bool moved_ = false;
    bool reached_ = false;
    bool operated_ = false;
    int operations_ = 0;
};
