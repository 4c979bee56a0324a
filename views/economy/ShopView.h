#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
class Ref;
class Touch;
}  // namespace engine
class PageBarWithImage;
class ShowViewTableCell;

// The shop panel on the left edge of the home screen: five tabs of cards (buildings by their shop tab,
// the animals on tab 2, the decorations of tab 5 also by sub-type through a carousel). A card dragged
// to the right hands the same finger to the map grid with a placement preview, where the building or
// animal is paid and created when it is put down; entering that placement closes the shop. While a
// tutorial step runs only the card it asks for can be dragged, and the tab buttons are inert.
class ShopView : public CustomerLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kTabCount = 5;
    static constexpr int kAnimalTab = 2;
    static constexpr int kDecorationTab = 5;
    static constexpr int kSubTypeCount = 7;
    static constexpr float kCellWidth = 240;
    static constexpr float kCellHeight = 120;
    // A finger that travels further than this across the list scrolls it; along it, hands the card off.
    static constexpr float kDragDistance = 50;
    static constexpr float kScrollToSeconds = 0.5f;
    static constexpr int kCarouselPriorityStep = 1000;
    static constexpr const char* kBuySound = "Buy_Building.mp3";

    static ShopView* create(int priority) { return createWithPriority<ShopView>(priority); }
    ~ShopView() override;
    bool init() override;

    // Shows a tab, of one sub-type (0: all).
    virtual void tabselect(int tab, int subType);
    // Shows the tab that lists a building or animal id, scrolled to its card, which pulses.
    virtual void tabSelectByCid(int id);
    // The carousel's choice: an engine integer with the sub-type index.
    void subItemSelect(engine::Ref* sender);
    // The tab button 1-5 under a point of the tab panel; 0 for none.
    int getClickIndex(const engine::Point& point) const;
    void runDownAction();
    void runUpAction();
    void runUpAction1();
    // Hands the highlighted card to the map with the touch that dragged it.
    void celleSelect(engine::TableView* table, engine::TableViewCell* cell, engine::Touch* touch);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getCurTab() const { return tab_; }
    int getCurSubType() const { return subType_; }
    // The id kept to scroll to and pulse; 0 none.
    int getFocusCid() const { return keptId_; }
    engine::Array* getList() const { return list_.get(); }
    engine::TableView* getTable() const { return table_; }
    engine::Layer* getTabPanel() const { return panel_; }
    PageBarWithImage* getCarousel() const { return carousel_; }
    engine::Node* getTabButton(int tab) const;
    int getHighlightedIndex() const { return highlighted_; }

protected:
    friend class engine::Layer;
    ShopView();

private:
    void fillList();
    static bool tutorialAllows(int subStage);
    static bool tutorialAllowsDrag(int subStage, int id);
    void showCarousel();

    int tab_ = 0;
    int subType_ = 0;
    int highlighted_ = -1;
    int pressedTab_ = -1;
    engine::Point touchStart_;
    engine::RefPtr<engine::Array> list_;
    int keptId_ = 0;
    engine::Layer* panel_ = nullptr;        // a child
    PageBarWithImage* carousel_ = nullptr;  // a child of the panel, made on the first visit of tab 5
    engine::TableView* table_ = nullptr;    // a child of the panel
};
