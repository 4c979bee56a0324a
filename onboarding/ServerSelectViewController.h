#pragma once

#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Ref;
}  // namespace engine
class MenuItemImageLabel;

// The server list at start-up: one row per "gameserver" entry (number, name, status text coloured by
// status), the chosen row white and the others grey, and OK, which hands the row to the start-up layer
// and closes the screen. A child of the start-up layer, not a window.
class ServerSelectViewController : public CustomerLayer,
                                   public engine::TableViewDataSource,
                                   public engine::TableViewDelegate {
public:
    static constexpr int kOkTag = 1;
    static constexpr int kNumberTag = 2;
    static constexpr int kNameTag = 3;
    static constexpr int kStatusTag = 4;
    static constexpr int kBackgroundTag = 11;
    static constexpr engine::Size kCellSize{420, 90};
    static constexpr engine::Size kTableSize{420, 420};
    static constexpr engine::Color3B kSelectedColour{255, 255, 255};
    static constexpr engine::Color3B kRowColour{166, 166, 166};
    static constexpr engine::Color3B kClosedColour{255, 255, 0};
    static constexpr engine::Color3B kOpenColour{0, 255, 0};
    static constexpr engine::Color3B kOtherColour{255, 255, 255};

    static ServerSelectViewController* create(int priority) {
        return createWithPriority<ServerSelectViewController>(priority);
    }

    bool init() override;
    // Preselects the saved account's server (row 0 otherwise) and loads the table.
    void initWithView();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned row) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void menuCallback(engine::Ref* sender);

    // The claimed touch goes on to the list.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getSelectedRow() const { return selectedRow_; }
    MenuItemImageLabel* getOkButton() const { return okButton_; }
    engine::TableView* getTableView() const { return table_; }
    // The status colour of a "status" value.
    static engine::Color3B statusColour(int status);

protected:
    ServerSelectViewController() = default;
    friend class engine::Layer;

private:
    // Paints the live cell of the row (when it is on screen) by whether it is the chosen row.
    void paintRow(int row);

    engine::Array* servers_ = nullptr;        // lives in the global state's server list
    engine::TableView* table_ = nullptr;      // a child
    MenuItemImageLabel* okButton_ = nullptr;  // in the screen's menu
    int selectedRow_ = -1;
};
