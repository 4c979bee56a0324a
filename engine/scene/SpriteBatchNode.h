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
    // Only sprites go into a batch; another node is refused (not added).
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    SpriteBatchNode() = default;
    void gather(Node* node, const AffineTransform& parentToWorld);

    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = blend::kAlphaNonPremultiplied;
    std::vector<V2F_C4B_T2F_Quad> quads_;
};

}  // namespace engine
