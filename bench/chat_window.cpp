// The chat panel open over the home screen while a reply of 50 lines arrives: the reply (read, the
// list cut to its 20 lines, the panel's first build of their views) against a rebuild of the same
// tab from the kept views, which must cost at most a tenth of the first (bound_ratio) and build no
// view (views_built).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/SampleFarm.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "ui/GameView.h"
#include "views/social/ChatLayer.h"
#include "views/social/ChatMessage.h"
#include "world/HomeLayer.h"

namespace {

constexpr double kNow = 1700000000;
constexpr int kReplyLines = 50;

// The scene, player and chat panel shared by the measured rounds. The clock is installed by
// address, so the object must stay in place while the engine runs on it; home and chat are plain
// pointers that this struct does not release.
struct Farm {
    engine::VirtualClock clock;
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::Player> player;
    HomeLayer* home = nullptr;
    ChatLayer* chat = nullptr;
    engine::RefPtr<engine::HttpResponse> reply;

    bool make() {
        tables = bench::useSampleTables();
        if (!tables)
            return false;
        // Wall time stands still here, and nothing in this benchmark advances the virtual clock.
        setWallClockSource([] { return kNow; });
        engine::Clock::install(&clock);
        engine::Scene* scene = bench::runServedScene(false);
        player = mox::Player::create();
        player->name = "bench";
        bench::hostInGame(player.get());
        home = HomeLayer::create(-301000);
        scene->addChild(home, 1000);
        GameView::getInstance()->setHomeLayer(home);
        home->openChatLayer();
        chat = home->getChatLayer();
        if (!chat)
            return false;
        chat->refreshView(ChatLayer::kAllTab);

        std::string lines;
        // The comma goes before every line but the first, which keeps the array valid JSON.
        for (int i = 1; i <= kReplyLines; ++i) {
            lines += std::string(i > 1 ? "," : "") + R"({"type":1,"name":"neighbour-)" + std::to_string(i) +
                     R"(","msg":"Line )" + std::to_string(i) +
                     R"( about wheat, eggs and the weather at the farm"})";
        }
        // curID is written out as 50, the number of the last line, so it has to change together
        // with kReplyLines.
        const std::string body = R"({"curID":50,"messages":[)" + lines + "]}";
        reply = new engine::HttpResponse(engine::HttpRequest::create());
        // new leaves one reference and the RefPtr takes another; dropping the first makes the
        // RefPtr the sole owner.
        reply->release();  // held by the RefPtr
        reply->setSucceed(true);
        reply->setResponseCode(200);
        reply->setResponseData(std::vector<char>(body.begin(), body.end()));
        return true;
    }
};

}  // namespace

// The reported time of an iteration covers both steps and the bookkeeping between them; the
// separate figures are in the counters.
static void BM_ChatReplyOf50LinesThenRebuild(benchmark::State& state) {
    Farm* farm = bench::madeOnce<Farm>(state);
    if (!farm)
        return;
    std::vector<double> first, rebuild;
    int built = 0;
    for (auto _ : state) {
        // Emptied outside the timed part, so that each round builds its lines from the reply and
        // finds none left from the round before.
        farm->home->getChatList()->removeAllObjects();
        // The handler is called directly with the stored response, so no network time is counted.
        first.push_back(
            bench::timed([farm] { farm->home->onHttpRequestCompleted(nullptr, farm->reply.get()); }));
        // The views as the first build left them, in list order, kept only to compare addresses.
        std::vector<engine::Layer*> views;
        for (engine::Ref* line : *farm->home->getChatList())
            views.push_back(static_cast<ChatMessage*>(line)->getMessageLayer());
        rebuild.push_back(bench::timed([farm] { farm->chat->refreshView(ChatLayer::kAllTab); }));
        std::size_t i = 0;
        // Adds one for each line whose view changed in the rebuild, summed over all rounds; i
        // follows the list, which must not grow in between.
        for (engine::Ref* line : *farm->home->getChatList())
            built += static_cast<ChatMessage*>(line)->getMessageLayer() != views[i++];
        engine::AutoreleasePool::current().drain();  // the frame's end: the lines cut off go
    }
    const double base = bench::median(first);
    state.counters["reply_ms"] = base;
    state.counters["rebuild_ms"] = bench::median(rebuild);
    // For example, 2 ms and 0.1 ms give 0.05, within the bound; a zero base gives 0 instead of a
    // division by zero. The bound is only reported, not enforced here.
    state.counters["ratio"] = base > 0 ? bench::median(rebuild) / base : 0;
    state.counters["bound_ratio"] = 0.1;
    state.counters["views_built"] = built;
    state.counters["lines_kept"] = static_cast<double>(farm->home->getChatList()->count());
}
BENCHMARK(BM_ChatReplyOf50LinesThenRebuild)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
