#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/world/WorldFixture.h"
#include "world/BuildingLayer.h"
#include "world/FunctionBuildManager.h"
#include "world/MapScrollView.h"

namespace {

using world_test::Area;
using world_test::WorldFixture;

class RecordingWindows : public WindowManager {
public:
    int roadsideShops = 0;
    void showLuBianXiaoDianWindow() override { ++roadsideShops; }
};

class RecordingMovers : public MoveAbleManager {
public:
    int rewardRefreshes = 0;
    int ticks = 0;
    void refreshRewardList() override { ++rewardRefreshes; }
    void tick(float) override { ++ticks; }
};

// Ticks of the function buildings record the object ids in order; a building may take another one
// off the map in its tick.
class RecordingBuildings : public FunctionBuildManager {
public:
    std::vector<int> ticked;
    std::function<void(BuildingLayer*)> onTick;
    void tick(BuildingLayer* layer, float) override {
        ticked.push_back(layer->getBuilding()->gid);
        if (onTick)
            onTick(layer);
    }
};

class GridLayerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        windows_ = new RecordingWindows();
        WindowManager::replaceInstance(windows_);
        movers_ = new RecordingMovers();
        MoveAbleManager::replaceInstance(movers_);
    }

    // A plain layer for a building placed with its tiles.
    BuildingLayer* place(mox::GridLayer* grid, Building* b) {
        BuildingLayer* layer = BuildingManager::createBuild(b);
        layer->initWithBuild(b);
        grid->addBuildWithoutCheck(layer);
        return layer;
    }
    // The offset that puts the rectangle's centre in the middle of the 960 x 640 screen at zoom 0.5.
    static engine::Point centredOn(const engine::Rect& rect) {
        return engine::Point(480, 320) - GameMapUtil::getCenterPosition(rect) * 0.5f;
    }
    // Runs the map's ticks (one a frame) until its staged loading is done.
    int loadStages(mox::GridLayer* grid) {
        int frames = 0;
        while (grid->getLoadingPhase() != 5 && frames < 100) {
            stepFrames(1);
            grid->tick(1.0f / 30);
            ++frames;
        }
        return frames;
    }
    static int countOf(engine::Node* parent, const std::function<bool(engine::Node*)>& match) {
        int n = 0;
        for (engine::Node* child : parent->getChildren())
            n += match(child) ? 1 : 0;
        return n;
    }

    RecordingWindows* windows_ = nullptr;
    RecordingMovers* movers_ = nullptr;
};

TEST_F(GridLayerTest, ViewOfTheConfiguredWorld) {
    mox::GridLayer* grid = makeGrid();
    ASSERT_TRUE(grid->getMap());
    EXPECT_EQ(GameMapUtil::getMap(), grid->getMap());
    EXPECT_EQ(GameMapUtil::getMapLayer(), grid->getMapLayer());
    EXPECT_EQ(grid->getMapLayer()->getLayerName(), "ditu");
    int x, y, w, h;
    grid->getWorldBounds(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({40, 40, 60, 40}));
    MapScrollView* view = grid->getScrollView();
    EXPECT_EQ(view->getZoomScale(), 0.5f);
    EXPECT_EQ(view->getContentOffset(), centredOn(engine::Rect(57, 51, 5, 5)));
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_FALSE(view->isBounceable());
    EXPECT_EQ(view->getContentSize(), grid->getMap()->getContentSize());
    EXPECT_EQ(grid->getEntityLayer()->getZOrder(), mox::GridLayer::kEntityZ);
    EXPECT_EQ(grid->getEffectLayer()->getZOrder(), mox::GridLayer::kEffectZ);
    EXPECT_EQ(grid->getEntityLayer()->getContentSize(), grid->getMap()->getContentSize());

    // Moves: at once unclamped, or animated within the limits.
    grid->centerTileMapOnTileCoord(engine::Rect(20, 100, 1, 1), false);
    EXPECT_EQ(view->getContentOffset(), centredOn(engine::Rect(20, 100, 1, 1)));
    grid->centerTileMapOnTileCoord(engine::Rect(20, 100, 1, 1), true);
    stepSeconds(0.6);
    EXPECT_EQ(view->getContentOffset().x, view->maxContainerOffset().x);
    const engine::Point before = view->getContentOffset();
    grid->moveByAdjust(engine::Point(-30, 40));
    stepSeconds(0.6);
    EXPECT_NEAR(view->getContentOffset().x, before.x - 30, 0.01);
    EXPECT_NEAR(view->getContentOffset().y, before.y + 40, 0.01);
}

