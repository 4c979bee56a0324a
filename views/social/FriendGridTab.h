#pragma once

#include "ui/CustomerLayer.h"
#include "views/social/FriendCellPages.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class FriendView;

// What the friends and recommended tabs share: 18 compact player cells in a 6 x 3 grid over a
// 630 x 490 container, the page bar under them, sideways swipes that turn the page and a tap on a
// cell that opens the player's popup in the friends window. A cancelled touch counts as ended.
class FriendGridTab : public CustomerLayer {
public:
    static constexpr float kColumns[] = {28, 125, 222, 319, 416, 513};
    static constexpr float kRows[] = {303, 191, 78};
    static constexpr float kPageBarY = 20;
    static const engine::Size kContainerSize;

    bool init() override;

    void showPage(int page);
    void pageSelect(engine::Ref* page);

    // Claimed only inside the container.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override { touchEnded(touch, event); }

    const FriendCellPages& getPages() const { return pages_; }
    engine::Node* getContainer() const { return container_; }

protected:
    FriendGridTab() = default;
    friend class engine::Layer;

    FriendView* window_ = nullptr;  // the tab lives inside it
    engine::Node* container_ = nullptr;
    FriendCellPages pages_;

private:
    SwipeTracker swipe_{false};
};
