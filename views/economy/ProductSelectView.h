#pragma once

#include "ui/CustomerLayer.h"

class BuildingLayer;

// The production strip of a machine. Placeholder: the panel the home screen opens and ticks,
// remembering its machine; it shows nothing and claims no touch yet.
class ProductSelectView : public CustomerLayer {
public:
    static ProductSelectView* create(int priority) { return createWithPriority<ProductSelectView>(priority); }

    virtual void initWithBuildLayer(BuildingLayer* layer) { building_ = layer; }
    // Called by the home screen's tick while open.
    virtual void tick(float /*dt*/) {}
    BuildingLayer* getBuildLayer() const { return building_; }

    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

protected:
    friend class engine::Layer;
    ProductSelectView() = default;

private:
    BuildingLayer* building_ = nullptr;  // a map object the map grid owns
};
