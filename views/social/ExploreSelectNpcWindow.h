#pragma once

#include <array>

#include "engine/base/RefPtr.h"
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
class BuildingLayer;
class CustomerLabel;
class CustomerSprite;
class ExploreNpcItem;
class NpcExploreWindow;
class PageBarLayer;
class PlayerExplore;
class PlayerExploreNPC;

// Chooses the member of one empty party slot, above the party window: the player's free, rested
// adventurers, or for the helper slot the friends' helpers, four to a page in a column (a swipe of 51
// points or more turns the page), with the chosen one's card, details and the items it needs to join.
// The send button adds it through ExploreManager and closes the window.
class ExploreSelectNpcWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kSendTag = 1;
    static constexpr int kMenuTag = 300;
    static constexpr int kCells = 4;
    static constexpr int kMaterials = 3;
    static constexpr int kLines = 6;
    // A touch travelling this far up or down turns the page instead of choosing.
    static constexpr float kSwipeDistance = 51;
    static constexpr int kPageBarPriorityStep = 200;
    // Tags inside a candidate cell.
    static constexpr int kCellFrameTag = 10;
    static constexpr int kCellHeadTag = 1;
    static constexpr int kCellNameTag = 2;
    static constexpr int kCellMarkTag = 3;
    static constexpr int kCellLevelTag = 4;

    static ExploreSelectNpcWindow* create(int priority) {
        return createWithPriority<ExploreSelectNpcWindow>(priority);
    }
    ~ExploreSelectNpcWindow() override;
    bool init() override;

    void initWithBuildLayer(BuildingLayer* layer, int level, int slot, NpcExploreWindow* party);
    void createLeftView();
    void refreshInfo();
    void showPage(int page);
    void pageSelect(engine::Ref* page);
    void itemSelect(int cell);
    void addNpcToExplor();
    void menuCallback(engine::Ref* sender);
    void showItemInfo(int itemId, const engine::Point& screen);
    void hideTipInfo();

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The candidate of a cell on the current page; null past the list.
    PlayerExploreNPC* candidateAt(int cell) const;
    bool isHelperMode() const { return helperMode_; }
    engine::Array* getCandidates() const { return candidates_.get(); }
    int getPage() const { return page_; }
    int getPageCount() const { return pageCount_; }
    int getSelected() const { return selected_; }
    PageBarLayer* getPageBar() const { return pageBar_; }
    engine::MenuItem* getSendButton() const { return send_; }
    ExploreNpcItem* getPreview() const { return preview_; }
    engine::Node* getCell(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }
    engine::Node* getSelectionFrame() const { return selection_; }
    engine::Layer* getFrame() const { return frame_; }
    engine::Node* getTitle() const { return title_; }
    engine::LabelTTF* getLine(int line) const { return lines_[static_cast<std::size_t>(line)]; }
    engine::LabelTTF* getLineValue(int line) const { return values_[static_cast<std::size_t>(line)]; }
    CustomerSprite* getMaterialIcon(int i) const { return icons_[static_cast<std::size_t>(i)]; }
    CustomerLabel* getMaterialCount(int i) const { return counts_[static_cast<std::size_t>(i)]; }
    int getMaterialId(int i) const { return itemIds_[static_cast<std::size_t>(i)]; }
    ItemTipHolder& getTip() { return tip_; }

protected:
    friend class engine::Layer;
    ExploreSelectNpcWindow();

private:
    void buildPanels();
    engine::Node* buildCell(int cell);
    void showMaterials(PlayerExploreNPC* npc);
    // A friend whose helper was taken today is shown with its mark and cannot be sent again.
    bool takenToday(PlayerExploreNPC* npc) const;

    engine::RefPtr<BuildingLayer> layer_;
    engine::RefPtr<NpcExploreWindow> party_;
    engine::RefPtr<PlayerExplore> explore_;
    engine::RefPtr<engine::Array> candidates_;
    int level_ = 1;
    int slot_ = 0;
    bool helperMode_ = false;
    int page_ = 0;
    int pageCount_ = 0;
    int selected_ = 0;
    engine::Point touchStart_;
    bool moved_ = false;
    engine::Layer* frame_ = nullptr;  // children
    engine::Node* strip_ = nullptr;
    engine::Node* title_ = nullptr;
    PageBarLayer* pageBar_ = nullptr;
    ExploreNpcItem* preview_ = nullptr;
    engine::Node* selection_ = nullptr;
    std::array<engine::Node*, kCells> cells_{};
    std::array<CustomerSprite*, kMaterials> icons_{};
    std::array<CustomerLabel*, kMaterials> counts_{};
    std::array<int, kMaterials> itemIds_{};
    std::array<engine::LabelTTF*, kLines> lines_{};
    std::array<engine::LabelTTF*, kLines> values_{};
    engine::MenuItem* send_ = nullptr;
    ItemTipHolder tip_;
};
