#pragma once

// The windows a window layer shows, for the suites that open real windows.

#include "engine/scene/Node.h"

namespace ui_test {

// The first window of a class on show in the layer; null when none.
template <typename Window>
Window* firstShown(const engine::Node* windowLayer) {
    for (engine::Node* child : windowLayer->getChildren()) {
        if (auto* window = dynamic_cast<Window*>(child))
            return window;
    }
    return nullptr;
}

}  // namespace ui_test
