#pragma once

#include "engine/scene/Layer.h"
#include "state/ScreenSeams.h"

namespace mox {

// The farm map. Placeholder: the layer with its place in the root layer's stack and the steps the
// shell and the home screen call, doing nothing yet. It is the core's GridLayerSeam.
class GridLayer : public engine::Layer, public GridLayerSeam {
public:
    static GridLayer* create() {
        auto* layer = new GridLayer();
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // The per-frame step (building layers, movers, staged loading).
    virtual void tick(float /*dt*/) {}
    // Leaves the add and edit modes (the home screen opens a panel).
    virtual void enterNormalMode() {}
    // Redraws the locked and unlocked land after an expansion opened.
    void refreshUnlockArea() override {}
};

}  // namespace mox
