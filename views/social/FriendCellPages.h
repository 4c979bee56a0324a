#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Array;
class Node;
}  // namespace engine
class FriendItem;
class PageBarLayer;

// A finger on a paged list: a move of more than 50 whole points along the list's axis makes the touch
// a swipe, which turns the page when it ends that far from where it began; a touch that never went
// so far is a tap.
class SwipeTracker {
public:
    static constexpr int kSwipeDistance = 50;
    enum class End { Tap, Next, Previous, Nothing };

    explicit SwipeTracker(bool vertical) : vertical_(vertical) {}
    // A touch that begins inside the node's box (a point of the node's parent) starts a new finger;
    // false for one outside.
    bool beganInside(const engine::Node* area, const engine::Point& at);
    void moved(const engine::Point& at);
    // A positive distance (rightwards or upwards) turns to the next page.
    End ended(const engine::Point& at) const;
    bool isSwiping() const { return swiping_; }

private:
    int distance(const engine::Point& at) const;

    bool vertical_;
    engine::Point start_;
    bool swiping_ = false;
};

// A list of account names shown page by page in a fixed set of player cells, with the page bar that
// turns it: what the lists of the friends window share.
class FriendCellPages {
public:
    // The page bar is served this far before its list.
    static constexpr int kPageBarPriorityOffset = 200;

    // The cells at their lower-left corners in the container, hidden until a page shows them.
    void addCells(engine::Node* container, const std::vector<engine::Point>& corners, bool wide);
    // The page bar in the container, telling the callback the page chosen; centred horizontally with
    // its lower edge at y, or (without a y) left where the caller puts it.
    PageBarLayer* addPageBar(engine::Node* container, int listPriority, engine::MenuCallback callback,
                             std::optional<float> centredAtY);
    // A new list: its page count on the bar, then page 0.
    void setNames(std::vector<std::string> names);
    // Cell k shows entry page x cells + k while entries remain; the others are hidden.
    void showPage(int page);
    // The first visible cell (in cell order) under a point of the container's space; null for none.
    FriendItem* cellAt(const engine::Point& inContainer) const;
    // Ends a finger's touch on the list: a swipe turns the page on the bar. Tells how it ended.
    SwipeTracker::End endSwipe(const SwipeTracker& swipe, const engine::Point& at) const;
    // The name shown by the cell at a place of the current page; empty past the end.
    std::string nameAt(int place) const;

    // The account names of a list of a player record, in its order (a mistyped entry is skipped).
    static std::vector<std::string> namesOf(engine::Array* list);
    static int pageCountOf(std::size_t entries, std::size_t perPage);

    const std::vector<std::string>& getNames() const { return names_; }
    const std::vector<FriendItem*>& getCells() const { return cells_; }
    int getPage() const { return page_; }
    int getPageCount() const { return pageCount_; }
    PageBarLayer* getPageBar() const { return pageBar_; }

private:
    void centreBar();

    std::vector<FriendItem*> cells_;  // children of the container
    std::vector<std::string> names_;
    int page_ = 0;
    int pageCount_ = 0;
    PageBarLayer* pageBar_ = nullptr;  // a child of the container
    engine::Node* container_ = nullptr;
    std::optional<float> barY_;
};
