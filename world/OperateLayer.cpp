/*
 * Places a strip of items beside a tapped building and turns a drag from that strip into
 * operations on buildings of the same table id. initWithBuildLayer chooses the side by building
 * type and may move the map to make room. In a touch, touchBegan picks the item and creates the
 * icon, touchMoved hands the item to what targetUnder finds, and touchEnded chooses between
 * closing, another try and a page turn. The flags reached_ and operated_ carry the outcome of the
 * moves to the end of the touch.
 */
#include "world/OperateLayer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "world/HomeLayer.h"
#include "world/AnimalSpriteSeam.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/ItemSelectListLayer.h"

namespace {

constexpr int kAnimalOrObstacleMode = 1;
constexpr int kPoultry = 1;
// Tutorial sub-stages in which a drag that reached a building but did nothing may be tried again.
constexpr int kFirstFieldStep = 1;
constexpr int kSecondFieldStep = 2;
constexpr int kFeedStep = 9;
constexpr int kCollectStep = 11;

// The result is in tile units; callers pass it through GameMapUtil::getScreenRect before comparing
// it with the window.
engine::Rect tileRectOf(const BuildingLayer& layer) {
    return {static_cast<float>(layer.getTileX()), static_cast<float>(layer.getTileY()),
            static_cast<float>(layer.getTileWidth()), static_cast<float>(layer.getTileHeigth())};
}

// The cast drops the fraction towards zero, so 12.7 gives 12 and -12.7 gives -12. Map shifts are
// therefore whole numbers.
float truncated(float value) {
    return static_cast<float>(static_cast<int>(value));
}

mox::Player* hostPlayer() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

// Without a player the count is 0, which operate treats as an item that has run out.
int hostCount(int id) {
    mox::Player* player = hostPlayer();
    return player ? player->getItems(id) : 0;
}

// Null while there is no game view. Placement then skips moving the map, and targetUnder finds no
// building.
mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

// A pen whose animals are poultry (its first animal row is of type 1); a pet house otherwise.
bool isPoultryPen(const BuildingConfig& config) {
    // The first entry alone decides for the whole pen. A missing, empty or wrongly typed list
    // leaves the id at 0, and a lookup without a row answers false.
    auto* first = config.output && config.output->count() > 0
                      ? dynamic_cast<engine::Integer*>(config.output->objectAtIndex(0))
                      : nullptr;
    const int animal = first ? first->getValue() : 0;
    FeedAnimalConfig* row = GameConfig::getRow<FeedAnimalConfig>(animal);
    return row && row->type == kPoultry;
}

engine::Size windowSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

}  // namespace

// Constructor and destructor are defined here, where BuildingLayer and Array are complete types;
// the header only forward declares what its RefPtr members point to.
OperateLayer::OperateLayer() = default;
OperateLayer::~OperateLayer() = default;

bool OperateLayer::init() {
    if (!CustomerLayer::init())
        return false;
    container_ = engine::Layer::create();
    addChild(container_);
    return true;
}

// Needs init first, because the strip goes into container_. With no layer or no config the strip
// is created but not placed, and configId_ stays 0.
void OperateLayer::initWithBuildLayer(BuildingLayer* layer, engine::Array* items, int animalObjectId) {
    operated_ = false;
    // The reference keeps the building object alive even if it leaves the farm while the overlay
    // is up; targetUnder checks for that case separately.
    building_ = layer;
    items_ = items;
    animalObjectId_ = animalObjectId;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    configId_ = config ? config->gid : 0;
    const bool aboveBuilding = config && (config->type == BuildingConfig::kAnimalBuilding ||
                                          config->type == BuildingConfig::kObstacle);
    strip_ = ItemSelectListLayer::create(getTouchPriority() - kStripStep);
    strip_->initWithItemList(items, aboveBuilding ? kAnimalOrObstacleMode : 0);
    container_->addChild(strip_);
    strip_->setVisible(items && items->count() > 0);
    if (!config)
        return;
    if (aboveBuilding)
        placeAboveBuilding(animalObjectId);
    else
        placeBelowBuilding();
    if (strip_->isVisible())
        keepStripInside();
}

