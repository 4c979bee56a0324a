/*
 * Lays the compact cells out as a grid and turns touches into page turns or a player's popup. A
 * touch is measured by swipe_ and judged by pages_ when it ends; what remains a tap is matched to
 * a visible cell, whose name goes to window_. That pointer starts null and is not set here, and
 * without it a tap opens nothing.
 */
#include "views/social/FriendGridTab.h"

#include <vector>

#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendView.h"

const engine::Size FriendGridTab::kContainerSize(630, 490);

bool FriendGridTab::init() {
    if (!CustomerLayer::init())
        return false;
    container_ = engine::Node::create();
    container_->setContentSize(kContainerSize);
    addChild(container_);
    std::vector<engine::Point> corners;
    // Rows form the outer loop, so names run left to right from the top: entry 7 lands in row 1,
    // column 1, at (125, 191).
    for (float y : kRows) {
        for (float x : kColumns)
            corners.emplace_back(x, y);
    }
    pages_.addCells(container_, corners, false);
    pages_.addPageBar(container_, getTouchPriority(), engine::menuSelector(this, &FriendGridTab::pageSelect),
                      kPageBarY);
    return true;
}

void FriendGridTab::showPage(int page) {
    pages_.showPage(page);
}

void FriendGridTab::pageSelect(engine::Ref* page) {
    if (auto* number = dynamic_cast<engine::Integer*>(page))
        showPage(number->getValue());
}

bool FriendGridTab::touchBegan(engine::Touch* touch, engine::Event* event) {
    return swipe_.beganInside(container_, convertToNodeSpace(touch->getLocation())) &&
           CustomerLayer::touchBegan(touch, event);
}

void FriendGridTab::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    swipe_.moved(convertToNodeSpace(touch->getLocation()));
}

void FriendGridTab::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // A visit of the game's own farm closes the window, and this tab, inside the call.
    engine::RefPtr<FriendGridTab> self(this);
    if (pages_.endSwipe(swipe_, convertToNodeSpace(touch->getLocation())) != SwipeTracker::End::Tap)
        return;
    // Cell boxes lie in the container's space, unlike the swipe's points, which are in the tab's;
    // the window gets the touch location unconverted.
    FriendItem* cell = pages_.cellAt(container_->convertToNodeSpace(touch->getLocation()));
    if (cell && window_)
        window_->showFriendOpt(cell->getName(), touch->getLocation());
}
