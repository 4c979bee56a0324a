// The map grid's touch side: scroll and zoom, taps, the long press, add mode and edit mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/FeedAnimalConfig.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "world/HomeLayer.h"
#include "ui/ViewCreateHelper.h"
#include "world/AnimalSpriteSeam.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MapEditLayer.h"
#include "world/MapScrollView.h"
#include "world/MoveAbleManager.h"

namespace mox {

namespace {

constexpr const char* kShowProgressKey = "showProgress";
constexpr int kMicrosPerSecond = 1000000;
// The long-press bar stands right of the finger.
const engine::Point kBarOffset(30, 0);
constexpr int kPoultry = 1;
// While the tutorial's animal purchase runs, a failed drop reopens the shop at its chicken.
constexpr int kTutorialAnimalSubStage = 8;
constexpr int kTutorialAnimalKind = 20000;

// Candidates of the tall-building search, in order: the tiles in front of the tapped one whose
// picture may reach up over it.
struct Offset {
    int dx, dy;
};
std::vector<Offset> tallBuildingOffsets() {
    std::vector<Offset> offsets;
    for (int i = 4; i >= 1; --i)
        offsets.push_back({i, i});
    constexpr int kPairs[][2] = {{4, 3}, {4, 2}, {3, 2}, {4, 1}, {3, 1},
                                 {2, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
    for (const auto& [a, b] : kPairs) {
        offsets.push_back({a, b});
        offsets.push_back({b, a});
        offsets.push_back({a, -b});
        offsets.push_back({b, -a});
    }
    for (int i = 4; i >= 1; --i)
        offsets.push_back({i, -i});
    return offsets;
}

bool tutorialRuns() {
    return TutoLayerSeam::get()->subStage > 0;
}

mox::Player* hostPlayer() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

void playSound(const char* name) {
    AudioManager::getInstance()->addSoundToList(name);
}

// The home screen opens the shop at a kind (it observes "SHOW_SHOP_VIEW").
void showShopView(int kind) {
    engine::NotificationCenter::getInstance()->postNotification("SHOW_SHOP_VIEW",
                                                                engine::Integer::create(kind));
}

bool checkPlacement(GridLayer* grid, BuildingLayer* layer, const engine::Point& tile) {
    return grid->checkRegionPlaceable(static_cast<int>(tile.x), static_cast<int>(tile.y),
                                      layer->getTileWidth(), layer->getTileHeigth());
}

}  // namespace

GridLayer::TouchTime GridLayer::touchNow() {
    const double now = engine::Clock::monotonicSeconds();
    const double whole = std::floor(now);
    return {static_cast<long long>(whole), static_cast<long long>((now - whole) * kMicrosPerSecond)};
}

float GridLayer::elapsedSince(const TouchTime& then) {
    const TouchTime now = touchNow();
    return static_cast<float>(now.seconds - then.seconds) +
           static_cast<float>(now.micros - then.micros) / static_cast<float>(kMicrosPerSecond);
}

engine::Point GridLayer::tileUnder(const engine::Point& screen) const {
    return GameMapUtil::tilePosFromLocation(screen, true);
}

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

// --- Touch handlers -------------------------------------------------------------------------------

bool GridLayer::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (hostPlayer() && tutorialRuns())
        return false;
    moved_ = false;
    lastEdgeScrollTime_ = touchNow();
    touchBeganHandler(touch, event);
    return true;
}

void GridLayer::touchBeganHandler(engine::Touch* touch, engine::Event* event) {
    const engine::Point point = touch->getLocation();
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
                (animalInPlacement_ && AnimalSpriteSeam::get()->isInRect(animalInPlacement_.get(), tile))) {
                onObject_ = true;
                objectDrag_ = true;
            } else {
                // A touch beside the bought object cancels the purchase, without a sound.
                onObject_ = false;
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
    if (scrollView_)
        scrollView_->touchBegan(touch, event);
}

void GridLayer::touchMoved(engine::Touch* touch, engine::Event* event) {
    const engine::Point point = touch->getLocation();
    switch (mode_) {
        case kAddMode:
            if (objectDrag_)
                touchMoveHandler(point);
            break;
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
    if (!moved_ && (std::abs(static_cast<int>(touchStart_.x - point.x)) > kTapDistance ||
                    std::abs(static_cast<int>(touchStart_.y - point.y)) > kTapDistance)) {
        moved_ = true;
        tapArmed_ = false;
        hideProgressSp();
    }
}

void GridLayer::touchEnded(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<GridLayer> keep(this);
    if (scrollView_)
        scrollView_->touchEnded(touch, event);
    touchEndHandler(touch->getLocation());
}

void GridLayer::touchCancelled(engine::Touch* touch, engine::Event* event) {
    if (mode_ != kAddMode) {
        touchEnded(touch, event);
        return;
    }
    // A cancelled drag of a bought object buys nothing: the add ends as if it had never begun.
    engine::RefPtr<GridLayer> keep(this);
    if (scrollView_)
        scrollView_->touchCancelled(touch, event);
    hideProgressSp();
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
        selected_->setIsPlaceAble(checkPlacement(this, selected_.get(), tile));
    }
    if (animalInPlacement_) {
        AnimalSpriteSeam::get()->setTile(animalInPlacement_.get(), tile);
        AnimalSpriteSeam::get()->setIsPlaceAble(animalInPlacement_.get(),
                                                checkAnimalCanPlace(getAddAnimalBuildingLayer()));
    }
    edgeScroll(screen);
    if (editLayer_)
        editLayer_->setPosition(convertToNodeSpace(screen) -
                                engine::Point(editLayer_->getContentSize().width, 0));
}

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
    if (!applies || elapsedSince(lastEdgeScrollTime_) <= kEdgeScrollInterval)
        return;
    const engine::Point low = scrollView_->minContainerOffset();
    const engine::Point high = scrollView_->maxContainerOffset();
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

void GridLayer::finishAdd() {
    if (!onObject_)
        enterNormalMode();  // the add is cancelled and the object removed
    if (selected_) {
        engine::RefPtr<BuildingLayer> layer = selected_;
        const engine::Point tile = layer->getPlacementTile();
        bool placed = false;
        if (checkPlacement(this, layer.get(), tile)) {
            positionObject(layer.get(), tile);
            BuildingManager* manager =
                layer->getManager() ? layer->getManager() : BuildingManager::getInstance();
            placed = manager->changeBuildInfo(layer.get(), BuildingManager::kPlace) != 0;
        }
        if (placed) {
            playSound(kPutSound);
            applyBuild(layer.get());
            selected_ = nullptr;
            if (tutorialRuns())
                TutoLayerSeam::get()->next(false);
        } else {
            playSound(kCancelSound);
            if (int kind = TutoLayerSeam::get()->shopTarget; kind > 0)
                showShopView(kind);
        }
    } else if (animalInPlacement_) {
        engine::RefPtr<engine::Node> animal = animalInPlacement_;
        BuildingLayer* house = getAddAnimalBuildingLayer();
        FeedAnimalConfig* row = AnimalSpriteSeam::get()->getConfig(animal.get());
        if (row && checkAnimalCanPlace(house)) {
            // The gate may call back later (after a purchase): the house is found again by its
            // object id then, and only when it is still on the farm.
            const int houseId = house->getBuilding() ? house->getBuilding()->gid : 0;
            const int kind = row->gid;
            ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
                row->getMaterial(),
                [houseId, kind](int result) {
                    if (result <= 0 || !GameView::exists())
                        return;
                    mox::GridLayer* grid = GameView::getInstance()->getGridLayer();
                    mox::Player* player = hostPlayer();
                    if (!grid || !player || !player->getBuildByOid(houseId))
                        return;
                    auto at = grid->getBuildingTable().find(houseId);
                    if (at == grid->getBuildingTable().end())
                        return;
                    if (AnimalSpriteSeam::get()->addAnimal(at->second.get(), kind) != 0)
                        playSound(kPutSound);
                },
                false, false);
            animal->removeFromParent();
            animalInPlacement_ = nullptr;
        } else if (TutoLayerSeam::get()->subStage == kTutorialAnimalSubStage) {
            showShopView(kTutorialAnimalKind);
        }
    }
    enterNormalMode();
}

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
    if (elapsedSince(lastEmptyTapTime_) < kDoubleTapSeconds && scrollView_)
        scrollView_->setZoomScaleByWorldPoint(kDoubleTapZoom, screen, kDoubleTapZoomSeconds, true);
    lastEmptyTapTime_ = touchNow();
}

