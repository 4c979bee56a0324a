#pragma once

#include "engine/scene/MenuItem.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Sprite;
}  // namespace engine

class MenuItemSingleImage;

// Previous and next arrows around one dot per page; the owner is told the page shown (an engine
// integer) every time it changes. Only the arrows take touches (at the bar's priority - 128).
class PageBarLayer : public CustomerLayer {
public:
    static constexpr const char* kPreviousImage = "ui/dialog/004008a.png";
    static constexpr const char* kNextImage = "ui/dialog/004008b.png";
    static constexpr const char* kMarkerImage = "ui/dialog/004009a.png";
    static constexpr const char* kDotImage = "ui/dialog/004009b.png";
    static constexpr int kPreviousTag = 1;
    static constexpr int kNextTag = 2;
    static constexpr float kFirstDotX = 43;
    static constexpr float kDotStep = 26;
    static constexpr float kDotY = 5;
    static constexpr int kMenuPriorityOffset = -128;

    static PageBarLayer* create(int priority) { return createWithPriority<PageBarLayer>(priority); }

    bool init() override;
    // The callback gets an auto-released engine::Integer holding the page.
    void initWithTarget(engine::MenuCallback callback, int pageCount);
    // Page 0 of a new count; the owner is not told.
    void changeTotalPage(int count);
    void showNextPage();
    void showLastPage();
    void changeToPage(int page);
    // Nothing without pages; a negative page is the last; others are taken modulo the count.
    void showPage(int page);

    int getCurPage() const { return curPage_; }
    int getPageCount() const { return pageCount_; }
    MenuItemSingleImage* getPreviousArrow() const { return previous_; }
    MenuItemSingleImage* getNextArrow() const { return next_; }
    engine::Sprite* getMarker() const { return marker_; }
    engine::Array* getDots() const { return dots_; }

    PageBarLayer();
    ~PageBarLayer() override;

private:
    void createView();
    void arrowTapped(engine::Ref* sender);
    static engine::Point dotPosition(int page) {
        return {kFirstDotX + kDotStep * static_cast<float>(page), kDotY};
    }

    engine::MenuCallback callback_;
    int curPage_ = 0;
    int pageCount_ = 0;
    MenuItemSingleImage* previous_ = nullptr;  // children of the bar's menu
    MenuItemSingleImage* next_ = nullptr;
    engine::Sprite* marker_ = nullptr;
    engine::Array* dots_ = nullptr;  // retained
};
