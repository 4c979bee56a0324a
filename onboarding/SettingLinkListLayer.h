#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Dictionary;
class Node;
}  // namespace engine

// What the "more" tab and the about window share: a retained list of link rows ("image", "url",
// "desc", "title"), their table of SettingMoreCell rows (bottom up), and a tap on a row's button
// that opens the row's page in a WebViewWindow. Every touch goes on to the table.
class SettingLinkListLayer : public CustomerLayer,
                             public engine::TableViewDataSource,
                             public engine::TableViewDelegate {
public:
    static constexpr int kRowCount = 10;
    // The page window opens this far below the list's own priority.
    static constexpr int kPagePriorityStep = 1000;

    ~SettingLinkListLayer() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::TableView* getTable() const { return table_; }
    engine::Array* getRows() const { return rows_; }

protected:
    SettingLinkListLayer() = default;
    // Fills the rows and adds their table of that size at the point of the parent.
    void addLinkTable(engine::Node* parent, const engine::Rect& rect);

private:
    engine::Array* rows_ = nullptr;       // retained
    engine::TableView* table_ = nullptr;  // in the parent given
    engine::Point touchEnd_;              // where the touch handed to the table ended (world)
};
