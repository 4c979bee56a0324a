// One frame of the game on a large farm: the director's frame with the root layer's farm steps (the map
// grid's tick over 500 buildings, the home screen's tick with its fly-ins and fade), 50 figures moving
// in the mover list and the HUD's actions; without drawing, and drawn offscreen beside it. On the
// sample tables, art and map of the content build. After the benchmarks a summary weighs the drawn
// frame against the same number of quads from one texture, and against the same farm drawn with the
// texture page cache off (in a fresh process, where every picture loads single). FARM_BENCH_FRAMES sets
// the frames each figure takes the median of (15).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/SampleFarm.h"
#include "bench/SpritesOfOneTexture.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexturePageCache.h"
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

    bool make(bool pages) {
        engine::TexturePageCache::getInstance().setEnabled(pages);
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

// The program's farm, made once with the page cache on; null without the sample content.
Game* sharedGame() {
    static Game made;
    static const bool ok = made.make(true);
    return ok ? &made : nullptr;
}

Game* gameOrSkip(benchmark::State& state) {
    Game* g = sharedGame();
    if (!g)
        state.SkipWithError("sample content missing (build the content first)");
    return g;
}

void report(benchmark::State& state, const Game& g) {
    state.counters["buildings"] = static_cast<double>(g.grid->getBuildingTable().size());
    state.counters["figures"] =
        static_cast<double>(MoveAbleManager::getInstance()->getMoveAnimalList()->count());
}

}  // namespace

static void BM_FrameWithoutDrawing(benchmark::State& state) {
    Game* g = gameOrSkip(state);
    if (!g)
        return;
    for (auto _ : state)
        g->step();
    report(state, *g);
}
BENCHMARK(BM_FrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

static void BM_FrameDrawnOffscreen(benchmark::State& state) {
    Game* g = gameOrSkip(state);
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

namespace {

struct DrawnFigures {
    double ms = -1;  // median wall time of a drawn frame
    unsigned drawCalls = 0;
    std::size_t quads = 0;
};

// Medians over frames of a step that draws one frame and waits for the GPU.
DrawnFigures measure(const std::function<void()>& drawOneFrame) {
    engine::Renderer& renderer = engine::Renderer::getInstance();
    drawOneFrame();  // warm: uploads, first layouts
    std::vector<double> times;
    const int frames = bench::settingOr("FARM_BENCH_FRAMES", 15);
    for (int i = 0; i < frames; ++i) {
        times.push_back(bench::timed([&] {
            drawOneFrame();
            renderer.readPixel(0, 0);
        }));
    }
    return {bench::median(times), renderer.getLastFrameDrawCalls(), renderer.getLastFrameQuads()};
}

DrawnFigures drawnFarm(Game& g) {
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.attachTo(engine::Director::getInstance());
    DrawnFigures figures = measure([&g] { g.step(); });
    renderer.detachFrom(engine::Director::getInstance());
    return figures;
}

// The same number of quads, sprites of one texture drawn by the renderer alone.
DrawnFigures drawnOneTexture(std::size_t quads) {
    engine::Renderer& renderer = engine::Renderer::getInstance();
    engine::RefPtr<engine::Node> field(engine::Node::create());
    bench::addSpritesOfOneTexture(field.get(), static_cast<int>(quads));
    return measure([&] {
        renderer.beginFrame();
        field->visit(&renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    });
}

// The fresh process's side: the farm drawn with the page cache off, its figures on standard output.
int freshRunWithoutPages() {
    static Game g;
    if (!g.make(false) || !g.hasContext)
        return 1;
    const DrawnFigures figures = drawnFarm(g);
    std::printf("%.6f %u %zu\n", figures.ms, figures.drawCalls, figures.quads);
    return 0;
}

void printSummary() {
    Game* g = sharedGame();
    if (!g || !g->hasContext) {
        std::printf("summary: no farm drawn (sample content or offscreen GL context missing)\n");
        return;
    }
    const DrawnFigures farm = drawnFarm(*g);
    const DrawnFigures one = drawnOneTexture(farm.quads);
    DrawnFigures off;
    std::string text;
    if (!bench::freshProcessOutput({"pages-off"}, text) ||
        std::sscanf(text.c_str(), "%lf %u %zu", &off.ms, &off.drawCalls, &off.quads) != 3) {
        off = {};
    }
    std::printf("drawn farm frame, page cache on: %.2f ms, %u draw calls, %zu quads\n", farm.ms,
                farm.drawCalls, farm.quads);
    std::printf("the same %zu quads from one texture: %.2f ms, %u draw calls; ratio %.2f\n", farm.quads,
                one.ms, one.drawCalls, one.ms > 0 ? farm.ms / one.ms : 0.0);
    if (off.ms < 0)
        std::printf("drawn farm frame, page cache off: not measured (the fresh process failed)\n");
    else
        std::printf("drawn farm frame, page cache off: %.2f ms, %u draw calls, %zu quads\n", off.ms,
                    off.drawCalls, off.quads);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--fresh" && std::string(argv[2]) == "pages-off")
        return freshRunWithoutPages();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
