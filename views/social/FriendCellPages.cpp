/*
 * Spreads a list of names over a fixed set of reusable cells and tells taps from swipes for the
 * tabs that show them. setNames stores the list, derives the page count from the number of cells
 * and shows page 0; showPage then maps names to cells. A tab feeds its touch to SwipeTracker and
 * passes the tracker to endSwipe, which moves the page bar rather than the cells. The cells must
 * be added before the names, since their number is the page size.
 */
#include "views/social/FriendCellPages.h"

#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/scene/Node.h"
#include "ui/PageBarLayer.h"
#include "views/social/FriendItem.h"

// The order of the corners becomes the order of the cells, and so the order in which names fill a
// page.
void FriendCellPages::addCells(engine::Node* container, const std::vector<engine::Point>& corners,
                               bool wide) {
    container_ = container;
    for (const engine::Point& corner : corners) {
        FriendItem* cell = FriendItem::create();
        cell->createView(wide);
        cell->setPosition(corner);
        cell->setVisible(false);
        container->addChild(cell);
        cells_.push_back(cell);
    }
}

// The bar starts with no pages; setNames gives it the real count.
PageBarLayer* FriendCellPages::addPageBar(engine::Node* container, int listPriority,
                                          engine::MenuCallback callback, std::optional<float> centredAtY) {
    container_ = container;
    pageBar_ = PageBarLayer::create(listPriority - kPageBarPriorityOffset);
    pageBar_->initWithTarget(std::move(callback), 0);
    container->addChild(pageBar_, 1);
    barY_ = centredAtY;
    centreBar();
    return pageBar_;
}

// Uses the bar's present width, which is why setNames calls it again after changing the page
// count. A bar 210 wide in a container 630 wide starts at x = 210.
void FriendCellPages::centreBar() {
    if (!pageBar_ || !barY_ || !container_)
        return;
    const float width = pageBar_->getContentSize().width;
    pageBar_->setPosition((container_->getContentSize().width - width) / 2, *barY_);
}

std::vector<std::string> FriendCellPages::namesOf(engine::Array* list) {
    std::vector<std::string> names;
    if (!list)
        return names;
    for (engine::Ref* entry : *list) {
        if (auto* name = dynamic_cast<engine::String*>(entry))
            names.push_back(name->getCString());
    }
    return names;
}

// Rounds up: 19 entries at 18 a page give (19 + 17) / 18 = 2 pages, and 0 entries give 0. A page
// size of 0 would divide by zero, so it yields 0.
int FriendCellPages::pageCountOf(std::size_t entries, std::size_t perPage) {
    return perPage > 0 ? static_cast<int>((entries + perPage - 1) / perPage) : 0;
}

void FriendCellPages::setNames(std::vector<std::string> names) {
    names_ = std::move(names);
    pageCount_ = pageCountOf(names_.size(), cells_.size());
    if (pageBar_) {
        pageBar_->changeTotalPage(pageCount_);
        centreBar();
    }
    showPage(0);
}

void FriendCellPages::showPage(int page) {
    page_ = page;
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        // With 18 cells, cell 2 of page 1 shows entry 20. A negative page would wrap to a huge
        // number here, so the visibility test also checks the sign; names_ is read just for cells
        // that pass.
        const std::size_t entry = static_cast<std::size_t>(page) * cells_.size() + k;
        FriendItem* cell = cells_[k];
        cell->setVisible(page >= 0 && entry < names_.size());
        if (cell->isVisible())
            cell->initWithName(names_[entry]);
    }
}

FriendItem* FriendCellPages::cellAt(const engine::Point& inContainer) const {
    for (FriendItem* cell : cells_) {
        if (cell->isVisible() && cell->boundingBox().containsPoint(inContainer))
            return cell;
    }
    return nullptr;
}

// The cells are not turned here: that is left to the callback given to the bar.
SwipeTracker::End FriendCellPages::endSwipe(const SwipeTracker& swipe, const engine::Point& at) const {
    const SwipeTracker::End end = swipe.ended(at);
    if (end == SwipeTracker::End::Next && pageBar_)
        pageBar_->showNextPage();
    else if (end == SwipeTracker::End::Previous && pageBar_)
        pageBar_->showLastPage();
    return end;
}

std::string FriendCellPages::nameAt(int place) const {
    const long entry = static_cast<long>(page_) * static_cast<long>(cells_.size()) + place;
    // The place needs its own test: on page 1 of 4 cells, place -1 would give entry 3, a valid
    // entry of the page before.
    if (place < 0 || entry < 0 || entry >= static_cast<long>(names_.size()))
        return {};
    return names_[static_cast<std::size_t>(entry)];
}

bool SwipeTracker::beganInside(const engine::Node* area, const engine::Point& at) {
    if (!area->boundingBox().containsPoint(at))
        return false;
    start_ = at;
    swiping_ = false;
    return true;
}

// The cast drops the fraction, so 50.9 points count as 50 and do not yet make a swipe.
int SwipeTracker::distance(const engine::Point& at) const {
    return static_cast<int>(vertical_ ? at.y - start_.y : at.x - start_.x);
}

// Once set, the flag lasts until the next touch begins, so a finger that returns to its start does
// not become a tap.
void SwipeTracker::moved(const engine::Point& at) {
    if (std::abs(distance(at)) > kSwipeDistance)
        swiping_ = true;
}

// A finger that moved 80 points and came back to 30 ends as Nothing; one that ends 60 along the
// axis gives Next, and one at -60 Previous.
SwipeTracker::End SwipeTracker::ended(const engine::Point& at) const {
    if (!swiping_)
        return End::Tap;
    const int d = distance(at);
    if (std::abs(d) <= kSwipeDistance)
        return End::Nothing;
    return d > 0 ? End::Next : End::Previous;
}
