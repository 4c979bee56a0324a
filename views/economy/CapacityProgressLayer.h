#pragma once

#include "engine/scene/Layer.h"

// The storage bar of the granary and warehouse windows: the shared bar picture with a marker that
// slides from the empty end (x 20) to the full end (x 165) as the stock approaches the capacity.
class CapacityProgressLayer : public engine::Layer {
public:
    static constexpr int kMarkerTag = 10;
    static constexpr int kEmptyX = 20;
    static constexpr int kFullX = 165;
    static constexpr float kMarkerY = 6;

    static CapacityProgressLayer* create();

    void initWith(int maximum, int current);
    void changeMaxValue(int maximum);
    void changeCurValue(int current);
    // Places the marker by the stored values.
    void refreshView();

    // The marker's x: the empty end for no stock (also for no capacity), the full end from the
    // capacity on, else in proportion, truncated.
    static int markerX(int maximum, int current);
    engine::Node* getMarker() const { return marker_; }

private:
    CapacityProgressLayer() = default;
    bool init() override;

    int maximum_ = 0;
    int current_ = 0;
    engine::Node* marker_ = nullptr;  // a child of the bar; null without its picture
};
