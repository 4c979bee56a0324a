#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
}  // namespace engine

// A vertical list of nodes clipped to a rectangle (scissor test) and dragged with the finger. The
// first node of the list is always the lowest; a list shorter than the clip hangs from its top, a
// longer one starts showing its bottom and drags between its two ends.
class CustomerScissorLayer : public CustomerLayer {
public:
    // Horizontal inset of the listed nodes.
    static constexpr float kListX = 5;

    static CustomerScissorLayer* create(int priority) {
        return createWithPriority<CustomerScissorLayer>(priority);
    }

    bool init() override;
    // Claims every touch, visible or not.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;

    void setScissorSize(const engine::Size& size) { clipSize_ = size; }
    const engine::Size& getScissorSize() const { return clipSize_; }
    // Replaces the list by the nodes of the array (null or empty: the list is only emptied).
    void addChildList(engine::Array* nodes);
    // Adds a node at the bottom, moving the others up by its height.
    void appendChild(engine::Node* node);

    engine::Layer* getContentLayer() const { return content_; }
    int getTotalHeight() const { return totalHeight_; }

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    CustomerScissorLayer() = default;

private:
    engine::Layer* content_ = nullptr;  // the only direct child
    int totalHeight_ = 0;
    engine::Size clipSize_;
};
