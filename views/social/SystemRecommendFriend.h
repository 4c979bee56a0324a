#pragma once

#include "views/social/FriendGridTab.h"

class FriendView;

// The recommended tab: the players the server recommends, 18 to a page as in the friends tab. With
// none held the list is asked for once and the tab waits for it, every frame, until it arrives.
class SystemRecommendFriend : public FriendGridTab {
public:
    static SystemRecommendFriend* create(int priority) {
        return createWithPriority<SystemRecommendFriend>(priority);
    }
    ~SystemRecommendFriend() override;

    void initWithView(FriendView* window);
    void refreshView();
    // While waiting: shows the list once it has arrived.
    void update(float dt) override;
    bool isWaiting() const { return waiting_; }

protected:
    SystemRecommendFriend() = default;
    friend class engine::Layer;

private:
    bool waiting_ = false;
};
