// The map grid's touches: scroll and zoom through the scroll view, the tap distance, dragging with the
// edge scroll, and the end of a touch with the tap in normal mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "world/AnimalSprite.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/KindSupport.h"
#include "world/MapEditLayer.h"
#include "world/MapScrollView.h"
#include "world/MoveAbleManager.h"

namespace mox {

namespace {

constexpr int kMicrosPerSecond = 1000000;

}  // namespace

// Splits one clock reading into whole seconds and the rest: 12.25 becomes 12 seconds and 250000
// micros.
GridLayer::TouchTime GridLayer::touchNow() {
    const double now = engine::Clock::monotonicSeconds();
    const double whole = std::floor(now);
    return {static_cast<long long>(whole), static_cast<long long>((now - whole) * kMicrosPerSecond)};
}

// The micros difference may be negative and the sum still comes out right: from 12.9 to 13.1 it is
// 1 - 0.8 = 0.2. Subtracting the integers before the conversion to float keeps a large clock value
// from swallowing the fraction.
float GridLayer::elapsedSince(const TouchTime& then) {
    const TouchTime now = touchNow();
    return static_cast<float>(now.seconds - then.seconds) +
           static_cast<float>(now.micros - then.micros) / static_cast<float>(kMicrosPerSecond);
}

engine::Point GridLayer::tileUnder(const engine::Point& screen) const {
    return GameMapUtil::tilePosFromLocation(screen, true);
}

// A footprint wins over a picture: the tall-building search runs only when no building takes the
// tile itself.
BuildingLayer* GridLayer::buildingUnder(const engine::Point& screen) {
    const engine::Point tile = tileUnder(screen);
    if (BuildingLayer* layer = getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y)))
        return layer;
    return getBuildingLayerByMapPosition(screen);
}

void GridLayer::closeHomePanels() {
    if (!GameView::exists())
        return;
    if (HomeLayer* home = GameView::getInstance()->getHomeLayer())
        home->hideChild();
}

void GridLayer::scrollViewDidZoom(engine::ScrollView* /*view*/) {
    tapArmed_ = false;
}

bool GridLayer::tutorialRuns() {
    return TutoLayerSeam::get()->subStage > 0;
}

// --- Touch handlers -------------------------------------------------------------------------------

bool GridLayer::isOtherFinger(const engine::Touch* touch) const {
    // firstFinger_ keeps its touch after the finger is lifted, which is why touchBegan also asks
    // hasEnded before it treats a new touch as a second finger.
    return firstFinger_ && firstFinger_.get() != touch;
}

bool GridLayer::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (kindsupport::host() && tutorialRuns())
        return false;
    if (firstFinger_ && !firstFinger_->hasEnded() && firstFinger_.get() != touch) {
        // Another finger while the first is down only zooms: the first keeps its tap, press or drag.
        if (scrollView_)
            scrollView_->touchBegan(touch, event);
        return true;
    }
    moved_ = false;
    // Starting the interval here means a drag that begins near an edge scrolls the map only after
    // more than 0.3 s.
    lastEdgeScrollTime_ = touchNow();
    touchBeganHandler(touch, event);
    return true;
}

// Makes this touch the first finger and decides by mode what it holds. The shop calls this
// directly, so everything that later moves and the end rely on for ownership, start point and drag
// state is set here and not in touchBegan.
void GridLayer::touchBeganHandler(engine::Touch* touch, engine::Event* event) {
    const engine::Point point = touch->getLocation();
    firstFinger_ = touch;
    touchStart_ = point;
    touchStartTime_ = touchNow();
    tapArmed_ = true;
    objectDrag_ = false;
    const engine::Point tile = tileUnder(point);
    switch (mode_) {
        case kNormalMode:
            if (BuildingLayer* layer = buildingUnder(point); layer && layer->canOptBuild())
                showProgressSp(point);
            break;
        case kAddMode:
            if ((selected_ && selected_->isInRect(tile)) ||
                (animalInPlacement_ && animalInPlacement_->isInRect(tile))) {
                onObject_ = true;
                objectDrag_ = true;
            } else {
                // A touch beside the bought object cancels the purchase, without a sound.
                onObject_ = false;
                // The point does not matter, as add mode ends through finishAdd, which reads only
                // onObject_. Afterwards the mode is normal and the tap disarmed, so the rest of
                // this touch can scroll the map but taps nothing.
                touchEndHandler(engine::Point(0, 0));
            }
            break;
        case kEditMode:
            onObject_ = selected_ && selected_->isInRect(tile);
            objectDrag_ = onObject_;
            break;
        default:
            break;
    }
    // Passed on in every mode, so the scroll view already knows the finger if the mode turns
    // normal during the touch and later moves start to scroll.
    if (scrollView_)
        scrollView_->touchBegan(touch, event);
}

