#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
class Node;
class Ref;
}  // namespace engine
class MenuItemSingleImage;
class OfferConfigNode;
class PageBarLayer;
class PaperInfoCell;

// The newspaper: other players' advertised listings, 12 cards a page, the day's offer first while it is
// due, and a new set of listings (free once the wait is over, else for premium money). A tapped listing
// visits its owner's farm; the offer card opens the offer window. While the tutorial runs, the first
// tap anywhere closes the window and advances it. The banner advert shows while the window is open.
class PaperWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kRefreshTag = 1;
    static constexpr int kRefreshLabelTag = 101;
    static constexpr int kMenuTag = 300;
    static constexpr int kCards = 12;
    static constexpr int kColumns = 4;
    // A touch that travels further than this along x turns the page.
    static constexpr int kSwipeDistance = 50;
    // The tag of a card's press and release scaling.
    static constexpr int kPressActionTag = 1;
    static constexpr const char* kFrameImage = "ui/dialog/007001.png";
    static constexpr const char* kRefreshImage = "ui/dialog/007012.png";

    static PaperWindow* create(int priority) { return createWithPriority<PaperWindow>(priority); }
    ~PaperWindow() override;

    bool init() override;
    void onExit() override;
    // Rebuilds the listings and pages from the host's newspaper (the reply of 90003 posts it).
    void orderInfoChange(engine::Ref* object);
    void showPage(int page);
    // The page bar's callback: an engine integer holding the page.
    void pageSelect(engine::Ref* page);
    // The refresh label and button follow the free refresh's wait.
    void update(float dt) override;
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The listings shown: PlayerOrder entries, the due offer's OfferConfig row first.
    engine::Array* getListings() const { return listings_.get(); }
    PaperInfoCell* getCard(int index) const { return cards_[static_cast<std::size_t>(index)]; }
    OfferConfigNode* getOfferCard() const { return offerCard_; }
    PageBarLayer* getPageBar() const { return pageBar_; }
    MenuItemSingleImage* getRefreshButton() const { return refreshButton_; }
    engine::Node* getRefreshLabel() const { return refreshLabel_; }
    engine::Layer* getPanel() const { return panel_; }
    int getPage() const { return page_; }
    int getPageCount() const { return pageCount_; }

protected:
    friend class engine::Layer;
    PaperWindow() = default;

private:
    void buildPanel();
    void centrePageBar();
    // The node a panel point falls on: the shown offer card, else the first card whose bounds hold it.
    engine::Node* nodeAt(const engine::Point& inPanel) const;
    void tapCard(engine::Node* card);
    void turnPage(const engine::Point& end);
    static bool tutorialRuns();

    engine::RefPtr<engine::Array> listings_;
    std::vector<PaperInfoCell*> cards_;  // children of the panel
    OfferConfigNode* offerCard_ = nullptr;
    PageBarLayer* pageBar_ = nullptr;
    MenuItemSingleImage* refreshButton_ = nullptr;
    engine::Node* refreshLabel_ = nullptr;
    engine::Layer* panel_ = nullptr;
    engine::RefPtr<engine::Node> pressed_;
    engine::Point touchStart_;
    int page_ = 0;
    int pageCount_ = 0;
};