TEST_F(GridLayerTest, PlacementRule) {
    host({1});
    useAreas({{1, 70, 70, 4, 4}, {2, 72, 70, 4, 4}, {3, 80, 70, 4, 4}});
    settings()->initRoadInfo = "60:60:2:2;bad;50:50";
    settings()->unplaceInfo = "12:10;90;91:x";
    mox::GridLayer* grid = makeGrid();
    Building* taken = building(10000, 900, 44, 44);
    place(grid, taken);
    struct Case {
        const char* what;
        int x, y, w, h;
        bool placeable;
    };
    for (const Case& c : {
             Case{"the world's far corner", 100, 80, 1, 1, true},
             Case{"a column beyond it", 101, 80, 1, 1, false},
             Case{"a row beyond it", 100, 81, 1, 1, false},
             Case{"origin inside, tiles beyond", 99, 79, 3, 1, false},
             Case{"the world's origin", 40, 40, 2, 2, true},
             Case{"left of it", 39, 40, 2, 2, false},
             Case{"on a building", 43, 43, 2, 2, false},
             Case{"beside it", 46, 44, 2, 2, true},
             Case{"touching the road's left edge", 58, 60, 2, 2, true},
             Case{"touching its top edge", 60, 62, 2, 2, true},
             Case{"overlapping it by a tile", 59, 59, 2, 2, false},
             Case{"a road entry with too few parts is skipped", 50, 50, 2, 2, true},
             Case{"on an opened area", 70, 70, 2, 2, true},
             Case{"an opened and an unopened area: the first in the table decides", 72, 72, 2, 2, true},
             Case{"on an unopened area", 74, 72, 2, 2, false},
             Case{"touching an unopened area", 78, 70, 2, 2, true},
             Case{"on another unopened area", 79, 70, 2, 2, false},
         }) {
        EXPECT_EQ(grid->checkRegionPlaceable(c.x, c.y, c.w, c.h), c.placeable) << c.what;
    }
    // The table's order decides between the two areas.
    useAreas({{2, 72, 70, 4, 4}, {1, 70, 70, 4, 4}});
    EXPECT_FALSE(grid->checkRegionPlaceable(72, 72, 2, 2));

    // A no-build point refuses the rectangle holding it, far edges included.
    grid->setWorldBounds(0, 0, 60, 40);
    EXPECT_FALSE(grid->checkRegionPlaceable(10, 10, 2, 2));
    EXPECT_TRUE(grid->checkRegionPlaceable(9, 10, 2, 2));
    EXPECT_TRUE(grid->checkRegionPlaceable(13, 10, 2, 2));
    grid->setWorldBounds(0, 0, 0, 40);
    EXPECT_FALSE(grid->checkRegionPlaceable(13, 10, 2, 2));
}