// Works in screen coordinates. box is measured before the map moves, so dx and dy, the shift that
// brings the building and the strip above it into view, are added to each position computed from
// it.
void OperateLayer::placeAboveBuilding(int animalObjectId) {
    const engine::Size win = windowSize();
    const engine::Size strip = strip_->getContentSize();
    const engine::Rect box = GameMapUtil::getScreenRect(tileRectOf(*building_));
    float dx = 0, dy = 0;
    // With a window 800 wide, a box at x 700 and 150 wide ends at 850, so dx is -50. The right and
    // top checks run last and overwrite the others: a building wider than the window lines up with
    // the right edge, and room for the strip wins over the bottom edge.
    if (box.origin.x < 0)
        dx = truncated(-box.origin.x);
    if (box.origin.x + box.size.width > win.width)
        dx = truncated(win.width - (box.origin.x + box.size.width));
    if (box.origin.y < 0)
        dy = truncated(-box.origin.y);
    if (box.origin.y + box.size.height + strip.height > win.height)
        dy = truncated(win.height - (box.origin.y + box.size.height + strip.height));

    AnimalSpriteSeam* animals = AnimalSpriteSeam::get();
    engine::Node* animal =
        animalObjectId > 0 ? animals->getAnimalByOid(building_.get(), animalObjectId) : nullptr;
    // animal_ holds a reference to the animal whose status bar is on show. Without an animal no
    // bar is created, and only the building decides the shift.
    if (animal) {
        animal_ = animal;
        statusBar_ = animals->createStatusBar(animal, building_.get());
    }
    if (statusBar_) {
        container_->addChild(statusBar_);
        statusBar_->setPosition(0, 0);
        const engine::Point offset = animals->getAnimalTileOffset(animal);
        const engine::Rect tile = GameMapUtil::getScreenRect(
            engine::Rect(static_cast<float>(building_->getTileX()) + offset.x,
                         static_cast<float>(building_->getTileY()) + offset.y, 1, 1));
        // Keep the animal's tile on screen too.
        if (tile.origin.x < 0)
            dx = std::max(dx, truncated(-tile.origin.x));
        // The stronger shift wins: if the building asks for -50 and the tile sticks out by 70, min
        // gives -70. A shift the opposite way is replaced, so the animal's tile takes precedence
        // over the building.
        if (tile.origin.x + tile.size.width > win.width)
            dx = std::min(dx, truncated(win.width - (tile.origin.x + tile.size.width)));
        if (tile.origin.y < 0)
            dy = std::max(dy, truncated(-tile.origin.y));
        if (tile.origin.y + tile.size.height > win.height)
            dy = std::min(dy, truncated(win.height - (tile.origin.y + tile.size.height)));
        const engine::Size bar = statusBar_->getContentSize();
        // Centres the bar below the tile, with its top at the tile's lower edge. A tile at x 100
        // and 80 wide with a bar 120 wide gives 100 + 40 - 60 = 80, before dx.
        engine::Point at(tile.origin.x + tile.size.width / 2 - bar.width / 2 + dx,
                         tile.origin.y + dy - bar.height);
        // The outer max is applied last, so a bar larger than the window starts at 0 instead of at
        // a negative position.
        at.x = std::max(0.0f, std::min(at.x, win.width - bar.width));
        at.y = std::max(0.0f, std::min(at.y, win.height - bar.height));
        statusBar_->setPosition(container_->convertToNodeSpace(at));
    }
    if (dx != 0 || dy != 0) {
        if (mox::GridLayer* map = grid())
            map->moveByAdjust(engine::Point(dx, dy));
    }
    // Centres the strip on the building, with its lower edge on the top of the building's
    // rectangle.
    strip_->setPosition(container_->convertToNodeSpace(engine::Point(
        box.origin.x + box.size.width / 2 - strip.width / 2 + dx, box.origin.y + box.size.height + dy)));
}

// Hangs the strip from the bottom middle of the building, so the anchor needs the strip's height
// free beneath it. With a strip 120 high and the anchor at y 80, dy is 40 and the strip lands at
// 80 - 120 + 40 = 0.
void OperateLayer::placeBelowBuilding() {
    const engine::Size win = windowSize();
    const engine::Size strip = strip_->getContentSize();
    const engine::Rect box = GameMapUtil::getScreenRect(tileRectOf(*building_));
    const engine::Point anchor(box.origin.x + box.size.width / 2, box.origin.y);
    const auto margin = static_cast<float>(kSideMargin);
    float dx = 0, dy = 0;
    if (anchor.y < strip.height)
        dy = truncated(strip.height - anchor.y);
    if (anchor.y > win.height - strip.height)
        dy = truncated(win.height - strip.height - anchor.y);
    // Only the anchor is held to the side margin. In a window 800 wide, an anchor at x 700 gives
    // dx = 800 - 150 - 700 = -50 and ends at 650. A strip wider than twice the margin can still
    // stick out, which keepStripInside corrects.
    if (anchor.x < margin)
        dx = truncated(margin - anchor.x);
    if (anchor.x > win.width - margin)
        dx = truncated(win.width - margin - anchor.x);
    if (dx != 0 || dy != 0) {
        if (mox::GridLayer* map = grid())
            map->moveByAdjust(engine::Point(dx, dy));
    }
    strip_->setPosition(container_->convertToNodeSpace(
        engine::Point(anchor.x - strip.width / 2 + dx, anchor.y - strip.height + dy)));
}

