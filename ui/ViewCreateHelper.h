#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Node;
}  // namespace engine

// Static builders of the view pieces many windows share. They only create and arrange nodes; the
// calling window fills texts and numbers later through the tags given here.
class ViewCreateHelper {
public:
    // Tags the builders give.
    static constexpr int kTitleTag = 100;
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;

    // The standard 440 x 282 dialog frame on the layer: frame, title (tag 100), inner panel and a
    // close button (tag 0) appended to items, from which the caller builds the menu.
    static void createCommandDialog(engine::Node* layer, int unused, const engine::MenuCallback& callback,
                                    std::vector<engine::MenuItem*>& items);
    // The sized frame; the inner panel only for a rectangle of positive width and height.
    static void createCommandDilaog(engine::Node* layer, const engine::MenuCallback& callback,
                                    std::vector<engine::MenuItem*>& items, engine::Size frameSize,
                                    engine::Rect titleRect, engine::Rect innerRect,
                                    engine::Point closePosition);

    // Scales the node to w x h of its content size; a node with a zero side keeps its scale.
    static void fitTo(engine::Node* node, float w, float h);

    ViewCreateHelper() = delete;
};
