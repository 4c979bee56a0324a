// A farm switch between farms of 500 buildings: the friend manager's reply step of a visit (80007's)
// and of the way home (2004's), each with the map's loading frames until the farm shows, against
// building the same farm's grid and building layers alone (bound 1.5x each); and 20 round trips through
// the real actions and the command queue's dispatch of their replies, whose live engine objects after
// the 20th must be those after the first. Headless, on the sample tables, map and player records of the
// content build, the farms' buildings generated on open land without overlaps. FARM_BENCH_TRIPS sets the
// round trips the ratios take the median of (15).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/SampleFarm.h"
#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "ui/WindowLayer.h"
#include "views/social/FriendManager.h"
#include "world/AstartMap.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"

namespace {

constexpr double kNow = 1700000000;
constexpr int kHomePriority = -301000;
constexpr int kWindowPriority = -800000;
constexpr float kFrame = 1.0f / 30;
constexpr int kBuildings = 500;
constexpr int kRoundTrips = 20;
constexpr double kBoundRatio = 1.5;
constexpr int kVisitCommand = 80007;
constexpr int kBackHomeCommand = 2004;
constexpr const char* kVisited = "friend-a";
// Every area of the sample tables opened: the whole board is open land.
constexpr int kLastArea = 8;
constexpr int kMostLoadingFrames = 1000;

// The farm's own buildings (achievement board, granary, warehouse, roadside shop), then the rest by
// twenties: fields, machines, a coop, trees and decorations.
constexpr int kSpecialKinds[] = {1000, 1001, 1002, 1003};
constexpr int kKindsByTwenty[] = {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10008, 10009,
                                  10001, 10020, 10021, 10022, 10023, 10037, 10038, 10039, 10049, 10050};

mox::MoxASObject* member(const char* name, mox::MoxASObject* value) {
    value->setMemberName(name);
    return value;
}

mox::MoxASObject* buildingNode(int objectId, int kind, int tx, int ty) {
    mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(8);
    for (auto [name, value] : {std::pair{"gid", objectId},
                               {"cid", kind},
                               {"tx", tx},
                               {"ty", ty},
                               {"flip", 0},
                               {"level", 1},
                               {"status", Building::kIdle},
                               {"createTime", static_cast<int>(kNow) - 86400}})
        node->getChildren()->addObject(member(name, mox::MoxASObject::objectWithInt(value)));
    return node;
}

// The record's buildings: the farm's own and 496 others, packed in rows on the board (largest first),
// each on tiles of its own; false when the kinds do not fit.
bool fillBuildList(mox::MoxASObject* list) {
    std::vector<std::pair<int, int>> sized;  // (size, kind)
    for (int kind : kSpecialKinds)
        sized.emplace_back(0, kind);
    for (int i = static_cast<int>(std::size(kSpecialKinds)); i < kBuildings; ++i)
        sized.emplace_back(0, kKindsByTwenty[i % std::size(kKindsByTwenty)]);
    for (auto& [size, kind] : sized) {
        BuildingConfig* config = GameConfig::getRow<BuildingConfig>(kind);
        if (!config)
            return false;
        size = std::max(config->tw, config->th);
    }
    std::stable_sort(sized.begin(), sized.end(), [](auto& a, auto& b) { return a.first > b.first; });
    engine::Array* children = list->getChildren();
    children->removeAllObjects();
    int x = AstartMap::kFirstTile, y = AstartMap::kFirstTile, rowHeight = 0, objectId = 1;
    for (auto [size, kind] : sized) {
        if (x + size - 1 > AstartMap::kLastTile) {
            x = AstartMap::kFirstTile;
            y += rowHeight;
            rowHeight = 0;
        }
        if (y + size - 1 > AstartMap::kLastTile)
            return false;
        children->addObject(buildingNode(objectId++, kind, x, y));
        x += size;
        rowHeight = std::max(rowHeight, size);
    }
    return true;
}

// A sample player's record (the content build's packet) with a generated farm of 500 buildings on land
// wholly opened; null when the packet is missing.
mox::MoxASObject* farmRecord(const std::string& player) {
    mox::MoxASObject* record =
        devserver::GameChannel::readPlayerPacket(bench::servedFolder() + "players/" + player + ".amf");
    mox::MoxASObject* buildings = record ? record->valueForKey("buildList") : nullptr;
    mox::MoxASObject* areas = record ? record->valueForKey("expansionIds") : nullptr;
    if (!buildings || !areas || !fillBuildList(buildings))
        return nullptr;
    areas->getChildren()->removeAllObjects();
    for (int id = 1; id <= kLastArea; ++id)
        areas->getChildren()->addObject(mox::MoxASObject::objectWithInt(id));
    return record;
}

// A reply of the game server's channel: command number and payload.
mox::MoxASObject* reply(int command, const char* key, mox::MoxASObject* value) {
    mox::MoxASObject* payload = mox::MoxASObject::objectWithoutClassName(1);
    payload->getChildren()->addObject(member(key, value));
    mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(2);
    node->getChildren()->addObject(member("c", mox::MoxASObject::objectWithInt(command)));
    node->getChildren()->addObject(member("o", payload));
    return node;
}

// The friend manager's reply steps behind the dispatcher's seam, each call timed.
class TimedReplySteps : public FriendManagerSeam {
public:
    double lastStepMs = 0;

