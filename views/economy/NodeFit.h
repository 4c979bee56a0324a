#pragma once

#include "engine/scene/Node.h"

// Scaling helpers of the economy panels: a side of 0 (an empty label, a picture that did not load)
// keeps the node at scale 1 instead of dividing by it.
namespace node_fit {

// Both scales so that the content shows that high.
inline void toHeight(engine::Node* node, float height) {
    const float h = node ? node->getContentSize().height : 0;
    if (h > 0)
        node->setScale(height / h);
}

// Both scales so that the content shows that wide.
inline void toWidth(engine::Node* node, float width) {
    const float w = node ? node->getContentSize().width : 0;
    if (w > 0)
        node->setScale(width / w);
}

}  // namespace node_fit
