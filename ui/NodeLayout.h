#pragma once

#include "engine/scene/Node.h"

// Small placement helpers of the widgets' layouts.
namespace node_layout {

// Places the node so that its (unscaled) lower-left corner sits at the point, keeping its anchor.
inline void placeByLowerLeft(engine::Node* node, engine::Point corner) {
    node->setPosition(corner + node->getAnchorPointInPoints());
}

}  // namespace node_layout
