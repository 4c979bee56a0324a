#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

// Draws all its sprites (children of its texture, and their sprite children) with one draw call.
class SpriteBatchNode : public Node {
public:
    static constexpr std::size_t kDefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& file, std::size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = kDefaultCapacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return texture_; }
    // Only sprites of the batch's texture (with sprite children of that texture) go into a batch: it
    // could draw nothing else. Any other node is refused (not added) with a log.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    SpriteBatchNode() = default;
    // The first node of the subtree that the batch could not draw, or null.
    const Node* undrawable(const Node* node) const;
    void gather(Node* node, const AffineTransform& parentToWorld);

    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = blend::kAlphaNonPremultiplied;
    std::vector<V2F_C4B_T2F_Quad> quads_;
};

}  // namespace engine