TEST_F(GridLayerTest, OccupancyTables) {
    mox::Player* player = host();
    mox::GridLayer* grid = makeGrid();
    BuildingLayer* castle = place(grid, building(1000, 7, 60, 50, player));
    for (int x = 60; x < 63; ++x) {
        for (int y = 50; y < 53; ++y)
            EXPECT_EQ(grid->getEntity(x, y), castle) << x << "," << y;
    }
    EXPECT_EQ(grid->getEntity(63, 50), nullptr);
    EXPECT_FALSE(grid->isBuilding(60, 53));
    EXPECT_EQ(grid->getBuildingTable().at(7).get(), castle);
    EXPECT_FALSE(grid->canWalk(61, 51));
    EXPECT_TRUE(grid->canWalk(63, 51));
    // Positioned at its rectangle's corner and drawing order, tagged in placing order.
    EXPECT_EQ(castle->getPosition(), GameMapUtil::getLeftBottomPoint(engine::Rect(60, 50, 3, 3)));
    EXPECT_EQ(castle->getZOrder(), GameMapUtil::getZOrder(engine::Rect(60, 50, 3, 3)));
    EXPECT_EQ(castle->getTag(), 1001);
    engine::Node* figure = engine::Node::create();
    figure->setPosition(5, 6);
    grid->positionObject(figure, engine::Point(70, 60));
    EXPECT_EQ(figure->getTag(), 1002);
    EXPECT_EQ(figure->getPosition(), engine::Point(5, 6));
    EXPECT_EQ(figure->getZOrder(), GameMapUtil::getZOrder(engine::Rect(70, 60, 1, 1)));

    // Negative coordinates are never taken.
    grid->setBuilding(-1, 5, castle);
    grid->setBuilding(5, -1, castle);
    EXPECT_EQ(grid->getEntity(-1, 5), nullptr);
    EXPECT_EQ(grid->getEntity(5, -1), nullptr);
    grid->removeBuild(castle);
    EXPECT_EQ(grid->getEntity(61, 51), nullptr);
    EXPECT_TRUE(grid->getBuildingTable().empty());
}

// Obstacles have no object id (-1): they stay off the table of ticked buildings, so one obstacle's
// removal cannot take another's entry.
TEST_F(GridLayerTest, ObstaclesStayOutOfTheObjectTable) {
    mox::GridLayer* grid = makeGrid();
    Building* a = Building::createTempBuildForBlock(0, "2001:78:47");
    Building* b = Building::createTempBuildForBlock(1, "2009:60:66");
    BuildingLayer* first = place(grid, a);
    place(grid, b);
    EXPECT_TRUE(grid->getBuildingTable().empty());
    EXPECT_EQ(grid->getEntity(78, 47), first);
    EXPECT_TRUE(grid->isBuilding(61, 67));
}