// --- Modes ----------------------------------------------------------------------------------------

void GridLayer::enterAddMode() {
    mode_ = kAddMode;
    closeHomePanels();
}

void GridLayer::addNewBuild(BuildingLayer* layer, const engine::Point& screen) {
    if (!layer || !entityLayer_)
        return;
    selected_ = layer;
    enterAddMode();
    if (layer->getParent())
        layer->removeFromParentAndCleanup(false);
    entityLayer_->addChild(layer, kAddingOrder);
    const engine::Point tile = tileUnder(screen);
    layer->setPlacementTile(tile);
    layer->refreshPosition(true);
    layer->setIsPlaceAble(checkPlacement(this, layer, tile));
}

void GridLayer::addNewAnimal(engine::Node* animal, const engine::Point& screen) {
    if (!animal || !entityLayer_)
        return;
    animalInPlacement_ = animal;
    enterAddMode();
    if (animal->getParent())
        animal->removeFromParentAndCleanup(false);
    entityLayer_->addChild(animal, kAddingOrder);
    AnimalSpriteSeam::get()->setTile(animal, tileUnder(screen));
}

void GridLayer::enterEditMode() {
    if (!selected_)
        return;
    playSound(kGetSound);
    removeBuild(selected_.get());
    mode_ = kEditMode;
    selected_->setPlacementTile(
        engine::Point(static_cast<float>(selected_->getTileX()), static_cast<float>(selected_->getTileY())));
    if (selected_->getParent())
        selected_->getParent()->reorderChild(selected_.get(), kEditingOrder);
    closeHomePanels();
    showEditLayer();
    selected_->showInEditAni();
    onObject_ = true;
    objectDrag_ = true;
}

