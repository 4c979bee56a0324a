/*
 * Wraps the normal node visit in a scissor rectangle taken from the stencil or from the node's own
 * size. The transform handed down by the parent places that rectangle, so it matches what the
 * children are drawn with.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->init();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    releaseAndClear(stencil_);
}

void ClippingNode::setStencil(Node* stencil) {
    assignRetained(stencil_, stencil);
}

Rect ClippingNode::clipRect(const AffineTransform& toWorld) const {
    // The stencil is placed in this node's space (it is not drawn).
    if (stencil_)
        return toWorld.applyToRect(stencil_->boundingBox());
    return toWorld.applyToRect(Rect(Point(), getContentSize()));
}

Rect ClippingNode::clippingRectInWorld() const {
    return clipRect(nodeToWorldTransform());
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    // Decided once, so each push is matched by one pop. Without a context the children are still
    // visited, just unclipped.
    const bool clip = renderer && renderer->hasContext();
    if (clip)
        renderer->pushScissor(clipRect(nodeToParentTransform().concat(parentToWorld)));
    Node::visit(renderer, parentToWorld);
    if (clip)
        renderer->popScissor();
}

}  // namespace engine
