// The farm map at farm scale: the path finder's worst search (the target walled in, the start in the
// open, the 61 x 61 board, all 1001 rounds); showing a farm of 500 buildings on land of 30 expansion
// areas through the last loading phase (obstacles, fences and shade, river); and one map tick over 500
// buildings. Headless (no drawing), on the sample tables and the served map.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/SampleFarm.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Scene.h"
#include "model/Building.h"
#include "model/ExpansionConfig.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "world/AstartMap.h"
#include "world/BuildingLayer.h"
#include "world/GridLayer.h"

namespace {

constexpr double kNow = 1700000000;
constexpr int kBuildings = 500;

mox::MoxASObject* integer(int value) {
    return mox::MoxASObject::objectWithInt(value);
}

// 30 areas of 10 x 8 tiles over the world (40..99 by 40..79), the middle six opened.
engine::Dictionary* thirtyAreas() {
    engine::Dictionary* table = engine::Dictionary::create();
    int gid = 1;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column, ++gid) {
            mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(5);
            for (auto [name, value] : {std::pair{"gid", gid},
                                       {"tx", 40 + column * 10},
                                       {"ty", 40 + row * 8},
                                       {"tw", 10},
                                       {"th", 8}}) {
                mox::MoxASObject* member = integer(value);
                member->setMemberName(name);
                node->getChildren()->addObject(member);
            }
            table->setObject(ExpansionConfig::generateByAmf(node), std::to_string(gid));
        }
    }
    return table;
}

// The sample tables with the 30 areas, the served content, a director and a registered map grid.
struct Farm {
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::GridLayer> grid;
    engine::RefPtr<mox::Player> player;

    bool make() {
        tables = bench::useSampleTables();
        if (!tables)
            return false;
        tables->setObject(thirtyAreas(), ExpansionConfig::kTableName);
        setWallClockSource([] { return kNow; });
        engine::Scene* scene = bench::runServedScene(false);

        player = mox::Player::create();
        for (int id : {8, 9, 10, 14, 15, 16})
            player->expanMap(id);
        bench::addSampleBuildings(player.get(), kBuildings);
        GameData::getInstance()->setHostPlayer(player.get());
        grid = bench::addGridLayer(scene, 0);
        grid->initInfo();
        return grid->getMap() != nullptr;
    }

    // Shows the farm and runs its loading ticks to the end.
    void show() { bench::showFarm(grid.get(), player.get(), 1.0f / 30); }
};

// A search from (65, 65) on the emptied map with these walls and every area opened (the grid fills
// its walkability board once for them); the target must stay out of reach.
void search(benchmark::State& state, const std::vector<std::pair<int, int>>& walls, int targetCol,
            int targetRow) {
    Farm* f = bench::madeOnce<Farm>(state);
    if (!f)
        return;
    f->grid->removeAllBuilding();
    engine::RefPtr<BuildingLayer> wall = BuildingLayer::create();
    for (auto [x, y] : walls)
        f->grid->setBuilding(x, y, wall.get());
    engine::RefPtr<engine::Array> opened = f->player->expansionIds;
    f->player->expansionIds = nullptr;
    for (int id = 1; id <= 30; ++id)
        f->player->expanMap(id);
    std::vector<engine::Point> path;
    for (auto _ : state) {
        AstartMap::getInstance()->findPath(65, 65, targetCol, targetRow, path);
        benchmark::DoNotOptimize(path.data());
    }
    if (!path.empty())
        state.SkipWithError("the target was reached");
    f->grid->remove(40, 40, 61, 61, wall.get());
    f->player->expansionIds = opened;
}

}  // namespace

// The target walled in by four buildings, 20 tiles from the start in the open: the search cannot end
// there, whatever its rounds.
static void BM_PathFindingWorstCase(benchmark::State& state) {
    search(state, {{85, 84}, {85, 86}, {84, 85}, {86, 85}}, 85, 85);
}
BENCHMARK(BM_PathFindingWorstCase)->Unit(benchmark::kMicrosecond);

// The target reachable only round the far end of a wall across the board: all 1001 rounds run and end
// without it.
static void BM_PathFindingAllRounds(benchmark::State& state) {
    std::vector<std::pair<int, int>> wall;
    for (int x = 40; x < 100; ++x)
        wall.emplace_back(x, 75);
    search(state, wall, 65, 85);
}
BENCHMARK(BM_PathFindingAllRounds)->Unit(benchmark::kMicrosecond);

static void BM_InitBuildList500Buildings30Areas(benchmark::State& state) {
    Farm* farmPtr = bench::madeOnce<Farm>(state);
    if (!farmPtr)
        return;
    Farm& f = *farmPtr;
    for (auto _ : state) {
        state.PauseTiming();
        f.grid->removeAllBuilding();
        f.player->obstacleList = nullptr;
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
        f.show();
    }
    state.counters["buildings"] = static_cast<double>(f.grid->getBuildingTable().size());
    state.counters["lockedTiles"] = static_cast<double>(f.grid->getLockedTiles().size());
}
BENCHMARK(BM_InitBuildList500Buildings30Areas)->Unit(benchmark::kMillisecond);

static void BM_GridTick500Buildings(benchmark::State& state) {
    Farm* farmPtr = bench::madeOnce<Farm>(state);
    if (!farmPtr)
        return;
    Farm& f = *farmPtr;
    f.grid->removeAllBuilding();
    f.show();
    for (auto _ : state)
        f.grid->tick(1.0f / 30);
    state.counters["buildings"] = static_cast<double>(f.grid->getBuildingTable().size());
}
BENCHMARK(BM_GridTick500Buildings)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
