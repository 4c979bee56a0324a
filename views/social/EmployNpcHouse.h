#pragma once

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"
#include "views/economy/ItemTipHolder.h"

namespace engine {
class Array;
class LabelTTF;
class Layer;
class MenuItem;
class Node;
class Ref;
class Touch;
}  // namespace engine
class CustomerSprite;
class MenuItemSingleImage;
class NumWithIconLayer;
class PlayerExploreNPC;

// The tavern's window. The tavern tab lists the adventurers for hire, with the countdown to the next
// free redraw and a paid redraw; the hut tab lists the hired adventurers, the empty slots and the entry
// that buys a slot, and dismisses, names the helper and buys off a rest. Beside the list a pane shows
// the selected entry and the items it needs to explore. Every change goes through ExploreManager; a
// purchase window opened instead closes this window.
class EmployNpcHouse : public CustomerLayer,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate {
public:
    static constexpr int kTavernTab = 0;
    static constexpr int kHutTab = 1;
    static constexpr int kCloseTag = 0;
    static constexpr int kRefreshTag = 1;
    static constexpr int kHelperTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kMaterials = 3;
    static constexpr int kPaneLines = 6;
    // The hut list's markers beside the hired adventurers.
    static constexpr int kFreeSlot = 0;
    static constexpr int kAddSlot = -1;
    static constexpr float kMaxTitleWidth = 550;

    static EmployNpcHouse* create(int priority) { return createWithPriority<EmployNpcHouse>(priority); }
    ~EmployNpcHouse() override;
    bool init() override;

    void tabselect(int tab);
    void itemSelect(int position);
    void cellBtnClick(int position);
    void speedCoolForNpc(int position);
    void addCapacityAction();
    void menuCallback(engine::Ref* sender);
    void showItemInfo(int itemId, const engine::Point& screen);
    void hideTipInfo();
    void update(float dt) override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellUnhighlight(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    // A cancelled touch only lets go: it never hires, buys a slot or a rest (the list forgets it).
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getTab() const { return tab_; }
    int getSelected() const { return selected_; }
    bool hasAddSlot() const { return hasAddSlot_; }
    engine::Array* getList() const { return list_.get(); }
    engine::Layer* getFrame() const { return frame_; }
    engine::TableView* getTable() const { return table_; }
    engine::Node* getTabButton(int tab) const { return tabs_[static_cast<std::size_t>(tab)]; }
    engine::Node* getTitle() const { return title_; }
    engine::LabelTTF* getCaption() const { return caption_; }
    engine::Layer* getRefreshRow() const { return refreshRow_; }
    MenuItemSingleImage* getRefreshButton() const { return refresh_; }
    engine::MenuItem* getHelperButton() const { return helper_; }
    engine::Layer* getTavernPane() const { return tavernPane_; }
    engine::Layer* getNpcPane() const { return npcPane_; }
    engine::LabelTTF* getTavernValue(int line) const { return tavernValues_[static_cast<std::size_t>(line)]; }
    engine::LabelTTF* getNpcValue(int line) const { return npcValues_[static_cast<std::size_t>(line)]; }
    engine::Node* getGoldPrice() const { return goldPrice_; }
    engine::Node* getMoneyPrice() const { return moneyPrice_; }
    CustomerSprite* getMaterialIcon(int i) const { return icons_[static_cast<std::size_t>(i)]; }
    engine::LabelTTF* getMaterialCount(int i) const { return counts_[static_cast<std::size_t>(i)]; }
    int getMaterialId(int i) const { return itemIds_[static_cast<std::size_t>(i)]; }
    ItemTipHolder& getTip() { return tip_; }

protected:
    friend class engine::Layer;
    EmployNpcHouse();

private:
    void buildTabs();
    void buildMenu();
    void buildPanes();
    void buildMaterials();
    void listHut();
    void listTavern();
    void rebuild();
    // The adventurer of a hut entry; null for the markers and past the list.
    PlayerExploreNPC* adventurerAt(int position) const;
    int markerAt(int position) const;
    void showMaterials(int npcKind);
    void fillTavernPane(int npcKind);
    void fillNpcPane(PlayerExploreNPC* npc);
    // A manager result: 1 rebuilds the tab, 3 closes the window (a purchase window is on top).
    void afterAction(int result);

    int tab_ = kTavernTab;
    engine::RefPtr<engine::Array> list_;
    int selected_ = 0;
    bool hasAddSlot_ = false;
    // The hire-list stamp a free redraw was last asked for: one try per due time.
    int freeRedrawAskedAt_ = -1;
    engine::Layer* frame_ = nullptr;  // children
    engine::TableView* table_ = nullptr;
    std::array<engine::Node*, 2> tabs_{};
    engine::Node* title_ = nullptr;
    engine::LabelTTF* caption_ = nullptr;
    engine::Layer* refreshRow_ = nullptr;
    NumWithIconLayer* refreshPrice_ = nullptr;
    MenuItemSingleImage* refresh_ = nullptr;
    engine::MenuItem* helper_ = nullptr;
    engine::Layer* tavernPane_ = nullptr;
    engine::Layer* npcPane_ = nullptr;
    std::array<engine::LabelTTF*, 3> tavernValues_{};
    std::array<engine::LabelTTF*, kPaneLines> npcValues_{};
    engine::Node* goldPrice_ = nullptr;
    engine::Node* moneyPrice_ = nullptr;
    engine::LabelTTF* goldAmount_ = nullptr;
    engine::LabelTTF* moneyAmount_ = nullptr;
    std::array<CustomerSprite*, kMaterials> icons_{};
    std::array<engine::LabelTTF*, kMaterials> counts_{};
    std::array<int, kMaterials> itemIds_{};
    ItemTipHolder tip_;
    engine::Touch* touch_ = nullptr;  // the touch handed to the list, only during that call
};