// Final clamp after either placement; it moves the strip alone and leaves the map where it is. The
// right and top checks run last, so a strip wider than the window lines up with the right edge.
void OperateLayer::keepStripInside() {
    const engine::Size win = windowSize();
    const engine::Size strip = strip_->getContentSize();
    engine::Point at = container_->convertToWorldSpace(strip_->getPosition());
    if (at.x <= 0)
        at.x = 0;
    if (at.y < 0)
        at.y = 0;
    if (at.x + strip.width > win.width)
        at.x = win.width - strip.width;
    if (at.y + strip.height > win.height)
        at.y = win.height - strip.height;
    strip_->setPosition(container_->convertToNodeSpace(at));
}

// icon_ must become null along with the removal, because touchMoved takes a non-null icon_ as the
// sign that an item is being dragged.
void OperateLayer::removeIcon() {
    if (icon_) {
        icon_->removeFromParent();
        icon_ = nullptr;
    }
}

// Closing goes through the home screen, which may release this overlay. Callers keep a reference
// to the overlay across the call or touch no members afterwards.
void OperateLayer::closeOverlay() {
    if (!GameView::exists())
        return;
    if (HomeLayer* home = GameView::getInstance()->getHomeLayer())
        home->hideChild();
}

bool OperateLayer::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    const engine::Point screen = touch->getLocation();
    // Start point and time are recorded before it is known whether an item was hit, because
    // touchEnded also measures swipes that began between items.
    touchStart_ = screen;
    touchStartTime_ = engine::Clock::monotonicSeconds();
    // A hidden strip offers nothing, so its items cannot be picked up by touching where they would
    // be.
    draggedItem_ = strip_ && strip_->isVisible() ? strip_->inTouchItem(screen) : 0;
    removeIcon();
    // An item without a row of its own cannot be dragged.
    ItemConfig* item = draggedItem_ > 0 ? GameConfig::getRow<ItemConfig>(draggedItem_) : nullptr;
    if (!item) {
        draggedItem_ = 0;
        // Touches on the map around the strip go on to the map.
        return strip_ && strip_->isVisible() &&
               strip_->boundingBox().containsPoint(container_->convertToNodeSpace(screen));
    }
    icon_ = engine::Sprite::create(item->getImage());
    if (icon_) {
        icon_->setPosition(convertToNodeSpace(screen));
        // The icon is a child of the overlay itself and not of container_, so it stays visible
        // when operate hides the container during a drag over fields.
        addChild(icon_, kIconZ);
    }
    return true;
}

// Looks up the tile under the finger first and falls back on the tapped building's picture only if
// that tile is empty. A building of another kind on the tile therefore gives null, even where the
// tapped building's picture overlaps it.
BuildingLayer* OperateLayer::targetUnder(const engine::Point& screen) const {
    mox::GridLayer* map = grid();
    if (!map)
        return nullptr;
    const engine::Point tile = GameMapUtil::tilePosFromLocation(screen);
    BuildingLayer* target = map->getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y));
    if (!target) {
        // The tapped building stands for itself where its picture covers the finger beyond its tiles
        // (not a pen: its animals stand on its tiles), as long as it is still on the farm.
        BuildingConfig* config = building_ ? building_->getConfig() : nullptr;
        Building* record = building_ ? building_->getBuilding() : nullptr;
        mox::Player* player = hostPlayer();
        // A record with gid -1 passes without a lookup; any other gid must still be found among
        // the player's buildings.
        const bool onFarm = record && (record->gid == -1 || (player && player->getBuildByOid(record->gid)));
        if (config && config->type != BuildingConfig::kAnimalBuilding && onFarm &&
            building_->isInCurLayer(GameMapUtil::screenPositionToMapLocation(screen)))
            target = building_.get();
    }
    // Applies to both ways of finding a target, so an item is never handed to a building with a
    // different table id from the tapped one.
    if (!target || !target->getConfig() || target->getConfig()->gid != configId_)
        return nullptr;
    return target;
}

