// The shop, the production panel and the order board on the sample tables and art: a shop tab of 200
// rows (the cells it makes are the visible ones plus at most one; bound 5 ms of CPU per tab), and a
// frame of the game with the production panel open (bound 1.05x) or the order board with its nine
// cards (bound 1.2x) against the same frame without it, on a farm of 500 buildings without drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FrameComparison.h"
#include "bench/SampleFarm.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"
#include "model/BuildingConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "platform/HelperFunctions.h"
#include "ui/GameView.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/ProductSelectView.h"
#include "views/economy/ShopView.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"

namespace {

constexpr double kNow = 1700000000;
constexpr double kFrame = 1.0 / 30;
constexpr int kBuildings = 500;
constexpr int kRows = 200;
constexpr int kMillObjectId = 5;  // the sample buildings' fifth is a feed mill

struct Farm {
    engine::VirtualClock clock;
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::Player> player;
    mox::GridLayer* grid = nullptr;
    HomeLayer* home = nullptr;

    bool make() {
        tables = bench::useSampleTables();
        if (!tables)
            return false;
        setWallClockSource([] { return kNow; });
        engine::Clock::install(&clock);
        engine::Scene* scene = bench::runServedScene(true);
        player = mox::Player::create();
        player->level = 20;
        bench::addSampleBuildings(player.get(), kBuildings);
        bench::hostInGame(player.get());
        grid = bench::addGridLayer(scene, 100);
        grid->initInfo();
        if (!grid->getMap())
            return false;
        bench::showFarm(grid, player.get(), static_cast<float>(kFrame));
        home = HomeLayer::create(-301000);
        scene->addChild(home, 1000);
        GameView::getInstance()->setHomeLayer(home);
        WindowLayer* windows = WindowLayer::create(-800000);
        scene->addChild(windows, 2000);
        GameView::getInstance()->setWindowLayer(windows);
        // Level 20 fills the cart's nine order places.
        PlayerManager::getInstance()->refreshPlaceNPCOrder();
        scene->schedule(
            [this](float dt) {
                grid->tick(dt);
                home->tick(dt);
            },
            "root tick");
        // Tab 5 lists 200 rows: the flower bed's row under 200 keys.
        auto* bed = GameConfig::getRow<BuildingConfig>(10037);
        auto* buildings = dynamic_cast<engine::Dictionary*>(tables->objectForKey(BuildingConfig::kTableName));
        if (!bed || !buildings)
            return false;
        for (int i = 0; i < kRows; ++i)
            buildings->setObject(bed, "bench" + std::to_string(i));
        return true;
    }

    void step() {
        clock.advance(kFrame);
        engine::Director::getInstance()->mainLoop();
    }
};

}  // namespace

static void BM_ShopTabOf200Rows(benchmark::State& state) {
    Farm* farm = bench::madeOnce<Farm>(state);
    if (!farm)
        return;
    farm->home->showShopView(nullptr);
    ShopView* shop = farm->home->getShopView();
    for (auto _ : state)
        shop->tabselect(5, 0);
    engine::TableView* table = shop->getTable();
    const float cellHeight = ShopView::kCellHeight;
    state.counters["rows"] = static_cast<double>(shop->numberOfCellsInTableView(table));
    state.counters["cells_made"] = static_cast<double>(table->liveCellCount() + table->reusableCellCount());
    state.counters["visible_plus_one"] = static_cast<double>(
        static_cast<int>((table->getViewSize().height + cellHeight - 1) / cellHeight) + 1);
    state.counters["bound_ms"] = 5;
    farm->home->hideChild();
}
BENCHMARK(BM_ShopTabOf200Rows)->Unit(benchmark::kMicrosecond);

// Frames with and without the panel, interleaved, reported as medians and their ratio.
static void BM_FrameWithProductionPanel(benchmark::State& state) {
    Farm* farm = bench::madeOnce<Farm>(state);
    if (!farm)
        return;
    auto at = farm->grid->getBuildingTable().find(kMillObjectId);
    if (at == farm->grid->getBuildingTable().end()) {
        state.SkipWithError("no feed mill on the farm");
        return;
    }
    BuildingLayer* mill = at->second.get();
    bench::compareFrames(
        state, [farm] { farm->step(); }, [farm, mill] { farm->home->showProductView(mill); },
        [farm] { farm->home->hideChild(); }, 1.05);
}
BENCHMARK(BM_FrameWithProductionPanel)->Unit(benchmark::kMicrosecond);

// Frames with and without the order board of nine cards, interleaved, reported as medians and their
// ratio.
static void BM_FrameWithOrderBoard(benchmark::State& state) {
    Farm* farm = bench::madeOnce<Farm>(state);
    if (!farm)
        return;
    WindowManager* windows = WindowManager::getInstance();
    engine::Node* layer = GameView::getInstance()->getWindowLayer();
    std::vector<double> with, without;
    constexpr int kSettleFrames = 2;
    std::size_t cards = 0;
    for (auto _ : state) {
        layer->removeAllChildren();
        for (int i = 0; i < kSettleFrames; ++i)
            farm->step();
        without.push_back(bench::timed([farm] { farm->step(); }));
        windows->showSystemOrderView();
        for (int i = 0; i < kSettleFrames; ++i)
            farm->step();
        with.push_back(bench::timed([farm] { farm->step(); }));
        cards = farm->player->sysOrderList ? farm->player->sysOrderList->count() : 0;
    }
    layer->removeAllChildren();
    const double base = bench::median(without);
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["without_ms"] = base;
    state.counters["with_ms"] = bench::median(with);
    state.counters["ratio"] = base > 0 ? bench::median(with) / base : 0;
    state.counters["bound_ratio"] = 1.2;
}
BENCHMARK(BM_FrameWithOrderBoard)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
