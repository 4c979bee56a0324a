#pragma once

#include "views/social/FriendGridTab.h"

namespace engine {
class LabelTTF;
class Ref;
}  // namespace engine
class FriendView;

// The friends tab: the host's friends, 18 to a page (swiped sideways or turned on the page bar), the
// count against the limit, and the button that buys a larger limit. A tapped friend opens the popup.
class MyFriendView : public FriendGridTab {
public:
    static constexpr int kExtendTag = 1;
    static constexpr int kMenuTag = 300;
    static constexpr int kMenuPriorityOffset = 129;

    static MyFriendView* create(int priority) { return createWithPriority<MyFriendView>(priority); }
    ~MyFriendView() override;
    bool init() override;

    void initWithView(FriendView* window);
    // The list read again from the host, page 0.
    void refreshView();
    void menuCallback(engine::Ref* sender);

    engine::LabelTTF* getCountLabel() const { return count_; }

protected:
    MyFriendView() = default;
    friend class engine::Layer;

private:
    void showCount();
    void extendConfirmed(int button);

    engine::LabelTTF* count_ = nullptr;  // a child of the container
};
