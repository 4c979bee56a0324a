/*
 * Holds the scrolling farm map: which building stands on which tile, what land is locked, where
 * one can walk, and the nodes drawn for all this. initInfo builds the scroll view, the map and the
 * entity and effect layers, and comes first because buildings, fences and the river are drawn into
 * the entity layer. initBuildList then places the buildings at once and starts a loading phase,
 * which tick carries on step by step through obstacles, locked land and river. Single tile changes
 * keep the walkable board in step, while bulk changes mark it stale for the next request.
 * removeAllBuilding clears tables and nodes when a farm goes.
 */
#include "world/GridLayer.h"
#include "world/AnimalSprite.h"

#include <algorithm>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ExpansionConfig.h"
#include "model/GameConfig.h"
#include "model/PlacementRule.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "net/KPResourceCenter.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"
#include "world/AstartMap.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GarnishBuildLayer.h"
#include "world/MapScrollView.h"
#include "world/MoveAbleManager.h"

namespace mox {

namespace {

constexpr const char* kMapFile = "map/mytest2.tmx";
constexpr const char* kGroundLayer = "ditu";
// Where the view starts, before a farm is focused.
const engine::Rect kStartTiles(57, 51, 5, 5);
constexpr float kScrollSeconds = 0.5f;

constexpr const char* kFencePicture = "ui/weiqian.png";
constexpr const char* kFenceFrames = "ui/weiqian.plist";
constexpr const char* kShadePicture = "test1.png";
constexpr std::size_t kBatchCapacity = 29;
// The river's bank column gets no shade.
constexpr int kUnshadedColumn = 76;
constexpr int kFenceKinds = 3;
// Inner fence pieces sit this far up and right of their tile's centre (the third kind only up).
const engine::Point kInnerFenceShift(10, 10);
const engine::Point kThirdFenceShift(0, 10);

constexpr const char* kStockClip = "var/animation/building/2001";
constexpr const char* kCiTanClip = "var/animation/building/2009";
constexpr int kStageZ = 1;

constexpr const char* kRiverClip = "ui/animation/river";
// The river's eddies and the ripples along its bank, by tile; a ripple sits half a tile left of its
// tile, some smaller.
constexpr int kEddies[][2] = {{35, 50}, {33, 58}, {27, 54}, {28, 61}, {34, 67}};
// A tile and the size of the ripple there; a scale of 1 leaves the instance as the clip made it.
struct Ripple {
    int column, row;
    float scale;
};
constexpr Ripple kRipples[] = {{39, 41, 1},    {39, 47, 1},     {39, 53, 0.66f}, {39, 59, 1},
                               {39, 65, 0.8f}, {39, 71, 0.66f}, {39, 75, 1},     {39, 62, 0.66f}};
const engine::Point kRippleShift(-64, 0);

// Focus buildings and how the farm switch arrived.
constexpr int kAchievementBoardId = 1000;
constexpr int kRoadsideShopId = 1003;
// Values of visitSource as initBuildList reads them: on a visit 0 opens at the shop and any other
// value at the board, while at home only 1 moves the view.
constexpr int kVisitToShop = 0;
constexpr int kOrdinaryVisit = 1;

// Bounds the random search for a free tile, so that a crowded map cannot hold the caller in the
// loop.
constexpr int kFreeTileTries = 50;
const engine::Point kCartHomeShift(2, 2);
// Obstacles are not the player's objects: they have no object id and are not ticked as buildings.
constexpr int kNoObjectId = -1;

// Loading phases.
constexpr int kIdle = 0;
// The phases are numbered in running order, because tick takes the range from kStarted to kRiver
// as loading still under way.
constexpr int kStarted = 1;
constexpr int kObstacles = 2;
constexpr int kLockedLand = 3;
constexpr int kRiver = 4;
constexpr int kLoaded = 5;

engine::Rect tileRect(int x, int y, int w, int h) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

// The low limit is applied last and so wins where the two cross. Between 0 and 10, -3 gives 0 and
// 14 gives 10; with low 5 and high 2 the result is 5 for every input.
engine::Point clampPoint(engine::Point p, engine::Point low, engine::Point high) {
    return {std::max(low.x, std::min(p.x, high.x)), std::max(low.y, std::min(p.y, high.y))};
}

// Every row of the expansion table, in table order.
std::vector<ExpansionConfig*> expansionAreas() {
    // Entries of another type are passed over and a missing table gives an empty list, so a caller
    // can loop over the result without a check.
    std::vector<ExpansionConfig*> areas;
    if (engine::Dictionary* table = GameConfig::getConfig(ExpansionConfig::kTableName)) {
        for (const auto& entry : table->snapshot()) {
            if (auto* area = dynamic_cast<ExpansionConfig*>(entry.second))
                areas.push_back(area);
        }
    }
    return areas;
}

// During a visit this is the visited player, not the one at home. It is null while no game data
// exists, so the result needs a check before use.
Player* shownPlayer() {
    return GameData::exists() ? GameData::getInstance()->getCurShowPlayer() : nullptr;
}

}  // namespace

// The layer comes back autoreleased: a caller that wants to keep it must retain it or give it a
// parent. When init fails, the one reference from new is released here and null is returned.
GridLayer* GridLayer::create() {
    auto* layer = new GridLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GridLayer::GridLayer() = default;

GridLayer::~GridLayer() {
    // GameMapUtil measures tiles on this map from initInfo on. It is told to forget it while map_
    // still holds a reference, since the members go only after this body.
    GameMapUtil::forgetMap(map_.get());
}

// Sets only touches and the mode; the scroll view, the map and its layers come later from
// initInfo.
bool GridLayer::init() {
    if (!engine::Layer::init())
        return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    enterNormalMode();
    return true;
}

void GridLayer::initInfo() {
    // Takes a former scroll view off this layer, so that a second call does not leave two maps on
    // top of each other.
    removeAllChildren();
    const engine::Director* director = engine::Director::getInstance();
    scrollView_ = MapScrollView::create(director->getVisibleSize(), nullptr);
    addChild(scrollView_, 0);
    scrollView_->setDelegate(this);
    engine::Node* content = scrollView_->getContainer();

    // Has to come before map_ is reassigned, since the assignment may free the old map.
    GameMapUtil::forgetMap(map_.get());
    map_ = engine::TMXTiledMap::create(kMapFile);
    mapLayer_ = map_ ? map_->layerNamed(kGroundLayer) : nullptr;
    // Every tile, place and scroll limit is measured on the ground layer: a map without it is refused
    // like one that cannot be read (the map reader refuses tiles without a size).
    if (!map_) {
        engine::log("refused the map %s: it cannot be read", kMapFile);
    } else if (!mapLayer_) {
        engine::log("refused the map %s: it has no ground layer \"%s\"", kMapFile, kGroundLayer);
        map_ = nullptr;
    }
    // A refused map leaves the default size here. The scroll view and both layers are still built,
    // and only the handover to GameMapUtil with its scroll limits is skipped.
    const engine::Size mapSize = map_ ? map_->getContentSize() : engine::Size();
    if (map_) {
        // Linear filtering smooths the tiles when they are drawn larger or smaller than their
        // picture. Children that are not tile layers, or have no texture, are passed over.
        for (engine::Node* child : map_->getChildren()) {
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            if (layer && layer->getTexture())
                layer->getTexture()->setAntiAliasTexParameters();
        }
        content->addChild(map_.get(), 0);
    }
    scrollView_->setContentSize(mapSize);
    scrollView_->setMaxScale(kMaxZoom);
    scrollView_->setMinScale(kMinZoom);
    scrollView_->setBounceable(false);

    // The scroll limits keep the configured world on screen; its anchor tile sits one column right of
    // and two rows above the world's origin.
    float anchorX = worldBounds_.origin.x + 1, anchorY = worldBounds_.origin.y - 2;
    float anchorW = worldBounds_.size.width, anchorH = worldBounds_.size.height;
    // Without settings the bounds already set stay in use. With them the same shift is taken from
    // the configured start: a start at 50, 40 puts the anchor at 51, 38.
    if (SystemConfig* settings = GameData::getSystemConfig()) {
        setWorldBounds(static_cast<float>(settings->startTx), static_cast<float>(settings->startTy),
                       static_cast<float>(settings->initTW), static_cast<float>(settings->initTH));
        anchorX = static_cast<float>(settings->startTx + 1);
        anchorY = static_cast<float>(settings->startTy - 2);
        anchorW = static_cast<float>(settings->initTW);
        anchorH = static_cast<float>(settings->initTH);
    }
    if (map_ && mapLayer_) {
        GameMapUtil::setMap(map_.get());
        GameMapUtil::setMapLayer(mapLayer_);
        const engine::Point p1 = GameMapUtil::layerLocationFromTilePos(engine::Point(anchorX, anchorY));
        const engine::Point p2 =
            GameMapUtil::layerLocationFromTilePos(engine::Point(anchorX, anchorY + anchorH));
        const engine::Point p3 =
            GameMapUtil::layerLocationFromTilePos(engine::Point(anchorX + anchorW, anchorY));
        const engine::Point p4 =
            GameMapUtil::layerLocationFromTilePos(engine::Point(anchorX + anchorW, anchorY + anchorH));
        // The container moves against the view: to bring map x 300 to the view's edge it goes to
        // -300, hence the minus signs. The greatest offset therefore comes from the corners with
        // the least x and y, p2 and p4, and the least offset from p3 and p1.
        GameMapUtil::setMaxPoint(engine::Point(-p2.x, -p4.y));
        GameMapUtil::setMinPoint(engine::Point(-p3.x, -p1.y));
    }

    // The zoom is set before centring, because centring multiplies the tile position by the
    // current zoom scale.
    scrollView_->setZoomScale(kStartZoom);
    centerTileMapOnTileCoord(kStartTiles, false);

    // Both layers go into the scrolled container, so that buildings and effects move and zoom
    // together with the ground under them.
    entityLayer_ = engine::Layer::create();
    entityLayer_->setContentSize(mapSize);
    content->addChild(entityLayer_, kEntityZ);
    effectLayer_ = engine::Layer::create();
    effectLayer_->setContentSize(mapSize);
    content->addChild(effectLayer_, kEffectZ);
    // The map grid passes its own touches on to the scroll view.
    scrollView_->setTouchEnabled(false);
}

void GridLayer::centerTileMapOnTileCoord(const engine::Rect& tileRect, bool animated) {
    if (!scrollView_)
        return;
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Point screenCentre =
        director->getVisibleOrigin() + engine::Point(visible.width / 2, visible.height / 2);
    const engine::Point centre = GameMapUtil::getCenterPosition(tileRect) * scrollView_->getZoomScale();
    // This is where the container's origin must lie to put the tiles in the middle. With the
    // screen centre at 480, 320 in the view and the zoomed tile centre at 1500, 900, it is -1020,
    // -580.
    const engine::Point offset = scrollView_->convertToNodeSpace(screenCentre) - centre;
    // The jump takes the offset as computed; the slide below is first held within the scroll
    // view's limits.
    if (!animated) {
        scrollView_->getContainer()->setPosition(offset);
        return;
    }
    scrollView_->setContentOffsetInDuration(
        clampPoint(offset, scrollView_->minContainerOffset(), scrollView_->maxContainerOffset()),
        kScrollSeconds);
}

// The step is added to the content offset at the moment of the call, and is not clamped here as a
// slide to a tile is.
void GridLayer::moveByAdjust(const engine::Point& offset) {
    if (scrollView_)
        scrollView_->setContentOffsetInDuration(scrollView_->getContentOffset() + offset, kScrollSeconds);
}

// The bounds are in tiles, not in pixels; the placement test and the search for a free tile both
// work within them.
void GridLayer::setWorldBounds(float x, float y, float w, float h) {
    worldBounds_ = engine::Rect(x, y, w, h);
}

void GridLayer::getWorldBounds(int* x, int* y, int* w, int* h) const {
    *x = static_cast<int>(worldBounds_.origin.x);
    *y = static_cast<int>(worldBounds_.origin.y);
    *w = static_cast<int>(worldBounds_.size.width);
    *h = static_cast<int>(worldBounds_.size.height);
}

bool GridLayer::isInTheWorldBounds(const engine::Point& tile) const {
    return worldBounds_.containsPoint(tile);
}

void GridLayer::addMoveAnimal(engine::Node* node) {
    if (node && entityLayer_)
        entityLayer_->addChild(node);
}

// The parent test makes this do nothing for a node that was never added or has since gone to
// another parent.
void GridLayer::removeMoveAnimal(engine::Node* node) {
    if (node && entityLayer_ && node->getParent() == entityLayer_)
        entityLayer_->removeChild(node);
}

// Loads the stage at the first request and gives out the same one afterwards. The reference is
// passed in so that one routine serves both members, which removeAllBuilding clears to have the
// next request load anew. A failed load leaves it null and is tried again at the next call.
KPXMovieClipStage* GridLayer::sharedStage(engine::RefPtr<KPXMovieClipStage>& stage, const char* path) {
    if (!stage && entityLayer_) {
        stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(path, true);
        if (stage)
            entityLayer_->addChild(stage.get(), kStageZ);
    }
    return stage.get();
}

KPXMovieClipStage* GridLayer::getNodeForStock() {
    return sharedStage(stockStage_, kStockClip);
}

KPXMovieClipStage* GridLayer::getNodeForCiTan() {
    return sharedStage(ciTanStage_, kCiTanClip);
}

BuildingLayer* GridLayer::getEntity(int x, int y) const {
    if (x < 0 || y < 0)
        return nullptr;
    auto at = occupancy_.find({x, y});
    return at == occupancy_.end() ? nullptr : at->second.get();
}

// Counts the table entry, not the layer in it: a tile stored with a null layer is taken here
// although getEntity gives null. To free a tile, use clearEntity, not setBuilding with null.
bool GridLayer::isBuilding(int x, int y) const {
    return occupancy_.count({x, y}) != 0;
}

void GridLayer::setBuilding(int x, int y, BuildingLayer* layer) {
    occupancy_[{x, y}] = layer;
    // Comes after the table change, because the walkable cell is worked out from the table.
    updateWalkable(x, y);
}

void GridLayer::clearEntity(int x, int y) {
    occupancy_.erase({x, y});
    updateWalkable(x, y);
}

// Overwrites whatever holds the tiles; applyBuild is the way in that leaves an earlier holder in
// place. The end is exclusive: x 10 with w 2 covers columns 10 and 11.
void GridLayer::apply(int x, int y, int w, int h, BuildingLayer* layer) {
    for (int column = x; column < x + w; ++column) {
        for (int row = y; row < y + h; ++row)
            setBuilding(column, row, layer);
    }
}

// Frees only the tiles the given holder still has, so that where two footprints overlap the other
// building keeps its own.
void GridLayer::remove(int x, int y, int w, int h, BuildingLayer* holder) {
    for (int column = x; column < x + w; ++column) {
        for (int row = y; row < y + h; ++row) {
            if (getEntity(column, row) == holder)
                clearEntity(column, row);
        }
    }
}

// Claims the free tiles of the footprint and returns the first other holder met, or null. For a 2
// by 2 building at 10, 10 with tile 11, 10 taken, the newcomer gets the other three tiles and the
// holder of 11, 10 is returned.
BuildingLayer* GridLayer::applyBuild(BuildingLayer* layer) {
    // A tile another building holds stays with it (overlapping buildings of a damaged record).
    BuildingLayer* other = nullptr;
    for (int column = layer->getTileX(); column < layer->getTileX() + layer->getTileWidth(); ++column) {
        for (int row = layer->getTileY(); row < layer->getTileY() + layer->getTileHeigth(); ++row) {
            BuildingLayer* holder = getEntity(column, row);
            if (!holder)
                setBuilding(column, row, layer);
            else if (holder != layer && !other)
                other = holder;
        }
    }
    // Done even when some or all of the tiles were taken, so an overlapping building is still
    // ticked and can be found by its id. A second layer with the same id replaces the first in
    // this table.
    if (Building* building = layer->getBuilding(); building && building->gid != kNoObjectId)
        objects_[building->gid] = layer;
    return other;
}

// Works from the layer's present tile and size, so it must run before either changes, or the old
// tiles stay taken. Only the tables change; the node remains in the entity layer.
void GridLayer::removeBuild(BuildingLayer* layer) {
    remove(layer->getTileX(), layer->getTileY(), layer->getTileWidth(), layer->getTileHeigth(), layer);
    if (Building* building = layer->getBuilding(); building && building->gid != kNoObjectId)
        objects_.erase(building->gid);
}

bool GridLayer::positionObject(engine::Node* node, const engine::Point& tile, bool /*flag*/) {
    if (!node || !entityLayer_)
        return true;
    // Leaving the parent may drop the last other reference, so this one carries the node over
    // until it is added again. The removal is done without cleanup, which keeps the node's actions
    // and timers.
    engine::RefPtr<engine::Node> keep(node);
    if (node->getParent())
        node->removeFromParentAndCleanup(false);
    ++drawingTag_;
    int order = 0;
    // A building is positioned and sorted by its whole footprint. Any other node gets only a draw
    // order from its single tile and keeps the position it came with.
    if (auto* building = dynamic_cast<BuildingLayer*>(node)) {
        const engine::Rect rect(tile.x, tile.y, static_cast<float>(building->getTileWidth()),
                                static_cast<float>(building->getTileHeigth()));
        building->setAnchorPoint(engine::Point(0, 0));
        building->setPosition(GameMapUtil::getLeftBottomPoint(rect));
        order = GameMapUtil::getZOrder(rect);
    } else {
        order = GameMapUtil::getZOrder(engine::Rect(tile.x, tile.y, 1, 1));
    }
    entityLayer_->addChild(node, order, drawingTag_);
    return true;
}

bool GridLayer::positionObject(engine::Node* node, const engine::Point& tile) {
    return positionObject(node, tile, true);
}

// Puts the layer on its own tile whatever lies there, even locked land or a road. The result is a
// building that already held part of the footprint, or null.
BuildingLayer* GridLayer::addBuildWithoutCheck(BuildingLayer* layer) {
    BuildingLayer* other = applyBuild(layer);
    positionObject(
        layer, engine::Point(static_cast<float>(layer->getTileX()), static_cast<float>(layer->getTileY())));
    return other;
}

// Fractions of the tile are cut off, so 12.9 counts as 12.
bool GridLayer::checkPlacement(BuildingLayer* layer, const engine::Point& tile) {
    return checkRegionPlaceable(static_cast<int>(tile.x), static_cast<int>(tile.y), layer->getTileWidth(),
                                layer->getTileHeigth());
}

bool GridLayer::checkRegionPlaceable(int x, int y, int w, int h) {
    MoveAbleManager* movers = MoveAbleManager::getInstance();
    // Makes no exception for the layer being tested: as long as its own tiles are in the occupancy
    // table, they count as taken.
    auto taken = [this](int column, int row) { return isBuilding(column, row); };
    // Roads and no-build points are kept free although nothing occupies them.
    auto keptFree = [movers](const engine::Rect& tiles) {
        return movers->checkInRoad(tiles) || movers->checkIsInSpecialArea(tiles);
    };
    // The farm on show decides the locked land, as its fences do.
    return PlacementRule::isPlaceable(worldBounds_, x, y, w, h, taken, keptFree, shownPlayer());
}

// True for land that is still locked, whatever the name suggests. The table filled by
// refreshUnlockArea answers first, and the player's record is asked for a tile not found there, as
// before that phase has run.
bool GridLayer::isInUnlockArea(int x, int y) const {
    return locked_.count({x, y}) != 0 || isInUnlockArea(tileRect(x, y, 1, 1));
}

// Gives the reverse of the player's method of the same meaning: true when the tiles are not in
// opened land. With no player on show nothing counts as locked.
bool GridLayer::isInUnlockArea(const engine::Rect& tileRect) const {
    // The farm on show decides, as its fences do (a visit shows the visited player's land).
    Player* player = shownPlayer();
    return player && !player->checkIsInUnlockArea(tileRect);
}

bool GridLayer::canWalk(int x, int y) const {
    return !isBuilding(x, y) && !isInUnlockArea(x, y);
}

// Rebuilds the board only when something it rests on has changed, and otherwise returns it as
// updateWalkable has kept it. The caller gets a reference to the member, whose contents change
// with later building and clearing.
const std::vector<bool>& GridLayer::getWalkableBoard() {
    Player* player = shownPlayer();
    engine::Dictionary* areas = GameConfig::getConfig(ExpansionConfig::kTableName);
    engine::Array* opened = player ? player->expansionIds.get() : nullptr;
    const std::size_t openedCount = opened ? opened->count() : 0;
    // The number of opened areas is compared besides the list itself, because an area added to the
    // same list leaves its address unchanged.
    if (walkableStale_ || player != walkablePlayer_.get() || areas != walkableAreas_.get() ||
        opened != walkableOpened_.get() || openedCount != walkableOpenedCount_) {
        // Held, so that a later table or farm at the same address is not taken for this one.
        walkablePlayer_ = player;
        walkableAreas_ = areas;
        walkableOpened_ = opened;
        walkableOpenedCount_ = openedCount;
        walkableStale_ = false;
        // The whole square starts closed and only tiles from kFirstTile to kLastTile are worked
        // out, so any cell outside that range cannot be walked on.
        walkable_.assign(static_cast<std::size_t>(AstartMap::kSide * AstartMap::kSide), false);
        for (int column = AstartMap::kFirstTile; column <= AstartMap::kLastTile; ++column) {
            for (int row = AstartMap::kFirstTile; row <= AstartMap::kLastTile; ++row)
                walkable_[static_cast<std::size_t>(AstartMap::boardIndex(column, row))] =
                    canWalk(column, row);
        }
    }
    return walkable_;
}

// A stale board is left alone, as the next request works out its tiles again. A tile for which
// boardIndex gives a negative number has no cell to update.
void GridLayer::updateWalkable(int x, int y) {
    const int index = AstartMap::boardIndex(x, y);
    if (!walkableStale_ && index >= 0)
        walkable_[static_cast<std::size_t>(index)] = canWalk(x, y);
}

// Draws random tiles until one is neither built on nor locked. Roads are not tested. When the
// tries run out, the result is two columns and two rows from the car's start, taken without a
// test.
engine::Point GridLayer::getNoBuildPostion(int /*unused*/) {
    const int x0 = static_cast<int>(worldBounds_.origin.x);
    const int y0 = static_cast<int>(worldBounds_.origin.y);
    const int x1 = static_cast<int>(static_cast<float>(x0) + worldBounds_.size.width);
    const int y1 = static_cast<int>(static_cast<float>(y0) + worldBounds_.size.height);
    GameData* data = GameData::getInstance();
    for (int i = 0; i < kFreeTileTries; ++i) {
        const int x = data->randomValue(x0, x1);
        const int y = data->randomValue(y0, y1);
        if (!isBuilding(x, y) && !isInUnlockArea(x, y))
            return engine::Point(static_cast<float>(x), static_cast<float>(y));
    }
    return MoveAbleManager::getInstance()->getCarInitPosition() + kCartHomeShift;
}

// Reuses an existing batch after emptying it, so that repeated refreshes do not pile up batches on
// the entity layer. The result is null when there is no entity layer or the batch cannot be
// created.
engine::SpriteBatchNode* GridLayer::emptiedBatch(engine::RefPtr<engine::SpriteBatchNode>& batch,
                                                 const char* picture) {
    if (batch) {
        batch->removeAllChildren();
    } else if (entityLayer_) {
        batch = engine::SpriteBatchNode::create(picture, kBatchCapacity);
        if (batch) {
            batch->setContentSize(entityLayer_->getContentSize());
            if (batch->getTexture())
                batch->getTexture()->setAntiAliasTexParameters();
            entityLayer_->addChild(batch.get(), 0);
        }
    }
    return batch.get();
}

// Draws fences and shade anew from the areas not yet opened. The old pieces and the locked table
// are cleared before the player is looked at, so without a player nothing of the former state is
// left.
void GridLayer::refreshUnlockArea() {
    emptiedBatch(shadeBatch_, kShadePicture);
    emptiedBatch(fenceBatch_, kFencePicture);
    // addRock asks for its pictures by frame name, so the frames have to be in the cache by then.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kFenceFrames);
    for (const engine::RefPtr<engine::Sprite>& fence : fences_)
        fence->removeFromParent();
    fences_.clear();
    locked_.clear();
    // The locked table is changed here without a step per tile, so the board as a whole is marked
    // for rebuilding.
    walkableStale_ = true;
    Player* player = shownPlayer();
    if (!player)
        return;

    // The ring of an area that borders another locked area runs along that area's first line, so
    // the two share one fence line; a later area overwrites a shared tile's value.
    std::map<Tile, int> fence;
    int counter = 0;
    for (ExpansionConfig* area : expansionAreas()) {
        if (player->checkMapIsExpan(area->gid))
            continue;
        // With tx 10 and tw 4 the last fence column is 13, or 14 when there is an area on the
        // right; an area that starts at 14 has its own first column there. Rows follow the same
        // rule with th.
        const int lastColumn = area->hasRightArea() ? area->tw : area->tw - 1;
        const int lastRow = area->hasLeftArea() ? area->th : area->th - 1;
        for (int i = 0; i <= lastRow; ++i) {
            for (int j = 0; j <= lastColumn; ++j) {
                // Only the edge of the rectangle is fenced: with lastRow and lastColumn both 3, 12
                // of the 16 tiles get a piece. The counter runs on from area to area and later
                // picks the picture.
                if (i == 0 || j == 0 || i == lastRow || j == lastColumn)
                    fence[{area->tx + j, area->ty + i}] = counter++;
            }
        }
        // Runs over tw by th only, since an added fence column or row lies outside the area's own
        // land.
        for (int x = area->tx; x < area->tx + area->tw; ++x) {
            for (int y = area->ty; y < area->ty + area->th; ++y)
                locked_[{x, y}] = 1;
        }
    }
    // Waits until all areas are in the locked table, because addRock asks whether the tile to the
    // left is locked. Going through the map also gives a shared tile one piece instead of two.
    for (const auto& [tile, value] : fence)
        addRock(tile.first, tile.second, value);
    // Every shade piece is the batch's own picture: taken from the batch, not looked up per tile.
    engine::Texture2D* shadeTexture = shadeBatch_ ? shadeBatch_->getTexture() : nullptr;
    if (!shadeTexture)
        return;
    for (const auto& entry : locked_) {
        const auto [x, y] = entry.first;
        if (x == kUnshadedColumn)
            continue;
        if (engine::Sprite* shade = engine::Sprite::createWithTexture(shadeTexture)) {
            shade->setPosition(GameMapUtil::getCenterPosition(tileRect(x, y, 1, 1)));
            shadeBatch_->addChild(shade);
        }
    }
}

void GridLayer::addRock(int x, int y, int value) {
    // The running number goes round the pictures: 0, 1 and 2 give the first three, and 7 gives
    // kind 1, which is weiqian2.png.
    const int kind = value % kFenceKinds;
    engine::Sprite* piece =
        engine::Sprite::createWithSpriteFrameName("weiqian" + std::to_string(kind + 1) + ".png");
    if (!piece || !entityLayer_)
        return;
    const engine::Rect rect = tileRect(x, y, 1, 1);
    piece->setPosition(GameMapUtil::getCenterPosition(rect));
    const int order = GameMapUtil::getZOrder(rect);
    // A piece with open land on its left can stand in front of a building: it sorts with them. The
    // others are hidden behind locked land and go into the batch.
    if (!isInUnlockArea(x - 1, y)) {
        entityLayer_->addChild(piece, order);
        // Remembered because emptying the batches does not reach these pieces; the next refresh
        // takes them off the entity layer one by one.
        fences_.emplace_back(piece);
    } else if (fenceBatch_) {
        // The shift is added to the tile centre set above: a centre of 100, 50 becomes 110, 60, or
        // 100, 60 for the third kind.
        piece->setPosition(piece->getPosition() + (kind == 2 ? kThirdFenceShift : kInnerFenceShift));
        fenceBatch_->addChild(piece, order);
    }
}

BuildingLayer* GridLayer::placeBuilding(Building* building) {
    BuildingLayer* layer = BuildingManager::createBuild(building);
    if (!layer)
        return nullptr;  // a kind without a table row stays off the map
    // Must come before the layer is added, which reads its tile, its size and its building.
    layer->initWithBuild(building);
    if (BuildingLayer* other = addBuildWithoutCheck(layer)) {
        const Building* first = other->getBuilding();
        engine::log("building %d overlaps building %d: the tiles they share stay with the first",
                    building->gid, first ? first->gid : kNoObjectId);
    }
    return layer;
}

// Places all the buildings in this call and leaves obstacles, fences and river to later ticks.
// Only the tables are cleared here, so nodes of a former farm have to be taken off by
// removeAllBuilding beforehand.
void GridLayer::initBuildList(engine::Array* buildings) {
    occupancy_.clear();
    walkableStale_ = true;
    objects_.clear();
    MoveAbleManager::getInstance()->removeAllMoveAnimal();
    if (buildings) {
        for (engine::Ref* object : buildings->snapshot()) {
            if (auto* building = dynamic_cast<Building*>(object))
                placeBuilding(building);
        }
    }
    if (Player* player = shownPlayer())
        player->createObstacleBuild();
    // Index and phase go back together, so a farm that comes while another was still loading
    // begins with its own first obstacle.
    obstacleIndex_ = 0;
    loadingPhase_ = kStarted;

    GameData* data = GameData::getInstance();
    const int source = FriendManager::getInstance()->visitSource;
    // The view is set after the buildings are placed. A visit moves it to the shop or the board;
    // at home it stays where it was unless visitSource is 1.
    if (data->isInVisit()) {
        if (source == kVisitToShop) {
            focusOn(kRoadsideShopId);
            if (TutoLayerSeam::get()->subStage == 0)
                WindowManager::getInstance()->showLuBianXiaoDianWindow();
        } else {
            focusOn(kAchievementBoardId);
        }
    } else {
        MoveAbleManager::getInstance()->refreshRewardList();
        if (source == kOrdinaryVisit)
            focusOn(kAchievementBoardId);
    }
}

// Jumps to the building without a slide, using the size from its configuration. A farm without
// such a building, or a building without a configuration, leaves the view where it is.
void GridLayer::focusOn(int buildingKind) {
    Player* player = shownPlayer();
    Building* building = player ? player->getBuildByCid(buildingKind) : nullptr;
    BuildingConfig* config = building ? building->getConfig() : nullptr;
    if (config)
        centerTileMapOnTileCoord(tileRect(building->tx, building->ty, config->tw, config->th), false);
}

// Does one small step per call, so that loading is spread over many ticks. With three obstacles,
// call 1 enters their phase, calls 2 to 4 place them, call 5 finds the list at its end, call 6
// draws the locked land and call 7 the river.
void GridLayer::initBuildingLayerPhase() {
    switch (loadingPhase_) {
        case kStarted:
            loadingPhase_ = kObstacles;
            break;
        case kObstacles: {
            Player* player = shownPlayer();
            engine::Array* obstacles = player ? player->obstacleList.get() : nullptr;
            if (obstacles && obstacleIndex_ < static_cast<int>(obstacles->count())) {
                if (auto* obstacle = dynamic_cast<Building*>(obstacles->objectAtIndex(obstacleIndex_)))
                    placeBuilding(obstacle);
                // Moves on even when the entry is no building or could not be placed; otherwise
                // loading would stay at that entry.
                ++obstacleIndex_;
            } else {
                loadingPhase_ = kLockedLand;
            }
            break;
        }
        case kLockedLand:
            refreshUnlockArea();
            loadingPhase_ = kRiver;
            break;
        case kRiver:
            initSeaView();
            loadingPhase_ = kLoaded;
            break;
        default:
            break;
    }
}

void GridLayer::initSeaView() {
    // No member keeps this stage: it belongs to the entity layer and goes when removeAllBuilding
    // empties that layer.
    KPXMovieClipStage* river = KPResourceCenter::sharedInstance()->loadKpxAniNode(kRiverClip, true);
    if (!river || !entityLayer_)
        return;
    entityLayer_->addChild(river, kStageZ);
    auto play = [river](const char* clip, engine::Point at, float scale) {
        // An instance that cannot be made is passed over, so the other eddies and ripples still
        // appear.
        if (KPXMovieClipInstance* instance = river->createMovieClipInstanceByName(clip)) {
            instance->setRepeat(-1);
            instance->setPosition(at);
            if (scale != 1)
                instance->setScale(scale);
        }
    };
    for (const auto& [column, row] : kEddies) {
        play("wait1",
             GameMapUtil::layerLocationFromTilePos(
                 engine::Point(static_cast<float>(column), static_cast<float>(row))),
             1);
    }
    for (const Ripple& ripple : kRipples) {
        const engine::Point at = GameMapUtil::layerLocationFromTilePos(
            engine::Point(static_cast<float>(ripple.column), static_cast<float>(ripple.row)));
        play("wait2", at + kRippleShift, ripple.scale);
    }
}

void GridLayer::removeAllBuilding() {
    // An add or edit under way belongs to the farm that goes.
    hideProgressSp();
    hideEditLayer();
    selected_ = nullptr;
    animalInPlacement_ = nullptr;
    mode_ = kNormalMode;
    occupancy_.clear();
    objects_.clear();
    locked_.clear();
    walkableStale_ = true;
    // Stops tick from going on with the loading of a farm that has just been cleared.
    loadingPhase_ = kIdle;
    MoveAbleManager::getInstance()->removeAllMoveAnimal();
    for (const engine::RefPtr<engine::Sprite>& fence : fences_)
        fence->removeFromParent();
    fences_.clear();
    if (effectLayer_)
        effectLayer_->removeAllChildren();
    if (entityLayer_)
        entityLayer_->removeAllChildren();
    // These stages and batches were children of the emptied entity layer. Their references must go
    // too: one still set would be taken for ready at the next use and, having no parent, would not
    // be drawn.
    stockStage_ = nullptr;
    ciTanStage_ = nullptr;
    fenceBatch_ = nullptr;
    shadeBatch_ = nullptr;
}

// When an obstacle already placed leaves the list, those behind it move up one place, so the index
// steps back to keep the next one from being skipped: 5 becomes 4, and 0 stays 0. In other phases
// the index is not in use.
void GridLayer::bolckBuildingRemoved(int /*unused*/) {
    if (loadingPhase_ == kObstacles)
        obstacleIndex_ = std::max(0, obstacleIndex_ - 1);
}

// Steps the buildings first, then the moving figures, then at most one piece of loading, and last
// the fence piece in hand.
void GridLayer::tick(float seconds) {
    // A building's step may remove buildings: tick a copy of the table.
    std::vector<engine::RefPtr<BuildingLayer>> buildings;
    buildings.reserve(objects_.size());
    // The copies hold references, so a layer that an earlier building's step removes stays alive
    // until the loop ends and still gets its step.
    for (const auto& entry : objects_)
        buildings.push_back(entry.second);
    for (const engine::RefPtr<BuildingLayer>& layer : buildings)
        layer->tick(seconds);
    MoveAbleManager::getInstance()->tick(seconds);
    if (loadingPhase_ >= kStarted && loadingPhase_ <= kRiver)
        initBuildingLayerPhase();
    // A fence piece being placed or moved joins its picture to the pieces beside it as it goes.
    if (auto* fence = dynamic_cast<GarnishBuildLayer*>(selected_.get());
        fence && fence->getConfig() && fence->getConfig()->isWeiQian())
        fence->tick(seconds, true);
}

}  // namespace mox
