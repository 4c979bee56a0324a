// One frame of the game on a large farm: the director's frame with the root layer's farm steps (the map
// grid's tick over 500 buildings, the home screen's tick with its fly-ins and fade), 50 figures moving
// in the mover list and the HUD's actions; without drawing, and drawn offscreen beside it. On the
// sample tables, art and map of the content build.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/SampleFarm.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "ui/DialogLayer.h"
#include "ui/GameView.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MoveAbleManager.h"

namespace {

constexpr double kNow = 1700000000;
constexpr double kFrame = 1.0 / 30;
constexpr int kBuildings = 500;
constexpr int kFigures = 50;
// A gain and a spend are asked for every this many frames: about what the fly-ins play, so one is
// always in flight and the queues stay short.
constexpr int kFlyInEvery = 8;

// The root layer's stack (map grid, home screen, top overlay, window and dialog layers) over a farm of
// 500 buildings and 50 walking figures, on a virtual clock.
struct Game {
    engine::OffscreenContext context;
    bool hasContext = false;
    engine::VirtualClock clock;
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::Player> player;
    mox::GridLayer* grid = nullptr;
    HomeLayer* home = nullptr;
    long frame = 0;

    bool make() {
        hasContext = context.create(960, 640);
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

        GameView* view = GameView::getInstance();
        grid = bench::addGridLayer(scene, 100);
        TopLayer* top = TopLayer::create(-100010000);
        scene->addChild(top, 100010000);
        view->setTopLayer(top);
        WindowLayer* windows = WindowLayer::create(-800000);
        scene->addChild(windows, 800000);
        view->setWindowLayer(windows);
        DialogLayer* dialogs = DialogLayer::create(-2200000);
        scene->addChild(dialogs, 2200000);
        view->setDialogLayer(dialogs);

        grid->initInfo();
        if (!grid->getMap())
            return false;
        bench::showFarm(grid, player.get(), static_cast<float>(kFrame));
        addFigures();

        home = HomeLayer::create(-301000);
        scene->addChild(home, 1000);
        view->setHomeLayer(home);
        // The root layer's farm steps, in its order.
        scene->schedule(
            [this](float dt) {
                grid->tick(dt);
                home->tick(dt);
            },
            "root tick");
        return true;
    }

    // Figures walking to and fro between tiles, registered in the mover list and standing on the map.
    void addFigures() {
        for (int i = 0; i < kFigures; ++i) {
            engine::Sprite* figure = engine::Sprite::create("var/animal/20000.png");
            if (!figure)
                figure = engine::Sprite::create();
            figure->setPosition(GameMapUtil::layerLocationFromTilePos({55.0f + i % 10, 55.0f + i / 10}));
            const engine::Point step{128, 64};
            figure->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(2, step), engine::MoveBy::create(2, -step)})));
            MoveAbleManager::getInstance()->addMoveAnimal(figure);
            grid->addMoveAnimal(figure);
        }
    }

    void step() {
        if (frame++ % kFlyInEvery == 0) {
            const engine::Point at = GameMapUtil::getMapPositionInScreenCenter();
            home->showGetItem(101, 1, at);
            home->showItemDrop(401, 1, at);
        }
        clock.advance(kFrame);
        engine::Director::getInstance()->mainLoop();
    }
};

void report(benchmark::State& state, const Game& g) {
    state.counters["buildings"] = static_cast<double>(g.grid->getBuildingTable().size());
    state.counters["figures"] =
        static_cast<double>(MoveAbleManager::getInstance()->getMoveAnimalList()->count());
}

}  // namespace

static void BM_FrameWithoutDrawing(benchmark::State& state) {
    Game* g = bench::madeOnce<Game>(state);
    if (!g)
        return;
    for (auto _ : state)
        g->step();
    report(state, *g);
}
BENCHMARK(BM_FrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

static void BM_FrameDrawnOffscreen(benchmark::State& state) {
    Game* g = bench::madeOnce<Game>(state);
    if (!g)
        return;
    if (!g->hasContext) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.attachTo(engine::Director::getInstance());
    for (auto _ : state) {
        g->step();
        benchmark::DoNotOptimize(renderer.readPixel(0, 0));  // waits for the GPU
    }
    state.counters["draw_calls"] = renderer.getLastFrameDrawCalls();
    renderer.detachFrom(engine::Director::getInstance());
    report(state, *g);
}
BENCHMARK(BM_FrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