void GridLayer::touchMoved(engine::Touch* touch, engine::Event* event) {
    if (isOtherFinger(touch)) {
        if (scrollView_)
            scrollView_->touchMoved(touch, event);
        return;
    }
    const engine::Point point = touch->getLocation();
    switch (mode_) {
        case kAddMode:
            if (objectDrag_)
                touchMoveHandler(point);
            break;
        // The building stays put until moved_ is set, so a trembling finger after the long press
        // does not shift it. As moved_ is set below the switch, the move that crosses the distance
        // does not drag yet; the next one does.
        case kEditMode:
            // A drag that did not begin on the edited building ends edit mode instead of scrolling.
            if (!objectDrag_)
                enterNormalMode();
            else if (moved_)
                touchMoveHandler(point);
            break;
        default:
            closeHomePanels();
            if (scrollView_)
                scrollView_->touchMoved(touch, event);
            break;
    }
    // Each axis is measured alone and cut to whole units: a travel of (25, 25) or of 30.9 along
    // one axis is still a tap, 31 is not.
    if (!moved_ && (std::abs(static_cast<int>(touchStart_.x - point.x)) > kTapDistance ||
                    std::abs(static_cast<int>(touchStart_.y - point.y)) > kTapDistance)) {
        moved_ = true;
        tapArmed_ = false;
        hideProgressSp();
    }
}

void GridLayer::touchEnded(engine::Touch* touch, engine::Event* event) {
    // Keeps the map alive until the handler returns, even if what the touch sets off releases it.
    engine::RefPtr<GridLayer> keep(this);
    if (scrollView_)
        scrollView_->touchEnded(touch, event);
    if (!isOtherFinger(touch))
        touchEndHandler(touch->getLocation());
}

// A cancel (an incoming call, the system taking the screen) never taps, opens nothing and sends
// nothing: an edit goes on as it stood, and a bought object's add ends as if it had never begun.
void GridLayer::touchCancelled(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<GridLayer> keep(this);
    if (scrollView_)
        scrollView_->touchCancelled(touch, event);
    if (isOtherFinger(touch))
        return;
    hideProgressSp();
    // Bypasses finishAdd, which would try to place the object where the finger was.
    if (mode_ == kAddMode)
        enterNormalMode();
    tapArmed_ = false;
    onObject_ = false;
}

// --- Dragging -------------------------------------------------------------------------------------

void GridLayer::touchMoveHandler(const engine::Point& screen) {
    const engine::Point tile = tileUnder(screen);
    if (selected_) {
        selected_->setPlacementTile(tile);
        selected_->refreshPosition(true);
        // An edited building gave up its tiles in enterEditMode, so its old place does not count
        // as taken by itself.
        selected_->setIsPlaceAble(checkPlacement(selected_.get(), tile));
    }
    if (animalInPlacement_) {
        animalInPlacement_->setPlacementTile(tile);
        animalInPlacement_->refreshPosition(true);
        animalInPlacement_->setIsPlaceAble(checkAnimalCanPlace(getAddAnimalBuildingLayer()));
    }
    edgeScroll(screen);
    if (editLayer_)
        editLayer_->setPosition(convertToNodeSpace(screen) -
                                engine::Point(editLayer_->getContentSize().width, 0));
}

