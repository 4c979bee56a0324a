/*
 * Keeps the listed nodes in one inner layer and scrolls by moving that layer, while drawing is
 * confined to clipSize_. Node positions are worked out in addChildList from clipSize_ and the node
 * heights, so the scissor size has to be set before the list is filled. totalHeight_ is shared by
 * layout and drag: dragging does nothing until it exceeds the clip height.
 */
#include "ui/CustomerScissorLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "ui/ScissorScope.h"

bool CustomerScissorLayer::init() {
    if (!CustomerLayer::init())
        return false;
    content_ = engine::Layer::create();
    if (!content_)
        return false;
    addChild(content_);
    totalHeight_ = 0;
    clipSize_ = engine::Director::getInstance()->getWinSize();
    return true;
}

bool CustomerScissorLayer::touchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void CustomerScissorLayer::touchMoved(engine::Touch* touch, engine::Event*) {
    if (static_cast<float>(totalHeight_) <= clipSize_.height)
        return;
    // With a total of 500 and a clip of 300, y may run from 0 down to -200; the fraction is cut
    // off first, so -200.5 still passes and -201 does not.
    const float y = content_->getPositionY() + touch->getDelta().y;
    // A drag past either end is ignored as a whole rather than clamped.
    if (y > 0 || std::trunc(std::fabs(y)) + clipSize_.height > static_cast<float>(totalHeight_))
        return;
    content_->setPosition(content_->getPositionX(), y);
}

void CustomerScissorLayer::addChildList(engine::Array* nodes) {
    content_->removeAllChildren();
    content_->setPosition(0, 0);
    totalHeight_ = 0;
    if (!nodes || nodes->empty())
        return;
    // The sum is truncated after each node: two heights of 10.5 give 10, then 20, not 21.
    for (engine::Ref* object : *nodes)
        totalHeight_ =
            static_cast<int>(totalHeight_ + static_cast<engine::Node*>(object)->getContentSize().height);

    const std::vector<engine::Ref*> list = nodes->snapshot();
    float y = 0;
    if (clipSize_.height > static_cast<float>(totalHeight_)) {
        // Everything fits: hang the list from the top, the last node topmost.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            auto* node = static_cast<engine::Node*>(*it);
            // With a clip of 300 and heights 40 and 60, the second node lands at 240 and the first
            // at 200.
            y += node->getContentSize().height;
            node->setAnchorPoint(engine::Point(0, 0));
            node->setPosition(kListX, clipSize_.height - y);
            content_->addChild(node);
        }
        return;
    }
    for (engine::Ref* object : list) {
        auto* node = static_cast<engine::Node*>(object);
        node->setAnchorPoint(engine::Point(0, 0));
        node->setPosition(kListX, y);
        content_->addChild(node);
        y += node->getContentSize().height;
    }
}

void CustomerScissorLayer::appendChild(engine::Node* node) {
    const float height = node->getContentSize().height;
    totalHeight_ = static_cast<int>(totalHeight_ + height);
    for (engine::Node* child : content_->getChildren())
        child->setPositionY(child->getPositionY() + height);
    node->setPosition(0, 0);
    content_->addChild(node);
}

void CustomerScissorLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    // Lives until the function returns, so it spans the base visit below.
    ScissorScope clip(renderer, this, parentToWorld, clipSize_);
    CustomerLayer::visit(renderer, parentToWorld);
}
