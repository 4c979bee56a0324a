#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "state/ScreenSeams.h"

namespace engine {
class Array;
class Dictionary;
class Sprite;
class SpriteBatchNode;
class TMXLayer;
class TMXTiledMap;
}  // namespace engine
class AnimalSprite;
class Building;
class BuildingLayer;
class KPXMovieClipStage;
class MapEditLayer;
class MapScrollView;

namespace mox {

class Player;

// The farm map: the scroll view with the tiled map, the layer every map object stands in (ordered by
// GameMapUtil::getZOrder), the table of which building takes which tile and the locked expansion
// land with its fences and shade. It shows a farm (own or visited) in stages, one obstacle a frame,
// and ticks the buildings and movers every frame. It is the core's GridLayerSeam.
//
// Its touch side, a file a topic: a finger scrolls and zooms the map, taps buildings, movers and
// locked land and zooms on a double tap (GridLayerTouch.cpp); picks a building up with a long press
// (GridLayerLongPress.cpp); drags a building or animal bought in the shop to its place
// (GridLayerModes.cpp, the animal's house and purchase in GridLayerAnimalPlacement.cpp); moves, turns
// or stores a building in edit mode with the buttons of the edit overlay (GridLayerEditMode.cpp); and
// finds the tall building whose picture covers a tap (GridLayerTallBuildings.cpp). Touch timings run
// on the monotonic clock seam.
class GridLayer : public engine::Layer, public engine::ScrollViewDelegate, public GridLayerSeam {
public:
    // Layers of the scroll view's content, over the map.
    static constexpr int kEntityZ = 10;
    static constexpr int kEffectZ = 11;
    static constexpr float kMaxZoom = 1.0f;
    static constexpr float kMinZoom = 0.3f;
    static constexpr float kStartZoom = 0.5f;
    // Modes of the map.
    static constexpr int kNormalMode = 0;
    static constexpr int kAddMode = 1;
    static constexpr int kEditMode = 2;
    // The map's touch handler, swallowing.
    static constexpr int kTouchPriority = -1;
    // A finger that travels further than this is no tap.
    static constexpr int kTapDistance = 30;
    // Long press: the bar shows after the wait and fills in the fill time.
    static constexpr float kLongPressWait = 0.5f;
    static constexpr float kLongPressFill = 1.0f;
    static constexpr int kProgressZ = 1000;
    static constexpr int kEditLayerZ = 100;
    // Drawing orders of an object being added and of one being edited (above everything).
    static constexpr int kAddingOrder = 10000000;
    static constexpr int kEditingOrder = 100000000;
    // Two taps on empty ground within this zoom to kDoubleTapZoom.
    static constexpr float kDoubleTapSeconds = 0.2f;
    static constexpr float kDoubleTapZoom = 0.5f;
    static constexpr float kDoubleTapZoomSeconds = 0.5f;
    // A drag this near an edge scrolls the map, at most once per interval.
    static constexpr int kEdgeScrollMargin = 100;
    static constexpr float kEdgeScrollInterval = 0.3f;
    static constexpr float kEdgeScrollSeconds = 0.28f;
    static constexpr const char* kPutSound = "Building_Put.mp3";
    static constexpr const char* kCancelSound = "Building_Cancel.mp3";
    static constexpr const char* kGetSound = "Building_Get.mp3";

    using Tile = std::pair<int, int>;  // (column, row)

    static GridLayer* create();
    ~GridLayer() override;
    bool init() override;

    // Builds the view: the scroll view, the map "map/mytest2.tmx" with its ground layer "ditu" (handed
    // to GameMapUtil with the scroll limits of the configured world), zoom 0.5 over the farm's start,
    // and the entity and effect layers. A map that cannot be read leaves the map empty.
    void initInfo() override;
    // Scrolls the rectangle's centre under the middle of the screen: at once and unclamped, or in 0.5 s
    // within the scroll limits.
    void centerTileMapOnTileCoord(const engine::Rect& tileRect, bool animated);
    // Moves the map by a screen offset in 0.5 s (the building pop-ups bring their building on screen).
    void moveByAdjust(const engine::Point& offset);

    // The buildable part of the map, in tiles.
    void setWorldBounds(float x, float y, float w, float h);
    void getWorldBounds(int* x, int* y, int* w, int* h) const;
    // Far edges included.
    bool isInTheWorldBounds(const engine::Point& tile) const;

    engine::TMXTiledMap* getMap() const { return map_.get(); }
    engine::TMXLayer* getMapLayer() const { return mapLayer_; }
    MapScrollView* getScrollView() const { return scrollView_; }
    engine::Layer* getEntityLayer() const { return entityLayer_; }
    engine::Layer* getEffectLayer() const { return effectLayer_; }

    // Figures, animals and effects on the map, at their own drawing order.
    void addMoveAnimal(engine::Node* node);
    void removeMoveAnimal(engine::Node* node);
    // The shared obstacle clips, loaded once a farm.
    KPXMovieClipStage* getNodeForStock();
    KPXMovieClipStage* getNodeForCiTan();