TEST_F(GridLayerTest, TickRunsTheBuildingsInObjectIdOrderOverACopy) {
    auto* kinds = new RecordingBuildings();
    FunctionBuildManager::replaceInstance(kinds);
    mox::Player* player = host();
    mox::GridLayer* grid = makeGrid();
    std::map<int, BuildingLayer*> layers;
    for (int id : {30, 10, 20})
        layers[id] = place(grid, building(1004, id, 40 + id / 5, 50, player));
    // The first building ticked takes the last off the map (and the table).
    kinds->onTick = [&](BuildingLayer* layer) {
        if (layer->getBuilding()->gid == 10 && layers[30]->getParent()) {
            grid->removeBuild(layers[30]);
            layers[30]->removeFromParent();
        }
    };
    grid->tick(1.0f / 30);
    EXPECT_EQ(kinds->ticked, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(movers_->ticks, 1);
    kinds->ticked.clear();
    grid->tick(1.0f / 30);
    EXPECT_EQ(kinds->ticked, (std::vector<int>{10, 20}));
}

// A visit shows the visited farm's land: the fences are the visited player's, and so is the
// placement rule's and the path finder's locked land.
TEST_F(GridLayerTest, LockedLandReadsTheShownPlayerWhileVisiting) {
    useAreas({{1, 50, 50, 3, 2}});
    host({1});
    mox::GridLayer* grid = makeGrid();
    EXPECT_FALSE(grid->isInUnlockArea(engine::Rect(50, 50, 1, 1)));
    mox::Player* visited = mox::Player::create();
    GameData::getInstance()->setVisitedPlayer(visited);
    grid->refreshUnlockArea();
    EXPECT_TRUE(grid->isInUnlockArea(engine::Rect(50, 50, 1, 1)));
    EXPECT_TRUE(grid->isInUnlockArea(51, 51));
    EXPECT_FALSE(grid->canWalk(51, 51));
    EXPECT_EQ(grid->getLockedTiles().size(), 6u);
    GameData::getInstance()->setVisitedPlayer(nullptr);
    grid->refreshUnlockArea();
    EXPECT_FALSE(grid->isInUnlockArea(51, 51));
    EXPECT_TRUE(grid->getLockedTiles().empty());
}

TEST_F(GridLayerTest, FencesAndShadeOfTwoAdjacentLockedAreas) {
    // The second area lies directly beyond the first's far column: one fence line at column 53.
    useAreas({{1, 50, 50, 3, 2}, {2, 53, 50, 3, 2}});
    mox::Player* player = host();
    mox::GridLayer* grid = makeGrid();
    GridLayerSeam::install([grid]() -> GridLayerSeam* { return grid; });
    grid->refreshUnlockArea();
    engine::SpriteBatchNode* fences = grid->getFenceBatch();
    engine::SpriteBatchNode* shade = grid->getShadeBatch();
    ASSERT_TRUE(fences);
    ASSERT_TRUE(shade);
    EXPECT_EQ(fences->getParent(), grid->getEntityLayer());
    EXPECT_EQ(shade->getParent(), grid->getEntityLayer());

    struct Piece {
        int x, y;
        int frame;   // 1 to 3: weiqian<frame>.png
        bool outer;  // open land on its left: a sprite of the entity layer
    };
    // Counter values in ring order: the first area's (50..53, 50..51) 0..7, the second's
    // (53..55, 50..51) 8..13, which overwrite column 53; frames by value mod 3.
    const std::vector<Piece> expected = {
        {50, 50, 1, true},  {50, 51, 2, true},  {51, 50, 2, false}, {51, 51, 3, false},
        {52, 50, 3, false}, {52, 51, 1, false}, {53, 50, 3, false}, {53, 51, 3, false},
        {54, 50, 1, false}, {54, 51, 1, false}, {55, 50, 2, false}, {55, 51, 2, false},
    };
    auto check = [&](const std::vector<Piece>& pieces) {
        std::size_t outer = 0, inner = 0;
        for (const Piece& p : pieces) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const engine::Rect tile(static_cast<float>(p.x), static_cast<float>(p.y), 1, 1);
            engine::Point at = GameMapUtil::getCenterPosition(tile);
            std::vector<engine::Node*> candidates;
            if (p.outer) {
                ASSERT_LT(outer, grid->getFenceList().size());
                candidates.push_back(grid->getFenceList()[outer++].get());
            } else {
                ASSERT_LT(inner, fences->getChildrenCount());
                candidates.push_back(fences->getChildren()[inner++]);
                at = at + (p.frame == 3 ? engine::Point(0, 10) : engine::Point(10, 10));
            }
            auto* sprite = dynamic_cast<engine::Sprite*>(candidates.front());
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->getParent(),
                      p.outer ? static_cast<engine::Node*>(grid->getEntityLayer()) : fences);
            EXPECT_EQ(sprite->getPosition(), at);
            EXPECT_EQ(sprite->getZOrder(), GameMapUtil::getZOrder(tile));
            EXPECT_TRUE(sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().spriteFrameByName(
                "weiqian" + std::to_string(p.frame) + ".png")));
        }
        EXPECT_EQ(outer, grid->getFenceList().size());
        EXPECT_EQ(inner, fences->getChildrenCount());
    };
    // Batch children sort by drawing order: compare in that order.
    std::vector<Piece> byOrder = expected;
    auto orderOf = [](const Piece& p) {
        return GameMapUtil::getZOrder(engine::Rect(static_cast<float>(p.x), static_cast<float>(p.y), 1, 1));
    };
    std::stable_sort(byOrder.begin(), byOrder.end(), [&](const Piece& a, const Piece& b) {
        return a.outer == b.outer ? orderOf(a) < orderOf(b) : a.outer;
    });
    check(byOrder);
    EXPECT_EQ(grid->getLockedTiles().size(), 12u);
    EXPECT_EQ(shade->getChildrenCount(), 12u);
    for (engine::Node* piece : shade->getChildren()) {
        const engine::Point tile = GameMapUtil::tilePosFromMapPostion(piece->getPosition(), true);
        EXPECT_EQ(piece->getPosition(), GameMapUtil::getCenterPosition(engine::Rect(tile.x, tile.y, 1, 1)));
        EXPECT_TRUE(grid->getLockedTiles().count({static_cast<int>(tile.x), static_cast<int>(tile.y)}));
    }

    // Opening the first area refreshes them: the second's own ring, its left column now outer.
    player->expanMap(1);
    EXPECT_EQ(grid->getFenceBatch(), fences);
    std::vector<Piece> second = {{53, 50, 1, true},  {53, 51, 1, true},  {54, 50, 2, false},
                                 {54, 51, 2, false}, {55, 50, 3, false}, {55, 51, 3, false}};
    std::stable_sort(second.begin(), second.end(), [&](const Piece& a, const Piece& b) {
        return a.outer == b.outer ? orderOf(a) < orderOf(b) : a.outer;
    });
    check(second);
    EXPECT_EQ(
        countOf(grid->getEntityLayer(), [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n); }), 2);
    EXPECT_EQ(shade->getChildrenCount(), 6u);

    // After the map is emptied both batches are made again.
    grid->removeAllBuilding();
    EXPECT_EQ(grid->getFenceBatch(), nullptr);
    EXPECT_TRUE(grid->getFenceList().empty());
    grid->refreshUnlockArea();
    ASSERT_TRUE(grid->getFenceBatch());
    EXPECT_EQ(grid->getFenceBatch()->getParent(), grid->getEntityLayer());
    EXPECT_EQ(grid->getShadeBatch()->getParent(), grid->getEntityLayer());
}

