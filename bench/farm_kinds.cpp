// One frame of the farm kinds without drawing: the map grid's tick over 300 growing crop fields, 50
// working feed mills with goods waiting, 50 growing trees and 200 fence pieces joined in a block (each
// kind's manager ticking its layers), and the director's frame that plays their clips. The bound is
// 1 ms a frame (counter "bound_ms"). On the sample tables, art and map of the content build.
#include <benchmark/benchmark.h>

#include "bench/SampleFarm.h"
#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "model/Building.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "ui/GameView.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"

namespace {

constexpr double kNow = 1700000000;
constexpr double kFrame = 1.0 / 30;
constexpr int kFields = 300;
constexpr int kMachines = 50;
constexpr int kTrees = 50;
constexpr int kFences = 200;

engine::Array* items(std::initializer_list<int> ids) {
    engine::Array* list = engine::Array::create();
    for (int id : ids)
        list->addObject(engine::Integer::create(id));
    return list;
}

// The farm: fields, machines and trees two tiles apart in rows of 20 from tile (40, 40), the fence
// pieces side by side in ten columns from (80, 40).
void addKinds(mox::Player* player) {
    int gid = 1;
    auto add = [&](int cid, int x, int y) {
        Building* b = Building::create(cid, gid++, 0);
        b->tx = x;
        b->ty = y;
        b->createTime = static_cast<int>(kNow) - 86400;
        b->status = Building::kIdle;
        player->addBuilding(b);
        return b;
    };
    for (int i = 0; i < kFields + kMachines + kTrees; ++i) {
        const int x = 40 + (i % 20) * 2, y = 40 + (i / 20) * 2;
        Building* b = nullptr;
        if (i < kFields) {
            b = add(10000, x, y);
            b->productCID = 101 + i % 6;
            b->productTotal = 2;
        } else if (i < kFields + kMachines) {
            b = add(10009, x, y);
            b->productCID = 301;
            b->waitProductList = items({302, 301});
            b->productList = items({301});
        } else {
            b = add(10020 + i % 4, x, y);
            b->productCID = 501;
            b->productTotal = 2;
        }
        b->status = Building::kProducing;
        b->productTime = static_cast<int>(kNow) - (i * 7) % 200;  // every growth stage at once
    }
    for (int i = 0; i < kFences; ++i)
        add(10049, 80 + i % 10, 40 + i / 10);
}

struct Farm {
    engine::VirtualClock clock;
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::Player> player;
    mox::GridLayer* grid = nullptr;

    bool make() {
        tables = bench::useSampleTables();
        if (!tables)
            return false;
        setWallClockSource([this] { return kNow + clock.now(); });
        engine::Clock::install(&clock);
        engine::Scene* scene = bench::runServedScene(true);

        player = mox::Player::create();
        player->level = 30;
        addKinds(player.get());
        bench::hostInGame(player.get());

        grid = bench::addGridLayer(scene, 100);
        HomeLayer* home = HomeLayer::create(-301000);
        scene->addChild(home, 1000);
        GameView::getInstance()->setHomeLayer(home);
        grid->initInfo();
        if (!grid->getMap())
            return false;
        bench::showFarm(grid, player.get(), static_cast<float>(kFrame));
        // The root layer's farm step.
        scene->schedule([this](float dt) { grid->tick(dt); }, "root tick");
        return true;
    }

    void step() {
        clock.advance(kFrame);
        engine::Director::getInstance()->mainLoop();
    }
};

}  // namespace

static void BM_KindsFrameWithoutDrawing(benchmark::State& state) {
    Farm* f = bench::madeOnce<Farm>(state);
    if (!f)
        return;
    for (auto _ : state)
        f->step();
    state.counters["buildings"] = static_cast<double>(f->grid->getBuildingTable().size());
    state.counters["bound_ms"] = 1;
}
BENCHMARK(BM_KindsFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