void GridLayer::enterNormalMode() {
    hideEditLayer();
    if (mode_ == kEditMode && selected_) {
        leaveEditMode();
    } else {
        if (selected_) {
            selected_->showNormalAni();
            selected_->removeFromParent();
            selected_ = nullptr;
        }
        if (animalInPlacement_) {
            animalInPlacement_->removeFromParent();
            animalInPlacement_ = nullptr;
        }
    }
    mode_ = kNormalMode;
}

void GridLayer::leaveEditMode() {
    engine::RefPtr<BuildingLayer> layer = std::move(selected_);
    Building* record = layer->getBuilding();
    const engine::Point tile = layer->getPlacementTile();
    const bool flipChanged = record && layer->isFlip() != (record->flip != 0);
    const bool changed = record && (static_cast<int>(tile.x) != record->tx ||
                                    static_cast<int>(tile.y) != record->ty || flipChanged);
    bool stored = false;
    if (changed && checkPlacement(this, layer.get(), tile)) {
        BuildingManager* manager = layer->getManager() ? layer->getManager() : BuildingManager::getInstance();
        stored = manager->changeBuildInfo(layer.get(), BuildingManager::kMove) != 0;
    }
    // A place or flip that could not be taken goes back to the record's.
    if (!stored && flipChanged)
        layer->setIsFlip(record->flip != 0);
    positionObject(layer.get(), engine::Point(static_cast<float>(layer->getTileX()),
                                              static_cast<float>(layer->getTileY())));
    applyBuild(layer.get());
    layer->setIsPlaceAble(true);
    layer->showNormalAni();
}

void GridLayer::editOpt(int op) {
    if (mode_ != kEditMode || !selected_)
        return;
    engine::RefPtr<BuildingLayer> layer = selected_;
    if (op == MapEditLayer::kTurn) {
        layer->setIsFlip(!layer->isFlip());
        layer->refreshPosition(true);
        layer->setIsPlaceAble(checkPlacement(this, layer.get(), layer->getPlacementTile()));
        playSound(kGetSound);
    } else if (op == MapEditLayer::kStore && layer->getConfig() && layer->getConfig()->checkCanRecyle()) {
        hideEditLayer();
        removeBuild(layer.get());
        BuildingManager* manager = layer->getManager() ? layer->getManager() : BuildingManager::getInstance();
        if (manager->changeBuildInfo(layer.get(), BuildingManager::kStore) != 0) {
            layer->removeFromParent();
            selected_ = nullptr;
            playSound(kPutSound);
        }
        // Refused: leaving edit mode puts the building back where its record says.
        enterNormalMode();
    }
}

void GridLayer::showEditLayer() {
    hideEditLayer();
    if (!selected_)
        return;
    editLayer_ = MapEditLayer::create();
    if (!editLayer_)
        return;
    addChild(editLayer_, kEditLayerZ);
    editLayer_->initWithBuild(selected_.get());
}