// Returns true when the target counts as reached, even if nothing was done to it. False does not
// always mean closed: a missing item row or used-up stock gives it too, so touchMoved checks the
// parent to tell these apart.
bool OperateLayer::operate(BuildingLayer* target, const engine::Point& screen) {
    ItemConfig* item = GameConfig::getRow<ItemConfig>(draggedItem_);
    BuildingConfig* config = target->getConfig();
    if (!item)
        return false;
    int result = BuildingManager::kNothingDone;
    if (config->type == BuildingConfig::kAnimalBuilding) {
        if (isPoultryPen(*config)) {
            const engine::Point tile = GameMapUtil::tilePosFromLocation(screen);
            const int animal = AnimalSpriteSeam::get()->getAnimalOidByTxAndTy(target, tile);
            if (animal <= 0)
                return true;  // a pen tile without an animal still counts as reached
            // Food runs out; the collecting tool never does.
            if (operations_ > 0 && item->gid != config->tool && hostCount(item->gid) <= 0)
                return false;
            result = target->optByItemConfig(item, animal);
            if (result == BuildingManager::kStopDrag) {
                closeOverlay();
                return false;
            }
            // In a poultry pen any answer other than kStopDrag counts as an operation, while a
            // crop field below needs kOperated.
            operated_ = true;
            ++operations_;
            return true;
        }
        // For other pens the animal id is 0, and operated_ and operations_ stay as they were: the
        // building counts as reached, but not as operated on.
        result = target->optByItemConfig(item, 0);
        if (result == BuildingManager::kStopDrag) {
            closeOverlay();
            return false;
        }
        return true;
    }
    // Seeds run out; the harvest tool never does.
    if (config->type == BuildingConfig::kCropField && operations_ > 0 && config->checkCanOutPut(item->gid) &&
        hostCount(item->gid) <= 0)
        return false;
    result = target->optByItemConfig(item, 0);
    if (result == BuildingManager::kStopDrag) {
        closeOverlay();
        return false;
    }
    if (result == BuildingManager::kOperated && config->type == BuildingConfig::kCropField) {
        operated_ = true;
        // Hides the strip once a field has taken the item. The drag itself goes on, since
        // draggedItem_ and icon_ are untouched and further fields can be served.
        container_->setVisible(false);
        ++operations_;
    }
    return true;
}

void OperateLayer::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (!icon_)
        return;
    // An answer of 3 closes this overlay from inside its own touch.
    engine::RefPtr<OperateLayer> keep(this);
    moved_ = true;
    const engine::Point screen = touch->getLocation();
    // The reference holds the target through operate, whose handling may take the building off the
    // map.
    if (engine::RefPtr<BuildingLayer> target = targetUnder(screen)) {
        const bool goOn = operate(target.get(), screen);
        // Having no parent means the overlay was closed during the operation; keep still holds the
        // memory, but the rest of the drag is dropped.
        if (!getParent())
            return;  // closed
        // Set once and not cleared by a later false, so running out of stock after the first field
        // still ends the touch as a reached one.
        if (goOn)
            reached_ = true;
    }
    if (icon_)
        icon_->setPosition(convertToNodeSpace(screen));
}

void OperateLayer::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    engine::RefPtr<OperateLayer> keep(this);
    if (reached_) {
        TutoLayerSeam* tutorial = TutoLayerSeam::get();
        // Read before anything is closed or advanced, so the branches below all judge by the step
        // the drag was made in. Outside the four listed steps, reaching a building closes the
        // overlay whether or not it was operated on.
        const int step = tutorial->subStage;
        if (step != kFirstFieldStep && step != kSecondFieldStep && step != kFeedStep &&
            step != kCollectStep) {
            closeOverlay();
        } else if (operated_) {
            // The overlay closes before the tutorial is told, so the tutorial's next step does not
            // start with the strip still open.
            closeOverlay();
            if (step == kFeedStep)
                tutorial->feedAnimalCheck();
            else if (step == kCollectStep)
                tutorial->colleckAnimalCheck();
            else
                tutorial->next(false);
        } else {
            // The tutorial's drag did nothing: the player tries again.
            container_->setVisible(true);
            reached_ = false;
            removeIcon();
        }
        return;
    }
    // Reached when no building was hit, so a drag that began on an item can also turn the page.
    removeIcon();
    const engine::Point end = touch->getLocation();
    const bool quick = engine::Clock::monotonicSeconds() - touchStartTime_ <= kSwipeSeconds;
    // The casts drop fractions: 50.9 along becomes 50 and is too short, while 51 is enough. A move
    // of 120 to the left and 10 down within 0.3 seconds shows the next page; the same move to the
    // right shows the last one.
    const int along = static_cast<int>(end.x - touchStart_.x);
    const int across = static_cast<int>(end.y - touchStart_.y);
    if (strip_ && quick && std::abs(along) > kSwipeDistance && std::abs(across) <= kSwipeDrift) {
        if (end.x < touchStart_.x)
            strip_->showNextPage();
        else
            strip_->showLastPage();
    }
}

// A cancelled touch is treated like a lifted finger, so the icon does not stay behind and a
// reached building still gets its closing or tutorial step.
void OperateLayer::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}

void OperateLayer::tick(float seconds) {
    if (statusBar_)
        AnimalSpriteSeam::get()->tickStatusBar(statusBar_, seconds);
}
