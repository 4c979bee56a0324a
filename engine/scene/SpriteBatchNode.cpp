/*
 * Gathers the quads of a tree of sprites that share one texture and submits them together.
 * addChild checks a whole subtree before letting it in and marks the child as batched, which
 * silences the child's own draw. Each visit rebuilds quads_ by walking the tree with gather, so
 * moved, hidden or recoloured sprites need no notice to the batch. The children's own visit is not
 * called from here.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/QuadHelpers.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    return createWithTexture(TextureCache::getInstance().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    if (!texture)
        return nullptr;
    auto* batch = new SpriteBatchNode();
    batch->texture_ = retained(texture);
    batch->quads_.reserve(capacity);
    batch->autorelease();
    return batch;
}

// Children can outlive the batch when someone else retains them. Their pointer to the batch is not
// retained, so it is cleared here; it would dangle and also keep them from drawing themselves.
SpriteBatchNode::~SpriteBatchNode() {
    for (Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            sprite->setBatchNode(nullptr);
    }
    releaseAndClear(texture_);
}

// Searches depth first, the node before its children, so one foreign descendant is enough to
// refuse the whole subtree.
const Node* SpriteBatchNode::undrawable(const Node* node) const {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    if (!sprite || sprite->getTexture() != texture_)
        return node;
    for (const Node* child : node->getChildren()) {
        if (const Node* found = undrawable(child))
            return found;
    }
    return nullptr;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!child)
        return;
    if (const Node* refused = undrawable(child)) {
        // The refused node may be a deeper descendant, while the tag logged is that of the child
        // passed in.
        const auto* sprite = dynamic_cast<const Sprite*>(refused);
        std::string what = "not a sprite";
        if (sprite)
            what = sprite->getTexture() ? "a sprite of " + sprite->getTexture()->getCacheKey()
                                        : "a sprite without a texture";
        log("sprite batch of %s refuses a child (tag %d): %s", texture_->getCacheKey().c_str(), tag,
            what.c_str());
        return;
    }
    // The cast holds because undrawable returns any child that is not a Sprite.
    auto* sprite = static_cast<Sprite*>(child);
    sprite->setBatchNode(this);
    Node::addChild(child, zOrder, tag);
}

// The mark is cleared before the removal, which may destroy the child. A sprite with another
// parent keeps its mark.
void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && child->getParent() == this) {
        sprite->setBatchNode(nullptr);
    }
    Node::removeChild(child, cleanup);
}

// Depends on children being sorted by z order: those below 0 go behind the node, the rest in
// front. With children at -1, 0 and 2 the quads come out as -1, the node, 0, 2. An invisible node
// hides its whole subtree.
void SpriteBatchNode::gather(Node* node, const AffineTransform& parentToWorld) {
    if (!node->isVisible())
        return;
    const AffineTransform toWorld = node->nodeToParentTransform().concat(parentToWorld);
    const auto& children = node->getChildren();
    auto it = children.begin();
    for (; it != children.end() && (*it)->getZOrder() < 0; ++it)
        gather(*it, toWorld);
    auto* sprite = dynamic_cast<Sprite*>(node);
    // Checked again because a sprite's texture can change after it was added; such a sprite is
    // left out, but its children are still gathered.
    if (sprite && sprite->getTexture() == texture_ && sprite->getTextureRect().size.width > 0) {
        quads_.push_back(quads::transformed(sprite->quadInNodeSpace(), toWorld));
    }
    for (; it != children.end(); ++it)
        gather(*it, toWorld);
}

void SpriteBatchNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible() || !renderer || !renderer->hasContext())
        return;
    const AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
    // Clearing keeps the vector's storage, so later frames reuse it.
    quads_.clear();
    for (Node* child : getChildren())
        gather(child, toWorld);
    if (!quads_.empty()) {
        // One draw call of its own, even after quads of the same texture drawn just before.
        renderer->flush();
        renderer->drawQuads(texture_, nullptr, blend_, quads_.data(), quads_.size());
        renderer->flush();
    }
}

}  // namespace engine