    void backToHomeSucc(int succ) override {
        lastStepMs = bench::timed([succ] { FriendManager::getInstance()->backToHomeSucc(succ); });
    }
    void visitOtherPlayerResult(int succ) override {
        lastStepMs = bench::timed([succ] { FriendManager::getInstance()->visitOtherPlayerResult(succ); });
    }
    bool checkIsFriend(const std::string& name) override {
        return FriendManager::getInstance()->checkIsFriend(name);
    }
    bool checkIsReqFriend(const std::string& name) override {
        return FriendManager::getInstance()->checkIsReqFriend(name);
    }
    void setRecommendPlayers(engine::Array* players) override {
        FriendManager::getInstance()->setRecommendPlayers(players);
    }
};

// The host's farm in the map grid under the home screen and the window layer (the loading view shows
// there), with the friend manager answering the command queue's dispatcher; no server: the queue's
// sends fail quietly and the replies are handed to its dispatch.
struct Switch {
    engine::VirtualClock clock;
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::MoxASObject> visitReply;
    engine::RefPtr<mox::MoxASObject> homeReply;
    TimedReplySteps steps;
    mox::GridLayer* grid = nullptr;
    std::uint32_t draws = 0;  // the state of the game's random draws

    bool make() {
        tables = bench::useSampleTables();
        if (!tables)
            return false;
        // The sends without a server log a line each.
        engine::setLogSink([](std::string_view) {});
        setWallClockSource([] { return kNow; });
        engine::Clock::install(&clock);
        GameData::getInstance()->setRandomValueSource([this](int a, int b) {
            draws = draws * 1664525u + 1013904223u;
            return b > a ? a + static_cast<int>((draws >> 8) % static_cast<std::uint32_t>(b - a)) : a;
        });
        engine::Scene* scene = bench::runServedScene(false);
        GameView* view = GameView::getInstance();
        grid = bench::addGridLayer(scene, 100);
        HomeLayer* home = HomeLayer::create(kHomePriority);
        scene->addChild(home, 1000);
        view->setHomeLayer(home);
        WindowLayer* windows = WindowLayer::create(kWindowPriority);
        scene->addChild(windows, -kWindowPriority);
        view->setWindowLayer(windows);
        FriendManagerSeam::install([this] { return &steps; });
        DataManager* queue = DataManager::create();
        GameData::getInstance()->replaceDataManager(queue);
        queue->release();  // held by the global state

        mox::MoxASObject* visited = farmRecord(kVisited);
        mox::MoxASObject* host = farmRecord("rich");
        if (!visited || !host)
            return false;
        visitReply = reply(kVisitCommand, "target", visited);
        homeReply = reply(kBackHomeCommand, "player", host);
        mox::MoxASObject* logIn = mox::MoxASObject::objectWithoutClassName(1);
        logIn->getChildren()->addObject(member("player", host));
        if (!DataManager::onPlayerInfoRead(logIn))
            return false;
        GameData::getInstance()->isInGame = true;
        grid->initInfo();
        if (!grid->getMap())
            return false;
        bench::showFarm(grid, GameData::getInstance()->getPlayer(), kFrame);
        return grid->getBuildingTable().size() >= kBuildings;
    }

    mox::Player* shown() const { return GameData::getInstance()->getCurShowPlayer(); }
    // The map's loading frames until the farm shows (a switch that failed loads nothing).
    void showRest() {
        for (int frame = 0; frame < kMostLoadingFrames && grid->getLoadingPhase() != bench::kFarmShown;
             ++frame)
            grid->tick(kFrame);
    }
    // What the frame's end releases, and what that releases in turn (the next frames' drains).
    static void endFrame() {
        engine::AutoreleasePool& pool = engine::AutoreleasePool::current();
        while (pool.size() > 0)
            pool.drain();
    }

