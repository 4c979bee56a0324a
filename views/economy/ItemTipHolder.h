#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine
class ItemInfoTip;

// The item tooltip a window shows while a finger holds an item: 200 x 200, at the touch point plus
// (-100, 30), over the window's content. One at a time; an id without an item row shows none.
class ItemTipHolder {
public:
    static constexpr float kSide = 200;
    static constexpr int kZOrder = 1000;

    // Replaces a shown tip; the point is in screen space.
    void show(engine::Node* window, int itemId, const engine::Point& point);
    void hide();
    ItemInfoTip* tip() const { return tip_; }

private:
    ItemInfoTip* tip_ = nullptr;  // a child of the window while shown
};