    // The occupancy table: at most one building a tile.
    BuildingLayer* getEntity(int x, int y) const;
    bool isBuilding(int x, int y) const;
    void setBuilding(int x, int y, BuildingLayer* layer);
    void clearEntity(int x, int y);
    void apply(int x, int y, int w, int h, BuildingLayer* layer);
    // Clears the tiles of the rectangle that the holder takes, and no other.
    void remove(int x, int y, int w, int h, BuildingLayer* holder);
    // The layer's tiles, and its entry in the table of ticked buildings (by object id). A tile that
    // another building holds stays with it: the answer is that building (null when there is none).
    BuildingLayer* applyBuild(BuildingLayer* layer);
    void removeBuild(BuildingLayer* layer);
    // Puts a node into the entity layer at the place and drawing order of its tile (a building layer:
    // of its rectangle); always true. The flag is not used.
    bool positionObject(engine::Node* node, const engine::Point& tile, bool flag);
    bool positionObject(engine::Node* node, const engine::Point& tile);
    // applyBuild and positionObject at the layer's tile, without the placement rule.
    BuildingLayer* addBuildWithoutCheck(BuildingLayer* layer);
    const std::map<int, engine::RefPtr<BuildingLayer>>& getBuildingTable() const { return objects_; }

    // The rule every add, move and turn of a building passes: inside the world, on free tiles, off the
    // roads and the no-build points, not on locked land.
    bool checkRegionPlaceable(int x, int y, int w, int h);
    // True when the tile or rectangle lies on locked land (despite the name), judged for the farm on
    // show.
    bool isInUnlockArea(int x, int y) const;
    bool isInUnlockArea(const engine::Rect& tileRect) const;
    // No building and no locked land: the path finder's open ground.
    bool canWalk(int x, int y) const;
    // canWalk of every tile of the path finder's board, at AstartMap::boardIndex. Kept current: a
    // building's tiles change as it comes and goes, and the whole is filled again once the locked
    // land, the farm on show, its opened areas or the expansion table changed.
    const std::vector<bool>& getWalkableBoard();
    // A random free tile of open land for a figure; the argument is not used.
    engine::Point getNoBuildPostion(int unused);
    // Rebuilds the locked tiles, the fences and the shade (also after an area opened).
    void refreshUnlockArea() override;
    const std::map<Tile, int>& getLockedTiles() const { return locked_; }
    engine::SpriteBatchNode* getFenceBatch() const { return fenceBatch_.get(); }
    engine::SpriteBatchNode* getShadeBatch() const { return shadeBatch_.get(); }
    const std::vector<engine::RefPtr<engine::Sprite>>& getFenceList() const { return fences_; }

    // Shows a farm: its buildings at once, then one obstacle a frame, the locked land and the river.
    void initBuildList(engine::Array* buildings) override;
    // Empties the map before another farm is shown.
    void removeAllBuilding();
    // An obstacle was removed: while obstacles are being placed none of the shortened list is skipped.
    void bolckBuildingRemoved(int unused);
    // 0 idle, 1 started, 2 obstacles, 3 locked land, 4 river, 5 done.
    int getLoadingPhase() const { return loadingPhase_; }

    // Per frame: the buildings in object-id order, the movers, one loading step.
    virtual void tick(float seconds);
    void scrollViewDidScroll(engine::ScrollView*) override {}
    // A zoom disarms the pending tap.
    void scrollViewDidZoom(engine::ScrollView*) override;

    // --- Touch, modes and edit mode -----------------------------------------------------------------
    // Refused while a tutorial sub-stage runs; every handler passes the touch on to the scroll view.
    // The first finger taps, presses and drags; other fingers meanwhile only zoom. A cancelled touch
    // never taps and sends nothing: in add mode it cancels the add, in edit mode the edit goes on.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    // The three steps of a touch; the shop calls addNewBuild or addNewAnimal and then
    // touchBeganHandler with its own touch, so the finger that chose the item drags it on the map.
    void touchBeganHandler(engine::Touch* touch, engine::Event* event);
    void touchMoveHandler(const engine::Point& screen);
    void touchEndHandler(const engine::Point& screen);

    int getMode() const { return mode_; }
    void enterAddMode();
    // A building or animal bought in the shop follows the finger until it is dropped.
    void addNewBuild(BuildingLayer* layer, const engine::Point& screen);
    void addNewAnimal(AnimalSprite* animal, const engine::Point& screen);
    // Edit mode for the selected layer; leaving it stores a valid new place or flip, or puts the
    // building back. enterNormalMode also ends an add (the home screen calls it when a panel opens).
    void enterEditMode();
    void enterNormalMode();
    // The edit overlay's buttons: 1 turn, 2 store.
    void editOpt(int op);
    void showEditLayer();
    void hideEditLayer();
    // The long press.
    void showProgressSp(const engine::Point& screen);
    void showProgress(float seconds);
    void showProgressFinish();
    void hideProgressSp();
    // The building whose picture covers a point although its footprint does not (tall buildings).
    BuildingLayer* getBuildingLayerByMapPosition(const engine::Point& screen);
    // The house an animal in placement goes to, and whether it may.
    BuildingLayer* getAddAnimalBuildingLayer();
    bool checkAnimalCanPlace(BuildingLayer* house);

