#pragma once

#include "ui/CustomerLayer.h"
#include "views/social/FriendCellPages.h"

namespace engine {
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class FriendView;

// The requests tab: the friend requests the host received, four to a page (swiped up and down or
// turned on the upright page bar), each with its accept and refuse buttons.
class FriendAddConfirmView : public CustomerLayer {
public:
    static constexpr int kRows = 4;
    static constexpr int kFirstCellTag = 10;
    static constexpr int kMenuTag = 300;
    static constexpr int kMenuPriorityOffset = 128;

    static FriendAddConfirmView* create(int priority) {
        return createWithPriority<FriendAddConfirmView>(priority);
    }
    ~FriendAddConfirmView() override;
    bool init() override;

    void initWithView(FriendView* window);
    void refreshView();
    void showPage(int page);
    void pageSelect(engine::Ref* page);
    // Odd tags accept, even tags refuse the request of their row.
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;

    const FriendCellPages& getPages() const { return pages_; }
    // A row's button: tag 2i + 1 accepts, 2i + 2 refuses.
    engine::MenuItem* getButton(int tag) const;
    engine::Node* getContainer() const { return container_; }

protected:
    FriendAddConfirmView() = default;
    friend class engine::Layer;

private:
    FriendView* window_ = nullptr;  // the tab lives inside it
    engine::Node* container_ = nullptr;
    FriendCellPages pages_;
    SwipeTracker swipe_{true};
};
