#pragma once

#include "engine/scene/Node.h"

// Small placement helpers of the widgets' layouts.
namespace node_layout {

// Places the node so that its (unscaled) lower-left corner sits at the point, keeping its anchor.
inline void placeByLowerLeft(engine::Node* node, engine::Point corner) {
    node->setPosition(corner + node->getAnchorPointInPoints());
}

// Scales the node so that it is drawn width x height (nothing for a node without a size).
inline void sizeTo(engine::Node* node, float width, float height) {
    const engine::Size size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    node->setScaleX(width / size.width);
    node->setScaleY(height / size.height);
}

}  // namespace node_layout
