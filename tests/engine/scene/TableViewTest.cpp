#include "engine/scene/TableView.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

// Twenty cells of 40 in a 200-high view; counts the cells it had to make.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    unsigned count = 20;
    int made = 0;
    std::vector<std::string> events;
    Size cellSizeForTable(TableView*) override { return {100, 40}; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        cell->setContentSize(Size(100, 40));
        return cell;
    }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        events.push_back("touched " + std::to_string(cell->getIdx()));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
};

class TableViewTest : public test::HeadlessRuntime {
protected:
    TableView* makeTable(TableView::VerticalFillOrder order) {
        TableView* table = TableView::create(&rows, Size(100, 200));
        table->setVerticalFillOrder(order);
        table->setTableDelegate(&rows);
        table->setPosition(Point(100, 100));
        scene()->addChild(table);
        table->reloadData();
        return table;
    }
    std::vector<unsigned> liveIndices(TableView* table) {
        std::vector<unsigned> out;
        for (unsigned i = 0; i < rows.count; ++i) {
            if (table->cellAtIndex(i))
                out.push_back(i);
        }
        return out;
    }
    Rows rows;
};

// Either fill order opens on the top end of the content: row 0 at the top of a top-down table, the
// last rows (19, 18, ...) at the top of a bottom-up one.
TEST_F(TableViewTest, TableOpensShowingTheTopEndOfItsContent) {
    struct Case {
        TableView::VerticalFillOrder order;
        Point firstCell;
        Point lastCell;
        std::vector<unsigned> visible;
        unsigned topRow;
    } cases[] = {
        {TableView::VerticalFillOrder::TopDown, {0, 760}, {0, 0}, {0, 1, 2, 3, 4}, 0},
        {TableView::VerticalFillOrder::BottomUp, {0, 0}, {0, 760}, {15, 16, 17, 18, 19}, 19},
    };
    for (const Case& c : cases) {
        TableView* table = makeTable(c.order);
        EXPECT_EQ(table->offsetFromIndex(0), c.firstCell);
        EXPECT_EQ(table->offsetFromIndex(19), c.lastCell);
        EXPECT_EQ(table->getContentOffset(), Point(0, -600));
        EXPECT_EQ(table->getContentSize(), Size(100, 800));
        EXPECT_EQ(liveIndices(table), c.visible);
        EXPECT_EQ(table->cellAtIndex(c.visible.front())->getPosition(),
                  table->offsetFromIndex(c.visible.front()));
        EXPECT_EQ(table->indexFromOffset(c.firstCell + Point(5, 5)), 0u);
        // The top row of the view (y 260..300 on screen) is the one a tap there touches.
        rows.events.clear();
        tap(Point(150, 290));
        ASSERT_FALSE(rows.events.empty());
        EXPECT_EQ(rows.events.back(), "touched " + std::to_string(c.topRow));
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ReloadKeepsTheScrollPositionOnlyWhenAsked) {
    TableView* table = makeTable(TableView::VerticalFillOrder::BottomUp);
    table->setContentOffset(Point(0, -200));
    table->reloadData(true);  // a row changed after a claim: the list stays where it was
    EXPECT_EQ(table->getContentOffset(), Point(0, -200));
    EXPECT_EQ(liveIndices(table), (std::vector<unsigned>{5, 6, 7, 8, 9}));
    rows.count = 10;  // fewer rows: the kept offset is brought back within the limits
    table->reloadData(true);
    EXPECT_EQ(table->getContentOffset(), Point(0, -200));
    rows.count = 6;
    table->reloadData(true);
    EXPECT_EQ(table->getContentOffset(), Point(0, -40));
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Point(0, -40));
    table->setContentOffset(Point(0, 0));
    table->reloadData();  // a plain reload opens at the top again
    EXPECT_EQ(table->getContentOffset(), Point(0, -40));
}

TEST_F(TableViewTest, ScrollingReusesCellsThatLeftTheView) {
    TableView* table = makeTable(TableView::VerticalFillOrder::TopDown);
    const int madeAtStart = rows.made;
    for (float y = -600; y <= 0; y += 20)
        table->setContentOffset(Point(0, y));
    EXPECT_EQ(liveIndices(table), (std::vector<unsigned>{15, 16, 17, 18, 19}));
    EXPECT_LE(rows.made, madeAtStart + 1);
    EXPECT_EQ(table->liveCellCount() + table->reusableCellCount(), static_cast<std::size_t>(rows.made));

    rows.count = 3;
    table->reloadData();
    EXPECT_EQ(liveIndices(table), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(table->getContentSize(), Size(100, 120));
    // Fewer cells than the view: the first cell still sits at the top of the content.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0, 80));
}

TEST_F(TableViewTest, TapHighlightsAndTouchesTheCellButADragDoesNot) {
    makeTable(TableView::VerticalFillOrder::TopDown);
    // Cell 0 covers y 260..300 on screen (view at 100..300).
    tap(Point(150, 280));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    rows.events.clear();
    touchBegan(Point(150, 280));
    touchMoved(Point(150, 250));
    touchEnded(Point(150, 250));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));
}

// A table hidden mid-tap (by itself or by the window around it) touches no cell when the finger lifts,
// and forgets the finger: the next touch is a fresh drag that taps as usual.
TEST_F(TableViewTest, AFingerLiftedFromAHiddenTableTouchesNoCell) {
    for (bool hideParent : {false, true}) {
        Node* window = Node::create();
        scene()->addChild(window);
        TableView* table = makeTable(TableView::VerticalFillOrder::TopDown);
        table->removeFromParent();
        window->addChild(table);
        rows.events.clear();
        touchBegan(Point(150, 280), 1);
        (hideParent ? static_cast<Node*>(window) : table)->setVisible(false);
        touchEnded(Point(150, 280), 1);
        EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0"})) << hideParent;
        EXPECT_FALSE(table->isDragging()) << hideParent;
        (hideParent ? static_cast<Node*>(window) : table)->setVisible(true);
        rows.events.clear();
        touchBegan(Point(150, 280), 2);
        EXPECT_TRUE(table->isDragging()) << hideParent;
        touchEnded(Point(150, 280), 2);
        EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}))
            << hideParent;
        window->removeFromParent();
    }
}

}  // namespace
}  // namespace engine