    // The game's random draws from their start again: every trip after it draws the same.
    void restartDraws() { draws = 0; }

    // The action (it empties the map), then the dispatch of its reply: the action's time, and the reply
    // step's with the loading frames after it.
    struct Times {
        double actionMs;
        double replyMs;
    };
    Times switchFarms(const std::function<void()>& action, mox::MoxASObject* answer) {
        Times times{};
        times.actionMs = bench::timed(action);
        endFrame();
        steps.lastStepMs = 0;
        GameData::getInstance()->getDataManager()->handleSocketReply(answer);
        times.replyMs = steps.lastStepMs + bench::timed([this] { showRest(); });
        endFrame();
        return times;
    }
    Times visit() {
        return switchFarms(
            [] {
                FriendManager::getInstance()->visitOtherCityAction(kVisited,
                                                                   FriendManager::kToAchievementBoard);
            },
            visitReply.get());
    }
    Times goHome() {
        return switchFarms([] { FriendManager::getInstance()->backToHomeAction(); }, homeReply.get());
    }
    // The farm on show built again alone, as the action empties it.
    double gridBuild() {
        grid->removeAllBuilding();
        endFrame();
        const double ms = bench::timed([this] { bench::showFarm(grid, shown(), kFrame); });
        endFrame();
        return ms;
    }
};

}  // namespace

// Round trips with their grid builds interleaved, reported as medians and their ratios (the actions'
// times beside them: emptying the map is theirs, not the reply steps').
static void BM_FarmSwitchReplyStepsAgainstTheGridBuild(benchmark::State& state) {
    Switch* s = bench::madeOnce<Switch>(state);
    if (!s)
        return;
    std::vector<double> visitActions, visits, visitBuilds, homeActions, homes, homeBuilds;
    for (auto _ : state) {
        const Switch::Times visit = s->visit();
        if (s->shown()->name != kVisited) {
            state.SkipWithError("the visit did not show the visited farm");
            return;
        }
        visitActions.push_back(visit.actionMs);
        visits.push_back(visit.replyMs);
        visitBuilds.push_back(s->gridBuild());
        const Switch::Times home = s->goHome();
        if (GameData::getInstance()->isInVisit()) {
            state.SkipWithError("the way home did not show the host's farm");
            return;
        }
        homeActions.push_back(home.actionMs);
        homes.push_back(home.replyMs);
        homeBuilds.push_back(s->gridBuild());
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    state.counters["visit_action_ms"] = bench::median(visitActions);
    state.counters["visit_reply_ms"] = bench::median(visits);
    state.counters["visit_grid_ms"] = bench::median(visitBuilds);
    state.counters["visit_ratio"] = ratio(bench::median(visits), bench::median(visitBuilds));
    state.counters["home_action_ms"] = bench::median(homeActions);
    state.counters["home_reply_ms"] = bench::median(homes);
    state.counters["home_grid_ms"] = bench::median(homeBuilds);
    state.counters["home_ratio"] = ratio(bench::median(homes), bench::median(homeBuilds));
    state.counters["bound_ratio"] = kBoundRatio;
    state.counters["buildings"] = static_cast<double>(s->grid->getBuildingTable().size());
}
BENCHMARK(BM_FarmSwitchReplyStepsAgainstTheGridBuild)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::settingOr("FARM_BENCH_TRIPS", 15));

// The live engine objects after the first round trip and after the 20th: equal, or a trip leaks. Every
// trip draws the same random values (the figures that walk in on arrival, the frames the trees start on),
// so that the trips differ in nothing but what they leave behind.
static void BM_TwentyRoundTripsKeepTheLiveObjects(benchmark::State& state) {
    Switch* s = bench::madeOnce<Switch>(state);
    if (!s)
        return;
    std::size_t first = 0, last = 0;
    for (auto _ : state) {
        for (int trip = 1; trip <= kRoundTrips; ++trip) {
            s->restartDraws();
            s->visit();
            s->goHome();
            if (trip == 1)
                first = engine::Ref::liveCount();
        }
        last = engine::Ref::liveCount();
    }
    state.counters["live_after_first"] = static_cast<double>(first);
    state.counters["live_after_20th"] = static_cast<double>(last);
    state.counters["growth"] = static_cast<double>(last) - static_cast<double>(first);
    std::printf("live engine objects: %zu after the first round trip, %zu after the %dth\n", first, last,
                kRoundTrips);
}
BENCHMARK(BM_TwentyRoundTripsKeepTheLiveObjects)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
