/*
 * A scrolling list that keeps cell nodes just for the rows inside the view. updateContentSize
 * turns the data source's cell sizes into running positions, which place cells and map touches
 * back to indexes. Scrolling calls layoutVisibleCells, which first recycles cells that left the
 * view and then asks the data source for the ones that entered; dequeueCell lets it reuse the
 * recycled ones. Cells in cellsUsed_ carry one reference held by the table, and whoever removes an
 * entry must release it.
 */
#include "engine/scene/TableView.h"

#include <algorithm>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    auto* table = new TableView();
    if (!table->initWithDataSource(dataSource, viewSize)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, Size viewSize) {
    if (!initWithViewSize(viewSize, nullptr))
        return false;
    assignRetained(cellsFreed_, Array::create());
    // Set before updateContentSize, which asks it for the cell count and sizes.
    dataSource_ = dataSource;
    setDirection(Direction::Vertical);
    updateContentSize();
    return true;
}

TableView::~TableView() {
    for (auto& [idx, cell] : cellsUsed_)
        cell->release();
    releaseAndClear(cellsFreed_);
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_)
        return;
    fillOrder_ = order;
    // Placed cells have positions from the old order, so they are rebuilt; with none placed, the
    // next layout uses the new order anyway.
    if (!cellsUsed_.empty())
        reloadData();
}

std::size_t TableView::reusableCellCount() const {
    return cellsFreed_->count();
}

// Fills positions_ with the start of each cell plus one last entry for the total length, so it has
// one entry more than there are cells. Sizes 40, 60 and 50 give 0, 40, 100, 150, and the size of
// cell i is positions_[i + 1] - positions_[i].
void TableView::updateContentSize() {
    positions_.clear();
    const unsigned count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    float position = 0;
    for (unsigned i = 0; i < count; ++i) {
        positions_.push_back(position);
        const Size size = dataSource_->tableCellSizeForIndex(this, i);
        position += isVertical() ? size.height : size.width;
    }
    positions_.push_back(position);
    const Size content = isVertical() ? Size(viewSize_.width, position) : Size(position, viewSize_.height);
    container_->setContentSize(content);
    // A vertical table opens on the top end of its content, whatever its fill order (row 0 of a
    // top-down table, the last rows of a bottom-up one); a horizontal one on its start.
    container_->setPosition(isVertical() ? Point(0, minContainerOffset().y) : maxContainerOffset());
}

// Gives the lower-left corner of a cell in the container, or the origin for an index out of range.
// With positions 0, 40, 100, 150 a top-down table puts cell 0 at 150 - 40 = 110 and cell 2 at 0.
Point TableView::offsetFromIndex(unsigned idx) const {
    if (idx + 1 >= positions_.size())
        return {};
    if (!isVertical())
        return {positions_[idx], 0};
    if (fillOrder_ == VerticalFillOrder::BottomUp)
        return {0, positions_[idx]};
    // Top-down: cell 0 at the top of the container.
    return {0, positions_.back() - positions_[idx + 1]};
}

unsigned TableView::indexFromOffset(Point offset) const {
    if (positions_.size() < 2)
        return TableViewCell::kInvalidIndex;
    float along = isVertical() ? offset.y : offset.x;
    if (isVertical() && fillOrder_ == VerticalFillOrder::TopDown)
        along = positions_.back() - along;
    if (along < 0 || along > positions_.back())
        return TableViewCell::kInvalidIndex;
    // Finds the first start beyond the point, so the cell before it holds the point. With
    // positions 0, 40, 100, 150, along = 40 gives cell 1. At exactly 150 the search runs off the
    // end and the min brings the result back to cell 2.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), along);
    const auto idx = static_cast<unsigned>(std::distance(positions_.begin(), it)) - 1;
    return std::min(idx, static_cast<unsigned>(positions_.size() - 2));
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_->empty())
        return nullptr;
    auto* cell = static_cast<TableViewCell*>(cellsFreed_->objectAtIndex(0));
    // The pool may hold the last reference, so the cell is retained across the removal and then
    // handed out autoreleased.
    cell->retain();
    cellsFreed_->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    auto it = cellsUsed_.find(idx);
    return it == cellsUsed_.end() ? nullptr : it->second;
}

// Moves a cell from the container to the pool. The delegate is told first, while the cell still
// has its index and parent. The reference held for cellsUsed_ is left for the caller to release.
void TableView::recycle(TableViewCell* cell) {
    if (tableDelegate_)
        tableDelegate_->tableCellWillRecycle(this, cell);
    if (cell == touchedCell_)
        touchedCell_ = nullptr;
    // Pooling the cell before taking it from its parent means it always has an owner.
    cellsFreed_->addObject(cell);
    cell->reset();
    if (cell->getParent() == container_)
        container_->removeChild(cell, true);
}

void TableView::placeCell(unsigned idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell)
        return;
    cell->setIdx(idx);
    cell->ignoreAnchorPointForPosition(false);
    cell->setAnchorPoint(Point());
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != container_)
        container_->addChild(cell);
    // Retained before the old entry is released, so the count balances even when the data source
    // returns the very cell already in use at this index.
    cell->retain();
    if (auto it = cellsUsed_.find(idx); it != cellsUsed_.end()) {
        if (it->second != cell)
            recycle(it->second);
        it->second->release();
        it->second = cell;
    } else {
        cellsUsed_.emplace(idx, cell);
    }
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (!dataSource_ || idx + 1 >= positions_.size())
        return;
    placeCell(idx);
}