// Pushes the map further the closer the finger is to an edge. With a visible width of 1000 from
// origin 0, a finger at x 960 has 40 left and shifts the offset by 40 - 100 = -60; at x 30 the
// shift is +70. In a corner both axes move. It runs on drag moves, not on a timer.
void GridLayer::edgeScroll(const engine::Point& screen) {
    if (!scrollView_)
        return;
    const engine::Director* director = engine::Director::getInstance();
    const engine::Point origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    engine::Point offset = scrollView_->getContentOffset();
    bool applies = false;
    const int right = static_cast<int>(origin.x + visible.width - screen.x);
    const int top = static_cast<int>(origin.y + visible.height - screen.y);
    const auto margin = static_cast<float>(kEdgeScrollMargin);
    if (right <= kEdgeScrollMargin - 1) {
        offset.x += static_cast<float>(right) - margin;
        applies = true;
    }
    if (top <= kEdgeScrollMargin - 1) {
        offset.y += static_cast<float>(top) - margin;
        applies = true;
    }
    if (screen.x < margin) {
        offset.x += margin - screen.x;
        applies = true;
    }
    if (screen.y < margin) {
        offset.y += margin - screen.y;
        applies = true;
    }
    // The scroll lasts 0.28 s, a little less than the interval, so one has run its time before the
    // next starts.
    if (!applies || elapsedSince(lastEdgeScrollTime_) <= kEdgeScrollInterval)
        return;
    const engine::Point low = scrollView_->minContainerOffset();
    const engine::Point high = scrollView_->maxContainerOffset();
    // Clamped to the high limit first and the low one last, so the low limit wins if the two ever
    // cross.
    offset.x = std::max(low.x, std::min(offset.x, high.x));
    offset.y = std::max(low.y, std::min(offset.y, high.y));
    scrollView_->setContentOffsetInDuration(offset, kEdgeScrollSeconds);
    lastEdgeScrollTime_ = touchNow();
}

// --- Touch end ------------------------------------------------------------------------------------

void GridLayer::touchEndHandler(const engine::Point& screen) {
    engine::RefPtr<GridLayer> keep(this);
    hideProgressSp();
    switch (mode_) {
        case kAddMode:
            finishAdd();
            break;
        case kEditMode:
            // Lifting the finger from the edited building leaves edit mode running; a touch that
            // began beside it ends the edit.
            if (!onObject_)
                enterNormalMode();
            break;
        default:
            if (tapArmed_)
                tapInNormalMode(screen);
            break;
    }
    tapArmed_ = false;
    onObject_ = false;
}

// The order sets who gets the tap: locked land, then movers, then the building on the tile, then a
// tall picture, and last the double tap on empty ground. On a visited farm the locked-land step is
// skipped.
void GridLayer::tapInNormalMode(const engine::Point& screen) {
    closeHomePanels();
    const engine::Point tile = tileUnder(screen);
    const int x = static_cast<int>(tile.x), y = static_cast<int>(tile.y);
    const bool visiting = GameData::getInstance()->isInVisit();
    if (!visiting && isInUnlockArea(x, y)) {
        BuildingManager::clickInUnlockArea(x, y);
        return;
    }
    if (MoveAbleManager::getInstance()->click(screen))
        return;
    // The reference holds the layer through onClick, which may take it off the map.
    if (engine::RefPtr<BuildingLayer> layer = getEntity(x, y)) {
        layer->onClick(screen);
        return;
    }
    if (emptyTapCount_ == 0) {
        // The first tap on empty ground after the map was made only starts the count.
        emptyTapCount_ = 1;
        lastEmptyTapTime_ = touchNow();
        return;
    }
    if (engine::RefPtr<BuildingLayer> tall = getBuildingLayerByMapPosition(screen)) {
        if (isInUnlockArea(tall->getTileX(), tall->getTileY())) {
            if (!visiting)
                BuildingManager::clickInUnlockArea(x, y);
        } else {
            tall->onClick(screen);
        }
        return;
    }
    // A second tap after 0.15 s zooms, one after 0.25 s does not.
    if (elapsedSince(lastEmptyTapTime_) < kDoubleTapSeconds && scrollView_)
        scrollView_->setZoomScaleByWorldPoint(kDoubleTapZoom, screen, kDoubleTapZoomSeconds, true);
    // Stored after a zoom as well, so a third quick tap counts as another double tap.
    lastEmptyTapTime_ = touchNow();
}

}  // namespace mox
