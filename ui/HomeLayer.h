#pragma once

#include "engine/base/RefPtr.h"
#include "ui/PriorityLayer.h"

namespace engine {
class Array;
}
class BuildingLayer;
class OperateLayer;
class ProductSelectView;
class ShowCreateTime;

// The home screen (HUD, panels, fly-in rewards). Placeholder: the layer with its place in the root
// layer's stack, the operations the shell forwards to it (the fly-ins doing nothing yet) and the host
// of the panels over the map that the buildings open: the drag-to-operate overlay, the countdown
// bubble and a machine's production window. Opening one closes the others; a panel may close itself (it is
// open while it has a parent).
class HomeLayer : public PriorityLayer {
public:
    // Panels open this far below the home screen's priority, at this z.
    static constexpr int kPanelStep = 1000;
    static constexpr int kPanelZ = 1000;

    static HomeLayer* create(int priority) { return createWithPriority<HomeLayer>(priority); }
    ~HomeLayer() override;

    // The per-frame step: the open overlay's tick (fly-in rewards and the HUD's fade come later).
    virtual void tick(float dt);

    virtual void showGetItem(int /*itemId*/, int /*count*/, const engine::Point& /*from*/) {}
    virtual void showItemDrop(int /*itemId*/, int /*count*/, const engine::Point& /*from*/) {}
    virtual void showGetItemWithDelay(int /*itemId*/, int /*count*/, const engine::Point& /*from*/,
                                      float /*delay*/) {}
    virtual void showItemDropWithDelay(int /*itemId*/, int /*count*/, const engine::Point& /*from*/,
                                       float /*delay*/) {}

    // Closes every panel the home screen opened over the map.
    void hideChild();
    // The drag-to-operate overlay for a tapped building, with the items offered and the object id of
    // the animal it serves; the map returns to normal mode.
    void showOperateLayer(BuildingLayer* layer, engine::Array* items, int mode);
    // The countdown bubble of a construction or product, or of an exploration.
    void showBuildCreateTime(BuildingLayer* layer);
    void showExporeTime(BuildingLayer* layer);
    // Removes the countdown bubble when it is open.
    void showTimeClose();
    // The production window of a machine (closing the other panels); the map returns to normal mode.
    void showProductView(BuildingLayer* layer);

    // The open panels; null when closed.
    OperateLayer* getOperateLayer() const;
    ShowCreateTime* getCreateTimeView() const;
    ProductSelectView* getProductView() const;

protected:
    friend class engine::Layer;
    HomeLayer();

private:
    void closeOperateLayer();
    void closeProductView();
    void openCreateTime(BuildingLayer* layer, bool exploration);

    engine::RefPtr<OperateLayer> operate_;
    engine::RefPtr<ShowCreateTime> createTime_;
    engine::RefPtr<ProductSelectView> productView_;
};
