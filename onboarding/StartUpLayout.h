#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Where the start-up screens place their parts: points of the visible area, and the loading picture
// every one of them has behind it.
class StartUpLayout {
public:
    static constexpr const char* kBackground = "ui/loading/loading_bg.jpg";

    static engine::Point origin();
    static engine::Size visibleSize();
    static engine::Point centre();
    static engine::Point bottomCentre();
    // The loading picture at the centre (nothing when it cannot be loaded).
    static void addBackground(engine::Node* screen);
};
