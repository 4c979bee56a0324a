#pragma once

#include <map>
#include <vector>

#include "engine/scene/ScrollView.h"

namespace engine {

class Array;
class TableView;

// One row (or column) of a table view; the data source fills it, the table reuses it.
class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = static_cast<unsigned>(-1);
    static TableViewCell* create();
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // Forgets the index when the cell goes back to the reuse queue.
    void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    unsigned idx_ = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView*) { return {}; }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) { return cellSizeForTable(table); }
    // A cell for the index: table->dequeueCell() when one can be reused, else a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

// A scroll view of cells in one direction that creates only the visible cells and reuses the ones
// that scroll out. Vertical tables fill from the top (TopDown: row 0 the highest) or from the bottom
// (BottomUp, the default: row 0 the lowest); either way a table opens showing the top end of its
// content, so a bottom-up list shows its last rows first.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, Size viewSize);
    ~TableView() override;
    bool initWithDataSource(TableViewDataSource* dataSource, Size viewSize);

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also the scroll view's delegate.
    void setTableDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Rebuilds every cell from the data source. The view opens again on the top end of the content,
    // or, with keepOffset, stays where it was (within the new limits): a list reloaded after one of
    // its rows changed.
    void reloadData(bool keepOffset = false);
    // A cell from the reuse queue (auto-released), or null.
    TableViewCell* dequeueCell();
    // The live cell at the index, or null when it is not on screen.
    TableViewCell* cellAtIndex(unsigned idx) const;
    void updateCellAtIndex(unsigned idx);
    // Index of the cell under a point of the container, or kInvalidIndex.
    unsigned indexFromOffset(Point offset) const;
    // Lower-left corner of a cell in the container.
    Point offsetFromIndex(unsigned idx) const;
    std::size_t liveCellCount() const { return cellsUsed_.size(); }
    std::size_t reusableCellCount() const;

    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;
    void notifyScrolled() override;

private:
    void updateContentSize();
    void layoutVisibleCells();
    void recycle(TableViewCell* cell);
    void placeCell(unsigned idx);
    bool isVertical() const { return direction_ != Direction::Horizontal; }

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    std::vector<float> positions_;                  // start of each cell along the direction, then the total
    std::map<unsigned, TableViewCell*> cellsUsed_;  // retained
    Array* cellsFreed_ = nullptr;
    TableViewCell* touchedCell_ = nullptr;
    bool laying_ = false;
};

}  // namespace engine