void GridLayer::hideEditLayer() {
    if (editLayer_) {
        editLayer_->retain();
        editLayer_->autorelease();  // its own button may be what closes it
        editLayer_->removeFromParent();
        editLayer_ = nullptr;
    }
}

// --- Long press -----------------------------------------------------------------------------------

void GridLayer::showProgressSp(const engine::Point& screen) {
    hideProgressSp();
    longPressPending_ = true;
    barPosition_ = screen + kBarOffset;
    scheduleOnce([this](float seconds) { showProgress(seconds); }, kLongPressWait, kShowProgressKey);
}

void GridLayer::showProgress(float /*seconds*/) {
    if (!longPressPending_)
        return;
    longPressPending_ = false;
    progressBar_ = ViewCreateHelper::createSelectProgress(
        engine::Sequence::create({engine::ProgressTo::create(kLongPressFill, 100),
                                  engine::CallFunc::create([this] { showProgressFinish(); })}));
    progressBar_->setPosition(convertToNodeSpace(barPosition_));
    addChild(progressBar_, kProgressZ);
}

void GridLayer::showProgressFinish() {
    hideProgressSp();
    engine::RefPtr<BuildingLayer> layer = buildingUnder(touchStart_);
    if (layer && layer->canOptBuild()) {
        selected_ = layer;
        enterEditMode();
    }
}

void GridLayer::hideProgressSp() {
    if (progressBar_) {
        // The bar's own fill action may be what ends the long press.
        progressBar_->retain();
        progressBar_->autorelease();
        progressBar_->removeFromParent();
        progressBar_ = nullptr;
    }
    unschedule(kShowProgressKey);
    longPressPending_ = false;
}

// --- Tall buildings and animal houses -------------------------------------------------------------

BuildingLayer* GridLayer::getBuildingLayerByMapPosition(const engine::Point& screen) {
    static const std::vector<Offset> kOffsets = tallBuildingOffsets();
    const engine::Point tile = tileUnder(screen);
    const engine::Point map = GameMapUtil::screenPositionToMapLocation(screen);
    const int tx = static_cast<int>(tile.x), ty = static_cast<int>(tile.y);
    for (const Offset& offset : kOffsets) {
        BuildingLayer* layer = getEntity(tx + offset.dx, ty + offset.dy);
        if (layer && layer->isInCurLayer(map))
            return layer;
    }
    return nullptr;
}

BuildingLayer* GridLayer::getAddAnimalBuildingLayer() {
    if (!animalInPlacement_)
        return nullptr;
    AnimalSpriteSeam* animals = AnimalSpriteSeam::get();
    FeedAnimalConfig* row = animals->getConfig(animalInPlacement_.get());
    const engine::Point tile = animals->getTile(animalInPlacement_.get());
    BuildingLayer* under = getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y));
    if (!row || row->type == kPoultry)
        return under;
    auto accepts = [row](BuildingLayer* layer) {
        return layer && layer->getBuilding() && layer->getBuilding()->checkCanAddAnimal(row->gid);
    };
    // A pet: the house remembered for the next bought animal, the one under it, the host's first
    // building.
    const GameData* data = GameData::getInstance();
    if (data->animalBuildTileX > 0 && data->animalBuildTileY > 0) {
        if (BuildingLayer* remembered = getEntity(data->animalBuildTileX, data->animalBuildTileY);
            accepts(remembered))
            return remembered;
    }
    if (accepts(under))
        return under;
    if (mox::Player* player = hostPlayer(); player && player->buildList && player->buildList->count() > 0) {
        auto* first = dynamic_cast<Building*>(player->buildList->objectAtIndex(0));
        auto at = first ? objects_.find(first->gid) : objects_.end();
        if (at != objects_.end() && accepts(at->second.get()))
            return at->second.get();
    }
    return under;
}

bool GridLayer::checkAnimalCanPlace(BuildingLayer* house) {
    if (!house || !house->getBuilding() || !animalInPlacement_)
        return false;
    AnimalSpriteSeam* animals = AnimalSpriteSeam::get();
    FeedAnimalConfig* row = animals->getConfig(animalInPlacement_.get());
    if (!row || !house->getBuilding()->checkCanAddAnimal(row->gid))
        return false;
    if (row->type == kPoultry)
        return true;
    const engine::Point tile = animals->getTile(animalInPlacement_.get());
    BuildingLayer* under = getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y));
    return !under || under == house;
}

}  // namespace mox
