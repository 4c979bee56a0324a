#pragma once

// The sample farm of the content build for the benchmarks: its tables and served files, a large farm of
// buildings, the director's scene with the map grid, and the farm a benchmark program makes once.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Scene.h"
#include "model/Building.h"
#include "model/ConfigPackage.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "ui/GameView.h"
#include "world/GridLayer.h"

namespace bench {

// The map grid's loading phase once the whole farm is shown.
constexpr int kFarmShown = 5;

// The folder the content build serves its files from.
inline std::string servedFolder() {
    return std::string(FARM_BINARY_DIR) + "/content/served/";
}

// The served configuration package's tables; null when it is missing or cannot be read.
inline engine::RefPtr<engine::Dictionary> loadSampleTables() {
    std::ifstream in(servedFolder() + "amf/1.amf", std::ios::binary);
    ConfigLoadResult result = ConfigPackage::load(
        std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return result.ok() ? result.tables : nullptr;
}

// The sample tables as the game's configuration; null (and nothing changed) when they are missing.
inline engine::RefPtr<engine::Dictionary> useSampleTables() {
    engine::RefPtr<engine::Dictionary> tables = loadSampleTables();
    if (tables)
        GameConfig::setCurrentConfig(tables.get());
    return tables;
}

// A new scene run by the director, the served files on the search path; `animate` starts the
// director's frames, for benchmarks that step its main loop.
inline engine::Scene* runServedScene(bool animate) {
    engine::FileUtils::getInstance()->addSearchPath(servedFolder());
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    if (animate)
        director->startAnimation();
    return scene;
}

// The player as the host of the game being played.
inline void hostInGame(mox::Player* player) {
    GameData* data = GameData::getInstance();
    data->setHostPlayer(player);
    data->isInGame = true;
}

// A new map grid in the scene at that z order, as the game view's grid.
inline mox::GridLayer* addGridLayer(engine::Scene* scene, int z) {
    mox::GridLayer* grid = mox::GridLayer::create();
    scene->addChild(grid, z);
    GameView::getInstance()->setGridLayer(grid);
    return grid;
}

// Shows the player's buildings on the grid, its loading ticks run to the end.
inline void showFarm(mox::GridLayer* grid, mox::Player* player, float frame) {
    grid->initBuildList(player->buildList.get());
    while (grid->getLoadingPhase() != kFarmShown)
        grid->tick(frame);
}

// The program's farm (a type with `bool make()`), made once for all its benchmarks; null, and the
// benchmark skipped, without the sample content.
template <class Farm>
Farm* madeOnce(benchmark::State& state) {
    static Farm made;
    static const bool ok = made.make();
    if (!ok)
        state.SkipWithError("sample content missing (build the content first)");
    return ok ? &made : nullptr;
}

// n idle buildings of ten kinds (fields, machines, a coop, a tree, decorations, a granary), two tiles
// apart in rows of 30 from tile (40, 40), with object ids from 1.
inline void addSampleBuildings(mox::Player* player, int n) {
    static const int kinds[] = {10000, 10000, 10000, 10008, 10009, 10001, 10020, 10037, 10049, 1001};
    for (int i = 0; i < n; ++i) {
        Building* b = Building::create(kinds[i % 10], i + 1, 0);
        b->tx = 40 + (i % 30) * 2;
        b->ty = 40 + (i / 30) * 2;
        b->status = Building::kIdle;
        player->addBuilding(b);
    }
}

}  // namespace bench
