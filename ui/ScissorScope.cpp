/*
 * Pushes a scissor rectangle on construction and pops it on destruction, so nested scopes unwind
 * in reverse order.
 */
#include "ui/ScissorScope.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

ScissorScope::ScissorScope(engine::Renderer* renderer, const engine::Node* node,
                           const engine::AffineTransform& parentToWorld, engine::Size size) {
    if (!renderer || !renderer->hasContext())
        return;
    // Only the origin goes through the transform; the size is passed on unscaled.
    const engine::AffineTransform toWorld = node->nodeToParentTransform().concat(parentToWorld);
    renderer->pushScissor(engine::Rect(toWorld.apply(engine::Point()), size));
    renderer_ = renderer;
}

ScissorScope::~ScissorScope() {
    if (renderer_)
        renderer_->popScissor();
}
