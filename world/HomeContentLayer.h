#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

// The home screen's HUD container: a full-screen layer that draws nothing itself and whose opacity
// reaches every piece, so that the HUD fades as one. The sprites of its sheet batch (tag 1000) take
// its displayed opacity as their own: the batch passes nothing down, so they fade once and exactly
// with the container.
class HomeContentLayer : public engine::Layer {
public:
    static HomeContentLayer* create();

    void setOpacity(std::uint8_t opacity) override;

protected:
    friend class engine::Layer;
    HomeContentLayer() = default;
};
