#pragma once

#include "engine/scene/Layer.h"
#include "state/ScreenSeams.h"

namespace mox {

// The farm map. Placeholder: the layer with its place in the root layer's stack and the per-frame
// step the shell calls, doing nothing yet. It is the core's GridLayerSeam.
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
    // Redraws the locked and unlocked land after an expansion opened.
    void refreshUnlockArea() override {}
};

}  // namespace mox
