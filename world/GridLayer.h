#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "state/ScreenSeams.h"

namespace engine {
class Array;
class Sprite;
class SpriteBatchNode;
class TMXLayer;
class TMXTiledMap;
}  // namespace engine
class Building;
class BuildingLayer;
class KPXMovieClipStage;
class MapScrollView;

namespace mox {

// The farm map: the scroll view with the tiled map, the layer every map object stands in (ordered by
// GameMapUtil::getZOrder), the table of which building takes which tile and the locked expansion
// land with its fences and shade. It shows a farm (own or visited) in stages, one obstacle a frame,
// and ticks the buildings and movers every frame. It is the core's GridLayerSeam.
class GridLayer : public engine::Layer, public engine::ScrollViewDelegate, public GridLayerSeam {
public:
    // Layers of the scroll view's content, over the map.
    static constexpr int kEntityZ = 10;
    static constexpr int kEffectZ = 11;
    static constexpr float kMaxZoom = 1.0f;
    static constexpr float kMinZoom = 0.3f;
    static constexpr float kStartZoom = 0.5f;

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
    void remove(int x, int y, int w, int h);
    // The layer's tiles, and its entry in the table of ticked buildings (by object id).
    void applyBuild(BuildingLayer* layer);
    void removeBuild(BuildingLayer* layer);
    // Puts a node into the entity layer at the place and drawing order of its tile (a building layer:
    // of its rectangle); always true. The flag is not used.
    bool positionObject(engine::Node* node, const engine::Point& tile, bool flag);
    bool positionObject(engine::Node* node, const engine::Point& tile);
    void addBuildWithoutCheck(BuildingLayer* layer);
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
    // Leaves the add and edit modes (the home screen opens a panel); the modes come with the map's
    // touch handling, so there is nothing to leave yet.
    virtual void enterNormalMode() {}

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

protected:
    GridLayer();

private:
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
    std::vector<engine::RefPtr<engine::Sprite>> fences_;  // outer fence pieces, in the entity layer
    engine::RefPtr<engine::SpriteBatchNode> fenceBatch_;
    engine::RefPtr<engine::SpriteBatchNode> shadeBatch_;
    engine::RefPtr<KPXMovieClipStage> stockStage_;
    engine::RefPtr<KPXMovieClipStage> ciTanStage_;
    engine::Rect worldBounds_{40, 40, 60, 40};
    int drawingTag_ = 1000;
    int loadingPhase_ = 0;
    int obstacleIndex_ = 0;
};

}  // namespace mox
