#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
class Ref;
class Sprite;
}  // namespace engine
class ItemNameWithNum;

// The paged strip of items of the drag-to-operate overlay: five 100 x 90 cells a page on a
// background, with page dots and previous/next buttons when there is more than one page. Each visible
// cell shows an item with the host's count of it. It takes no touches itself: the overlay routes them
// (inTouchItem) and turns its pages; only the page buttons' menu answers taps.
class ItemSelectListLayer : public CustomerLayer {
public:
    static constexpr int kItemsPerPage = 5;
    static constexpr float kCellWidth = 100;
    static constexpr float kCellHeight = 90;
    static constexpr float kCellsY = 38;
    static constexpr float kStripHeight = 128;
    static constexpr float kFirstDotX = 45;
    static constexpr float kDotStep = 26;
    static constexpr float kDotY = 5;
    static constexpr int kPreviousTag = 1;
    static constexpr int kNextTag = 2;
    static constexpr int kMenuPriorityStep = 128;
    static constexpr const char* kBackground = "ui/dialog/003009.png";
    static constexpr const char* kPreviousPicture = "ui/dialog/004008a.png";
    static constexpr const char* kNextPicture = "ui/dialog/004008b.png";
    static constexpr const char* kMarkerPicture = "ui/dialog/004009a.png";
    static constexpr const char* kDotPicture = "ui/dialog/004009b.png";

    static ItemSelectListLayer* create(int priority) {
        return createWithPriority<ItemSelectListLayer>(priority);
    }
    ~ItemSelectListLayer() override;
    bool init() override;

    // Keeps the items (ItemConfig rows; none: an empty list) and the mode (1 for an animal building or
    // an obstacle: counts for every item), and builds the strip on its first page.
    void initWithItemList(engine::Array* items, int mode);
    void refreshView();
    // Paging with wrap-around; nothing without pages.
    void showPage(int page);
    void showNextPage();
    void showLastPage();
    // The item id of the visible cell under a screen point; 0 for none.
    int inTouchItem(const engine::Point& screen) const;
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

    int getCurrentPage() const { return currentPage_; }
    int getPageCount() const { return pageCount_; }
    int getCellsPerPage() const { return cellsPerPage_; }
    const std::vector<ItemNameWithNum*>& getCells() const { return cells_; }
    engine::Layer* getPager() const { return pager_; }
    engine::Sprite* getMarker() const { return marker_; }
    engine::Array* getItems() const { return items_.get(); }

protected:
    ItemSelectListLayer();
    friend class engine::Layer;

private:
    void buildPager();

    engine::RefPtr<engine::Array> items_;
    int mode_ = 0;
    std::vector<ItemNameWithNum*> cells_;  // children
    std::vector<engine::Sprite*> dots_;    // children of the pager
    engine::Sprite* marker_ = nullptr;     // a child of the pager
    engine::Layer* pager_ = nullptr;       // a child
    int currentPage_ = 0;
    int pageCount_ = 0;
    int cellsPerPage_ = 0;
};
