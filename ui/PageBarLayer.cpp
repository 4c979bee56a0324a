/*
 * Shows a row of page dots between two arrows and reports page changes to its owner.
 * initWithTarget and changeTotalPage go back to page 0 and rebuild the view without calling the
 * owner. Arrow taps and the page methods all pass through showPage, which wraps the index, moves
 * the marker and then runs the callback.
 */
#include "ui/PageBarLayer.h"

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Menu.h"
#include "platform/AudioManager.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NodeLayout.h"

namespace {

// The next arrow's place when there are no pages.
constexpr float kEmptyNextX = 69;

}  // namespace

PageBarLayer::PageBarLayer() : dots_(engine::retained(engine::Array::create())) {}

PageBarLayer::~PageBarLayer() {
    engine::releaseAndClear(dots_);
}

bool PageBarLayer::init() {
    if (!CustomerLayer::init())
        return false;
    // The bar takes no touches itself; the arrows get theirs through their menu.
    setTouchEnabled(false);
    return true;
}

void PageBarLayer::initWithTarget(engine::MenuCallback callback, int pageCount) {
    callback_ = std::move(callback);
    curPage_ = 0;
    pageCount_ = pageCount;
    createView();
}

void PageBarLayer::changeTotalPage(int count) {
    curPage_ = 0;
    pageCount_ = count;
    createView();
}

void PageBarLayer::showNextPage() {
    showPage(curPage_ + 1);
}

// Last here means the page before the current one.
void PageBarLayer::showLastPage() {
    showPage(curPage_ - 1);
}

void PageBarLayer::changeToPage(int page) {
    showPage(page);
}

void PageBarLayer::showPage(int page) {
    // Also guards the remainder below against division by zero.
    if (pageCount_ <= 0)
        return;
    // With 5 pages, stepping on from 4 gives 0 and stepping back from 0 gives 4.
    curPage_ = page < 0 ? pageCount_ - 1 : page % pageCount_;
    if (marker_)
        marker_->setPosition(dotPosition(curPage_));
    if (callback_) {
        // Keeps the bar alive if the callback removes it.
        engine::RefPtr<PageBarLayer> hold(this);
        callback_(engine::Integer::create(curPage_));
    }
}

void PageBarLayer::createView() {
    removeAllChildren();
    // The array holds its own references to the old dots, so it is emptied along with the
    // children.
    dots_->removeAllObjects();
    marker_ = nullptr;

    previous_ =
        MenuItemSingleImage::create(kPreviousImage, engine::menuSelector(this, &PageBarLayer::arrowTapped));
    previous_->setTag(kPreviousTag);
    node_layout::placeByLowerLeft(previous_, engine::Point(0, 0));

    marker_ = CustomerSprite::create(kMarkerImage);
    if (marker_) {
        marker_->setAnchorPoint(engine::Point(0, 0));
        marker_->setPosition(dotPosition(curPage_));
        // Drawn above the dots, which are added later at the default order.
        addChild(marker_, 1);
    }
    for (int page = 0; page < pageCount_; ++page) {
        CustomerSprite* dot = CustomerSprite::create(kDotImage);
        if (!dot)
            continue;
        dot->setAnchorPoint(engine::Point(0, 0));
        dot->setPosition(dotPosition(page));
        addChild(dot);
        dots_->addObject(dot);
    }

    next_ = MenuItemSingleImage::create(kNextImage, engine::menuSelector(this, &PageBarLayer::arrowTapped));
    next_->setTag(kNextTag);
    // The arrow takes the slot after the last dot: with 3 pages, indexes 0 to 2 are dots and index
    // 3 is the arrow.
    const float nextX = pageCount_ > 0 ? dotPosition(pageCount_).x : kEmptyNextX;
    node_layout::placeByLowerLeft(next_, engine::Point(nextX, 0));

    engine::Menu* menu = engine::Menu::createWithItems({previous_, next_});
    // With the menu at the origin, the arrows' positions are in the bar's own coordinates.
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() + kMenuPriorityOffset);
    addChild(menu);
    setContentSize(engine::Size(nextX + next_->getContentSize().width, next_->getContentSize().height));
}

void PageBarLayer::arrowTapped(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(MenuItemSingleImage::kTapSound);
    // Both arrows share this handler and differ only by tag.
    if (static_cast<engine::Node*>(sender)->getTag() == kPreviousTag) {
        showLastPage();
    } else {
        showNextPage();
    }
}
