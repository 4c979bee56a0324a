#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Draws its children only inside a rectangle (GPU scissor): the stencil node's bounding box in world
// space, or, without a stencil, its own content rectangle. Nested clips intersect.
class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    // The clipped rectangle in world space (design units).
    Rect clippingRectInWorld() const;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    ClippingNode() = default;
    Rect clipRect(const AffineTransform& toWorld) const;
    Node* stencil_ = nullptr;
};

}  // namespace engine
