#pragma once

#include "ui/CustomerLayer.h"
#include "views/social/FriendCellPages.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class FriendView;

// The visitors tab: today's visitors of the host's farm from the daily record, friends in the upper
// row and strangers in the lower one, six to a page each. A tapped visitor opens the popup.
class HomeVisitView : public CustomerLayer {
public:
    static constexpr int kPerRow = 6;
    static constexpr float kFriendsBarY = 231;
    static constexpr float kStrangersBarY = 20;

    static HomeVisitView* create(int priority) { return createWithPriority<HomeVisitView>(priority); }
    ~HomeVisitView() override;
    bool init() override;

    void initWithView(FriendView* window);
    // From the daily record the host holds; without one it is asked for and the rows stay empty.
    void refreshView();
    // The daily record's notification; one without a record is ignored.
    void resultComeBack(engine::Ref* object);
    void pageSelect1(engine::Ref* page);
    void pageSelect2(engine::Ref* page);

    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override { touchEnded(touch, event); }

    const FriendCellPages& getFriends() const { return friends_; }
    const FriendCellPages& getStrangers() const { return strangers_; }
    engine::Node* getContainer() const { return container_; }

protected:
    HomeVisitView() = default;
    friend class engine::Layer;

private:
    // Splits the visitors into friends and strangers, each on page 0.
    void showVisitors();

    FriendView* window_ = nullptr;  // the tab lives inside it
    engine::Node* container_ = nullptr;
    FriendCellPages friends_;
    FriendCellPages strangers_;
};
