// A frame of the game with the newspaper open, its 12 listing cards polling every frame for owners'
// summaries the host does not hold among 500 it does, against the same frame without it (bound 1.2x),
// on a farm of 500 buildings without drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/FrameComparison.h"
#include "bench/SampleFarm.h"
#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "javaside/RecordingJavaHelper.h"
#include "model/Player.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/SimplePlayerInfo.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "ui/GameView.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/PaperWindow.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"

namespace {

// Builds one farm with a host player, his buildings and a filled newspaper, then times its frames
// with the newspaper window open and closed. Farm::make sets up the tables, clocks, scene and
// layers once, and step then drives the whole scene through the director. The wall clock stands
// still at kNow while the virtual clock moves on by kFrame a step, so animations run but times in
// the records do not age.
constexpr double kNow = 1700000000;
constexpr double kFrame = 1.0 / 30;
constexpr int kBuildings = 500;
constexpr int kSummaries = 500;
constexpr int kWindowLayerPriority = -800000;
constexpr int kWindowLayerZ = 800000;

// The members are added in the order given, so a nested record can be written as one braced list
// of names and values.
mox::MoxASObject* record(std::initializer_list<std::pair<const char*, mox::MoxASObject*>> members) {
    mox::MoxASObject* node = devserver::GameChannel::object(members.size());
    for (const auto& [name, value] : members)
        devserver::GameChannel::add(node, name, value);
    return node;
}

// The scheduled tick captures this and the engine holds the address of clock, so a Farm must stay
// where it was made for as long as frames run.
struct Farm {
    engine::VirtualClock clock;
    javaside::RecordingJavaHelper java;
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::Player> player;
    mox::GridLayer* grid = nullptr;
    HomeLayer* home = nullptr;
    WindowLayer* windows = nullptr;

    // Gives false when the sample tables or the grid's map are missing. Both clocks are set before
    // the scene and the player exist, so nothing made here reads the real time.
    bool make() {
        tables = bench::useSampleTables();
        if (!tables)
            return false;
        setWallClockSource([] { return kNow; });
        engine::Clock::install(&clock);
        engine::Scene* scene = bench::runServedScene(true);
        player = mox::Player::create();
        player->name = "bench-host";
        player->level = 20;
        bench::addSampleBuildings(player.get(), kBuildings);
        // The summaries and the newspaper are filled in before the player becomes the host, so the
        // game starts with complete data.
        addSummariesAndListings();
        bench::hostInGame(player.get());
        grid = bench::addGridLayer(scene, 100);
        grid->initInfo();
        if (!grid->getMap())
            return false;
        bench::showFarm(grid, player.get(), static_cast<float>(kFrame));
        home = HomeLayer::create(-301000);
        scene->addChild(home, 1000);
        GameView::getInstance()->setHomeLayer(home);
        windows = WindowLayer::create(kWindowLayerPriority);
        // The window layer's z of 800000 puts it above the home layer at 1000 and the grid at 100.
        scene->addChild(windows, kWindowLayerZ);
        GameView::getInstance()->setWindowLayer(windows);
        scene->schedule(
            [this](float dt) {
                // One scheduled callback ticks the grid and then the home layer with the same dt,
                // which keeps their order fixed within a frame.
                grid->tick(dt);
                home->tick(dt);
            },
            "root tick");
        return true;
    }

    // 500 friends' summaries; 12 listings of strangers, whose summaries never arrive; the newspaper
    // was asked for a moment ago, so it shows these without a request.
    void addSummariesAndListings() {
        for (int i = 0; i < kSummaries; ++i) {
            const std::string name = "friend-" + std::to_string(i);
            player->addSimpleFrindInfo(SimplePlayerInfo::generateByAmf(
                record({{"name", mox::MoxASObject::objectWithString(name.c_str())},
                        {"imageId", mox::MoxASObject::objectWithInt(1 + i % 9)}})));
        }
        engine::Array* listings = engine::Array::create();
        for (int i = 0; i < PaperWindow::kCards; ++i) {
            PlayerOrder* order = PlayerOrder::createEmptyOrder(i + 1);
            // No summary is stored under a "stranger-" name, so a lookup by owner misses for the
            // whole run.
            order->ownName = "stranger-" + std::to_string(i);
            order->ownShowName = order->ownName;
            order->itemId = 101;
            order->itemNum = 5;
            order->gold = 30;
            order->status = PlayerOrder::kOnSale;
            listings->addObject(order);
        }
        player->paperOrderList = listings;
        // The last request time equals the fixed wall clock, so the time since it stays 0 however
        // many frames run.
        player->orderInfo = PlayerOrderInfo::generateByAmf(
            record({{"lastReqOrderTime", mox::MoxASObject::objectWithInt(static_cast<long long>(kNow))}}));
    }

    void step() {
        // The clock moves before the loop runs, so the frame sees 1/30 s gone by; without it the
        // scene would stand still.
        clock.advance(kFrame);
        engine::Director::getInstance()->mainLoop();
    }
};

}  // namespace

static void BM_FrameWithNewspaper(benchmark::State& state) {
    // A null farm means the set-up failed, and there is nothing to time.
    Farm* farm = bench::madeOnce<Farm>(state);
    if (!farm)
        return;
    // The Java side's record of the banner calls is emptied with each close.
    bench::compareFrames(
        state, [farm] { farm->step(); }, [] { WindowManager::getInstance()->showPaperWindow(); },
        [farm] {
            WindowManager::getInstance()->removeAllWindow();
            farm->java.clear();
        },
        1.2);
}
BENCHMARK(BM_FrameWithNewspaper)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