    BuildingLayer* getSelectedLayer() const { return selected_.get(); }
    AnimalSprite* getAnimalInPlacement() const { return animalInPlacement_.get(); }
    MapEditLayer* getEditLayer() const { return editLayer_; }
    engine::Node* getProgressBar() const { return progressBar_; }
    bool isLongPressPending() const { return longPressPending_; }
    bool isTapArmed() const { return tapArmed_; }

protected:
    GridLayer();

private:
    // Seconds and microseconds of the monotonic clock; an elapsed time is computed as the touch
    // timings always were, in single precision.
    struct TouchTime {
        long long seconds = 0;
        long long micros = 0;
    };
    static TouchTime touchNow();
    static float elapsedSince(const TouchTime& then);
    // A finger other than the one that taps, presses or drags (a pinch's second finger).
    bool isOtherFinger(const engine::Touch* touch) const;
    engine::Point tileUnder(const engine::Point& screen) const;
    BuildingLayer* buildingUnder(const engine::Point& screen);
    // The placement rule over the layer's footprint at a tile.
    bool checkPlacement(BuildingLayer* layer, const engine::Point& tile);
    void finishAdd();
    // The drop of an animal bought in the shop: its materials go through the gate, and the house
    // takes it in once they are paid.
    void dropAnimal();
    void tapInNormalMode(const engine::Point& screen);
    void edgeScroll(const engine::Point& screen);
    void leaveEditMode();
    static void closeHomePanels();
    static bool tutorialRuns();
    // The home screen opens the shop at a kind.
    static void showShopView(int kind);

    void updateWalkable(int x, int y);
    void initBuildingLayerPhase();
    void initSeaView();
    void addRock(int x, int y, int value);
    BuildingLayer* placeBuilding(Building* building);
    void focusOn(int buildingKind);
    KPXMovieClipStage* sharedStage(engine::RefPtr<KPXMovieClipStage>& stage, const char* path);
    engine::SpriteBatchNode* emptiedBatch(engine::RefPtr<engine::SpriteBatchNode>& batch,
                                          const char* picture);

    MapScrollView* scrollView_ = nullptr;  // a child
    engine::RefPtr<engine::TMXTiledMap> map_;
    engine::TMXLayer* mapLayer_ = nullptr;  // a child of the map
    engine::Layer* entityLayer_ = nullptr;  // children of the scroll view's container
    engine::Layer* effectLayer_ = nullptr;
    std::map<Tile, engine::RefPtr<BuildingLayer>> occupancy_;
    std::map<int, engine::RefPtr<BuildingLayer>> objects_;
    std::map<Tile, int> locked_;
    // The path finder's walls and what they were filled for.
    std::vector<bool> walkable_;
    bool walkableStale_ = true;
    engine::RefPtr<Player> walkablePlayer_;
    engine::RefPtr<engine::Dictionary> walkableAreas_;
    engine::RefPtr<engine::Array> walkableOpened_;
    std::size_t walkableOpenedCount_ = 0;
    std::vector<engine::RefPtr<engine::Sprite>> fences_;  // outer fence pieces, in the entity layer
    engine::RefPtr<engine::SpriteBatchNode> fenceBatch_;
    engine::RefPtr<engine::SpriteBatchNode> shadeBatch_;
    engine::RefPtr<KPXMovieClipStage> stockStage_;
    engine::RefPtr<KPXMovieClipStage> ciTanStage_;
    engine::Rect worldBounds_{40, 40, 60, 40};
    int drawingTag_ = 1000;
    int loadingPhase_ = 0;
    int obstacleIndex_ = 0;

    // Touch and modes.
    int mode_ = kNormalMode;
    engine::RefPtr<BuildingLayer> selected_;
    engine::RefPtr<AnimalSprite> animalInPlacement_;
    MapEditLayer* editLayer_ = nullptr;  // a child while shown
    engine::RefPtr<engine::Touch> firstFinger_;
    engine::Point touchStart_;
    TouchTime touchStartTime_;
    bool tapArmed_ = false;
    bool onObject_ = false;
    bool objectDrag_ = false;
    bool moved_ = false;
    bool longPressPending_ = false;
    engine::Node* progressBar_ = nullptr;  // a child while shown
    engine::Point barPosition_;
    int emptyTapCount_ = 0;
    TouchTime lastEmptyTapTime_;
    TouchTime lastEdgeScrollTime_;
};

}  // namespace mox