void TableView::reloadData(bool keepOffset) {
    // The callbacks below may drop the last outside reference to the table; this one keeps it
    // alive to the end of the method.
    RefPtr<TableView> hold(this);
    const Point offset = container_->getPosition();
    touchedCell_ = nullptr;
    // The used cells are moved out first, so a delegate called from recycle sees a table without
    // cells, not a map being iterated.
    auto used = std::move(cellsUsed_);
    cellsUsed_.clear();
    for (auto& [idx, cell] : used) {
        recycle(cell);
        cell->release();
    }
    updateContentSize();
    if (keepOffset) {
        // updateContentSize has just moved the container to its opening position, so the saved
        // offset is put back here.
        container_->setPosition(offset);
        relocateContainer(false);  // within the new limits
    }
    layoutVisibleCells();
}

void TableView::notifyScrolled() {
    layoutVisibleCells();
    ScrollView::notifyScrolled();
}

void TableView::layoutVisibleCells() {
    // Data source and delegate calls made during a layout can scroll the table and come back here;
    // laying_ turns such nested calls into no-ops.
    if (laying_ || !dataSource_ || positions_.size() < 2)
        return;
    laying_ = true;
    // The part of the container inside the view, in container units.
    const float scale = isVertical() ? container_->getScaleY() : container_->getScaleX();
    const float offset = isVertical() ? container_->getPositionY() : container_->getPositionX();
    const float extent = isVertical() ? viewSize_.height : viewSize_.width;
    // The container's offset is negative once scrolled: at -100 with a view 200 high, scale 1
    // shows 100 to 300 and scale 2 shows 50 to 150. A scale of zero or less makes the range empty.
    const float low = scale > 0 ? -offset / scale : 0;
    const float high = scale > 0 ? low + extent / scale : 0;
    const auto count = static_cast<unsigned>(positions_.size() - 1);
    auto visible = [&](unsigned idx) {
        const Point origin = offsetFromIndex(idx);
        const float start = isVertical() ? origin.y : origin.x;
        const float size = positions_[idx + 1] - positions_[idx];
        // Strict comparisons, so a cell that merely touches an edge of the view does not count as
        // visible.
        return start < high && start + size > low;
    };
    // Indexes are collected first because erasing from cellsUsed_ inside the loop would invalidate
    // its iterator.
    std::vector<unsigned> gone;
    for (const auto& [idx, cell] : cellsUsed_) {
        // The count is tested first, since visible reads positions_[idx + 1] and a stale index
        // could lie past the end.
        if (idx >= count || !visible(idx))
            gone.push_back(idx);
    }
    for (unsigned idx : gone) {
        TableViewCell* cell = cellsUsed_[idx];
        cellsUsed_.erase(idx);
        recycle(cell);
        cell->release();
    }
    // Runs after the recycling above, so cells that just left the view are already in the pool for
    // the data source to dequeue.
    for (unsigned idx = 0; idx < count; ++idx) {
        if (visible(idx) && !cellsUsed_.count(idx))
            placeCell(idx);
    }
    laying_ = false;
}

bool TableView::touchBegan(Touch* touch, Event* event) {
    if (!ScrollView::touchBegan(touch, event))
        return false;
    // One finger picks and highlights a cell. A second finger cancels that choice, so a two-finger
    // gesture never ends as a tap on a cell.
    if (touches_.size() == 1) {
        const unsigned idx = indexFromOffset(container_->convertTouchToNodeSpace(touch));
        touchedCell_ = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
        if (touchedCell_ && tableDelegate_)
            tableDelegate_->tableCellHighlight(this, touchedCell_);
    } else if (touchedCell_) {
        if (tableDelegate_)
            tableDelegate_->tableCellUnhighlight(this, touchedCell_);
        touchedCell_ = nullptr;
    }
    return true;
}

void TableView::touchMoved(Touch* touch, Event* event) {
    ScrollView::touchMoved(touch, event);
    // Once ScrollView counts the touch as a drag, the cell is let go, and touchEnded then reports
    // no tap.
    if (touchedCell_ && isTouchMoved()) {
        if (tableDelegate_)
            tableDelegate_->tableCellUnhighlight(this, touchedCell_);
        touchedCell_ = nullptr;
    }
}

void TableView::touchEnded(Touch* touch, Event* event) {
    // The delegate may reload or drop the table from its callbacks, so both table and cell are
    // held until the method ends. touchedCell_ is cleared beforehand, so a nested call finds no
    // touch pending.
    RefPtr<TableView> hold(this);
    RefPtr<TableViewCell> cell(touchedCell_);
    touchedCell_ = nullptr;
    if (cell && viewRectInWorld().containsPoint(touch->getLocation()) && tableDelegate_) {
        tableDelegate_->tableCellUnhighlight(this, cell.get());
        // A table hidden while the finger was down (ScrollView forgets the finger there) touches nothing.
        if (isVisibleWithAncestors())
            tableDelegate_->tableCellTouched(this, cell.get());
    }
    ScrollView::touchEnded(touch, event);
}

// Removes the highlight without reporting a tap, then lets ScrollView do its own handling.
void TableView::touchCancelled(Touch* touch, Event* event) {
    if (touchedCell_ && tableDelegate_)
        tableDelegate_->tableCellUnhighlight(this, touchedCell_);
    touchedCell_ = nullptr;
    ScrollView::touchCancelled(touch, event);
}

}  // namespace engine