TEST_F(GridLayerTest, AFullMapGivesTheCartsHomeAfterFiftyTries) {
    mox::Player* player = host();
    building(1009, 4, 56, 72, player);
    mox::GridLayer* grid = makeGrid();
    BuildingLayer* everywhere = BuildingLayer::create();
    grid->apply(40, 40, 61, 41, everywhere);
    EXPECT_EQ(grid->getNoBuildPostion(0), engine::Point(56 + 2 + 2, 72 + 1 + 2));
    // With one free tile somewhere a random try may find it; a free world always gives a tile of it.
    grid->remove(40, 40, 61, 41, everywhere);
    for (int i = 0; i < 20; ++i) {
        const engine::Point tile = grid->getNoBuildPostion(0);
        EXPECT_TRUE(grid->isInTheWorldBounds(tile));
        EXPECT_LT(tile.x, 100);
        EXPECT_LT(tile.y, 80);
    }
}

class SampleFarmTest : public GridLayerTest, public testing::WithParamInterface<const char*> {};

// Every sample building stands on its tiles and in the ticked table; obstacles come one a frame, then
// the locked land, then the river.
TEST_P(SampleFarmTest, InitBuildListShowsTheFarmInStages) {
    mox::Player* player = sampleHost(GetParam());
    ASSERT_TRUE(player);
    mox::GridLayer* grid = makeGrid();
    FriendManager::getInstance()->visitSource = 1;
    grid->initBuildList(player->buildList.get());
    EXPECT_EQ(grid->getLoadingPhase(), 1);
    EXPECT_EQ(movers_->rewardRefreshes, 1);
    std::size_t tiles = 0;
    for (engine::Ref* object : *player->buildList) {
        auto* b = static_cast<Building*>(object);
        SCOPED_TRACE(b->gid);
        BuildingLayer* layer = grid->getBuildingTable().at(b->gid).get();
        EXPECT_EQ(layer->getBuilding(), b);
        EXPECT_EQ(layer->getParent(), grid->getEntityLayer());
        for (int x = b->tx; x < b->tx + layer->getTileWidth(); ++x) {
            for (int y = b->ty; y < b->ty + layer->getTileHeigth(); ++y, ++tiles)
                EXPECT_EQ(grid->getEntity(x, y), layer);
        }
    }
    EXPECT_EQ(grid->getBuildingTable().size(), player->buildList->count());
    // Home with visit source 1: the achievement board is in the middle.
    Building* board = player->getBuildByCid(1000);
    EXPECT_EQ(grid->getScrollView()->getContentOffset(),
              centredOn(engine::Rect(static_cast<float>(board->tx), static_cast<float>(board->ty), 3, 3)));

    const std::size_t obstacles = player->obstacleList->count();
    ASSERT_GT(obstacles, 0u);
    auto placedObstacles = [&] {
        return countOf(grid->getEntityLayer(), [](engine::Node* n) {
            auto* layer = dynamic_cast<BuildingLayer*>(n);
            return layer && layer->getBuilding()->obstacleIndex >= 0;
        });
    };
    grid->tick(1.0f / 30);
    EXPECT_EQ(grid->getLoadingPhase(), 2);
    for (std::size_t i = 1; i <= obstacles; ++i) {
        grid->tick(1.0f / 30);
        EXPECT_EQ(placedObstacles(), static_cast<int>(i));
        EXPECT_EQ(grid->getLoadingPhase(), 2);
    }
    EXPECT_TRUE(grid->getLockedTiles().empty());
    grid->tick(1.0f / 30);
    EXPECT_EQ(grid->getLoadingPhase(), 3);
    grid->tick(1.0f / 30);
    EXPECT_EQ(grid->getLoadingPhase(), 4);
    EXPECT_FALSE(grid->getLockedTiles().empty());
    auto rivers = [&] {
        return countOf(grid->getEntityLayer(), [](engine::Node* n) {
            auto* stage = dynamic_cast<KPXMovieClipStage*>(n);
            return stage && stage->getMovieClipInstances().size() == 13;
        });
    };
    EXPECT_EQ(rivers(), 0);
    grid->tick(1.0f / 30);
    EXPECT_EQ(grid->getLoadingPhase(), 5);
    EXPECT_EQ(rivers(), 1);
    EXPECT_EQ(grid->getBuildingTable().size(), player->buildList->count());
    EXPECT_GT(tiles, 0u);

    // Emptied for another farm.
    grid->removeAllBuilding();
    EXPECT_EQ(grid->getLoadingPhase(), 0);
    EXPECT_TRUE(grid->getBuildingTable().empty());
    EXPECT_EQ(grid->getEntityLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(grid->getEntity(board->tx, board->ty), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Players, SampleFarmTest, testing::Values("new", "rich"));

TEST_F(GridLayerTest, VisitsFocusTheRoadsideShopOrTheAchievementBoard) {
    sampleHost("new");
    mox::Player* visited = mox::Player::generateByAmf(testsupport::sampleRecord("rich"));
    GameData::getInstance()->setVisitedPlayer(visited);
    mox::GridLayer* grid = makeGrid();
    const engine::Rect shop(53, 74, 3, 3), board(60, 50, 3, 3);

    FriendManager::getInstance()->visitSource = 0;
    grid->initBuildList(visited->buildList.get());
    EXPECT_EQ(grid->getScrollView()->getContentOffset(), centredOn(shop));
    EXPECT_EQ(windows_->roadsideShops, 1);
    EXPECT_EQ(movers_->rewardRefreshes, 0);

    // A tutorial running: no roadside window.
    TutoLayerSeam::get()->subStage = 5;
    grid->removeAllBuilding();
    grid->initBuildList(visited->buildList.get());
    EXPECT_EQ(windows_->roadsideShops, 1);
    TutoLayerSeam::get()->subStage = 0;

    FriendManager::getInstance()->visitSource = 1;
    grid->removeAllBuilding();
    grid->initBuildList(visited->buildList.get());
    EXPECT_EQ(grid->getScrollView()->getContentOffset(), centredOn(board));

    // A farm without the focus building centres nothing.
    FriendManager::getInstance()->visitSource = 0;
    grid->centerTileMapOnTileCoord(engine::Rect(70, 70, 1, 1), false);
    mox::Player* bare = mox::Player::create();
    GameData::getInstance()->setVisitedPlayer(bare);
    grid->removeAllBuilding();
    grid->initBuildList(bare->buildList.get());
    EXPECT_EQ(grid->getScrollView()->getContentOffset(), centredOn(engine::Rect(70, 70, 1, 1)));

    // At home any source but 1 leaves the view where it is.
    GameData::getInstance()->setVisitedPlayer(nullptr);
    grid->removeAllBuilding();
    grid->initBuildList(GameData::getInstance()->getPlayer()->buildList.get());
    EXPECT_EQ(grid->getScrollView()->getContentOffset(), centredOn(engine::Rect(70, 70, 1, 1)));
    EXPECT_EQ(movers_->rewardRefreshes, 1);
}

TEST_F(GridLayerTest, ARecordOfAKindWithoutARowIsSkipped) {
    mox::Player* player = host();
    building(424242, 5, 60, 60, player);
    building(10000, 6, 62, 60, player);
    mox::GridLayer* grid = makeGrid();
    grid->initBuildList(player->buildList.get());
    EXPECT_EQ(grid->getBuildingTable().size(), 1u);
    EXPECT_EQ(grid->getEntity(60, 60), nullptr);
    EXPECT_NE(grid->getEntity(62, 60), nullptr);
}

TEST_F(GridLayerTest, AnObstacleRemovedWhileObstaclesArePlacedSkipsNone) {
    mox::Player* player = host();
    mox::GridLayer* grid = makeGrid();
    grid->initBuildList(player->buildList.get());
    grid->tick(0);
    grid->tick(0);  // obstacle 0 placed
    grid->tick(0);  // obstacle 1
    grid->bolckBuildingRemoved(0);
    player->obstacleList->removeObjectAtIndex(0);
    grid->tick(0);  // the list's new second, once the third
    EXPECT_TRUE(grid->isBuilding(78, 64));
    // Going back never goes below the first.
    grid->bolckBuildingRemoved(0);
    grid->bolckBuildingRemoved(0);
    grid->bolckBuildingRemoved(0);
    grid->tick(0);
    EXPECT_EQ(grid->getLoadingPhase(), 2);
}

TEST_F(GridLayerTest, FiguresKeepTheirOwnDrawingOrder) {
    mox::GridLayer* grid = makeGrid();
    engine::Node* figure = engine::Node::create();
    figure->setZOrder(4321);
    grid->addMoveAnimal(figure);
    EXPECT_EQ(figure->getParent(), grid->getEntityLayer());
    EXPECT_EQ(figure->getZOrder(), 4321);
    grid->removeMoveAnimal(figure);
    EXPECT_EQ(figure->getParent(), nullptr);
    // The shared obstacle clips are loaded once a farm.
    KPXMovieClipStage* stock = grid->getNodeForStock();
    ASSERT_TRUE(stock);
    EXPECT_EQ(grid->getNodeForStock(), stock);
    EXPECT_EQ(stock->getParent(), grid->getEntityLayer());
    EXPECT_NE(grid->getNodeForCiTan(), stock);
    grid->removeAllBuilding();
    EXPECT_NE(grid->getNodeForStock(), nullptr);
}

// A map file that cannot be read leaves a map grid without a map: every table works, and the geometry
// answers zero.
TEST_F(GridLayerTest, AMapThatFailsToLoadLeavesAnEmptyGrid) {
    engine::FileUtils::getInstance()->createDirectory(writablePath() + "map");
    engine::test::writeText(writablePath() + "map/mytest2.tmx",
                            "<map orientation=\"isometric\" width=\"0\"/>");
    engine::FileUtils::getInstance()->addSearchPath(writablePath(), true);
    mox::Player* player = host();
    building(10000, 6, 62, 60, player);
    mox::GridLayer* grid = makeGrid();
    EXPECT_EQ(grid->getMap(), nullptr);
    EXPECT_EQ(GameMapUtil::getMap(), nullptr);
    ASSERT_TRUE(grid->getEntityLayer());
    grid->initBuildList(player->buildList.get());
    EXPECT_NE(grid->getEntity(62, 60), nullptr);
    EXPECT_TRUE(grid->checkRegionPlaceable(70, 70, 1, 1));
    loadStages(grid);
    EXPECT_EQ(grid->getLoadingPhase(), 5);
    EXPECT_EQ(GameMapUtil::getCenterPosition(engine::Rect(62, 60, 2, 2)), engine::Point());
}

// A map whose ground layer "ditu" is missing, or whose tiles have no size, measures nothing: it is
// refused with a log like a map that cannot be read, and the grid stays empty with no scroll limits.
TEST_F(GridLayerTest, AMapWithoutItsGroundLayerIsRefused) {
    struct Case {
        const char* fixture;
        const char* log;
    };
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    for (const Case& c : {Case{"no-ground", "map/mytest2.tmx: it has no ground layer \"ditu\""},
                          Case{"tiles-of-size-0", "map/mytest2.tmx: it cannot be read"}}) {
        SCOPED_TRACE(c.fixture);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        engine::FileUtils::getInstance()->addSearchPath(
            std::string(FARM_TEST_DIR) + "/maps/" + c.fixture + "/", true);
        engine::LogCapture log;
        mox::GridLayer* grid = makeGrid();
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_EQ(grid->getMap(), nullptr);
        EXPECT_EQ(grid->getMapLayer(), nullptr);
        EXPECT_EQ(GameMapUtil::getMap(), nullptr);
        EXPECT_EQ(grid->getScrollView()->getContentSize(), engine::Size());
        EXPECT_EQ(GameMapUtil::getMinPoint(), engine::Point());
        EXPECT_EQ(GameMapUtil::getMaxPoint(), engine::Point());
        // Every point lies on no tile of the world: nothing is placed by a finger.
        EXPECT_FALSE(grid->isInTheWorldBounds(GameMapUtil::tilePosFromLocation(engine::Point(480, 320))));
        grid->removeFromParent();
        grid_ = nullptr;
    }
    engine::FileUtils::getInstance()->setSearchPaths(paths);
}

// A building whose picture covers every point: the tall-building search takes the first candidate
// tile that holds one.
class CoveringLayer : public BuildingLayer {
public:
    static CoveringLayer* create() {
        auto* layer = new CoveringLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool isInCurLayer(const engine::Point&) override { return true; }
};

// With a covering building on every tile in front of the tapped one, the search answers them in its
// order: the diagonal from (4, 4) in, the pairs of (4, 3) ... (1, 0) each in its four placements, then
// the other diagonal. A tile is taken away once answered, so each answer is the next candidate.
TEST_F(GridLayerTest, TheTallBuildingSearchTriesItsCandidatesInOrder) {
    mox::GridLayer* grid = makeGrid();
    const engine::Point screen(480, 320);
    const engine::Point tile = GameMapUtil::tilePosFromLocation(screen, true);
    const int tx = static_cast<int>(tile.x), ty = static_cast<int>(tile.y);
    std::vector<std::pair<int, int>> expected = {{4, 4}, {3, 3}, {2, 2}, {1, 1}};
    for (auto [a, b] :
         {std::pair{4, 3}, {4, 2}, {3, 2}, {4, 1}, {3, 1}, {2, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}) {
        for (auto offset : {std::pair{a, b}, {b, a}, {a, -b}, {b, -a}}) {
            if (std::find(expected.begin(), expected.end(), offset) == expected.end())
                expected.push_back(offset);
        }
    }
    for (int i = 4; i >= 1; --i)
        expected.emplace_back(i, -i);
    std::vector<engine::RefPtr<BuildingLayer>> covering;
    for (auto [dx, dy] : expected) {
        covering.emplace_back(CoveringLayer::create());
        grid->setBuilding(tx + dx, ty + dy, covering.back().get());
    }
    std::vector<std::pair<int, int>> answered;
    while (BuildingLayer* layer = grid->getBuildingLayerByMapPosition(screen)) {
        const auto at = std::find(covering.begin(), covering.end(), engine::RefPtr<BuildingLayer>(layer));
        ASSERT_NE(at, covering.end());
        const auto [dx, dy] = expected[static_cast<std::size_t>(at - covering.begin())];
        answered.emplace_back(dx, dy);
        grid->clearEntity(tx + dx, ty + dy);
        ASSERT_LE(answered.size(), expected.size());
    }
    EXPECT_EQ(answered, expected);
}

// A restart replaces the map grid: the geometry forgets the old map with it.
TEST_F(GridLayerTest, TheGeometryForgetsTheMapOfAGridThatIsGone) {
    mox::GridLayer* grid = makeGrid();
    ASSERT_EQ(GameMapUtil::getMap(), grid->getMap());
    grid_ = nullptr;
    GameView::getInstance()->setGridLayer(nullptr);
    grid->removeFromParent();
    drainAutoreleasePool();
    EXPECT_EQ(GameMapUtil::getMap(), nullptr);
    EXPECT_EQ(GameMapUtil::getMapLayer(), nullptr);
    EXPECT_EQ(GameMapUtil::getTileSize(), engine::Size());
}

}  // namespace
