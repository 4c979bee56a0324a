#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

// Clips what is drawn while it lives to a rectangle of the given size whose origin is the node's
// origin in world coordinates (only when there is something to draw into).
class ScissorScope {
public:
    ScissorScope(engine::Renderer* renderer, const engine::Node* node,
                 const engine::AffineTransform& parentToWorld, engine::Size size);
    ~ScissorScope();
    ScissorScope(const ScissorScope&) = delete;
    ScissorScope& operator=(const ScissorScope&) = delete;

private:
    engine::Renderer* renderer_ = nullptr;  // null when nothing was pushed
};
