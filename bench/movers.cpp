// The mover list's tick on the rich sample farm with the delivery cart, 9 visitors, 13 wild animals
// and 10 gifts (the counters: the figures at the start): CPU time per frame, headless (no drawing).
// The bound is 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/SampleFarm.h"
#include "engine/base/Array.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Scene.h"
#include "model/ConfigPackage.h"
#include "model/Player.h"
#include "model/Reward.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

// Builds one farm in memory from a stored player record, adds visitors and gifts, and then times
// the mover manager on it. Setup runs in a fixed order: tables, wall clock, scene, host player,
// map grid, visitor orders, buildings and last the gifts. The manager, the game data and the clock
// source are global, so the timed loop works on what the setup left there. Each iteration goes on
// from the state the one before it ended in.
constexpr double kNow = 1700000000;
constexpr int kVisitors = 9;
constexpr int kGifts = 10;
constexpr float kFrame = 1.0f / 30;

// Hands the same pointer back after naming it, so a member can be built inside the addObject call
// that stores it.
mox::MoxASObject* member(const char* name, mox::MoxASObject* value) {
    value->setMemberName(name);
    return value;
}

// A reward letter of 10 gold that stays a day.
Reward* letter(int n) {
    mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(3);
    node->getChildren()->addObject(
        member("rewardKey", mox::MoxASObject::objectWithString(("gift" + std::to_string(n)).c_str())));
    node->getChildren()->addObject(member("rewardItems", mox::MoxASObject::objectWithString("1:10")));
    // The end is 1700000000 + 86400 = 1700086400, which still fits a 32-bit int. The wall clock
    // stands still at kNow, so no number of iterations reaches it.
    node->getChildren()->addObject(
        member("endTime", mox::MoxASObject::objectWithInt(static_cast<int>(kNow) + 86400)));
    return Reward::generateByAmf(node);
}

struct Farm {
    engine::RefPtr<engine::Dictionary> tables;
    engine::RefPtr<mox::GridLayer> grid;
    engine::RefPtr<mox::Player> player;

    // Returns false when the tables are missing or the record does not decode; the decoded record
    // is needed only until the player is generated from it.
    bool make() {
        tables = bench::useSampleTables();
        if (!tables)
            return false;
        setWallClockSource([] { return kNow; });
        engine::Scene* scene = bench::runServedScene(false);
        std::string error;
        engine::RefPtr<mox::MoxASObject> record = ConfigPackage::decode(
            engine::FileUtils::getInstance()->getFileData(bench::servedFolder() + "players/rich.amf"), error);
        if (!record)
            return false;
        player = mox::Player::generateByAmf(record.get());
        GameData::getInstance()->setHostPlayer(player.get());
        MoveAbleManagerSeam::install([] { return MoveAbleManager::getInstance(); });
        grid = bench::addGridLayer(scene, 0);
        grid->initInfo();
        // Every wild type comes; the visitors' orders are late, so they all walk in at once.
        if (SystemConfig* settings = GameData::getSystemConfig())
            settings->ysAnimalRate = 100;
        // Every draw returns its first argument, so the choices made from it are the same in each
        // run.
        GameData::getInstance()->setRandomValueSource([](int a, int) { return a; });
        // Drops the orders that came with the record, before the loop below creates the bench's
        // own.
        if (player->sysNpcOrderList)
            player->sysNpcOrderList->removeAllObjects();
        for (int i = 0; i < kVisitors; ++i) {
            SystemOrder* order = SystemOrder::createNpcOrder();
            order->npcId = 30004;
            order->cid = 2;
            order->status = SystemOrder::kActive;
            order->createTime = static_cast<int>(kNow) - 3600;
            order->leaveTime = static_cast<int>(kNow) + 86400;
            order->needItems = "102:3";
        }
        grid->initBuildList(player->buildList.get());
        // Loading is spread over ticks, so the grid is ticked until the farm is shown. A step of 0
        // passes no frame time meanwhile, and the cap of 64 ends the loop even if that phase is
        // never reached.
        for (int i = 0; i < 64 && grid->getLoadingPhase() != bench::kFarmShown; ++i)
            grid->tick(0);
        engine::Array* letters = engine::Array::create();
        for (int i = 0; i < kGifts; ++i)
            letters->addObject(letter(i));
        GameData::getInstance()->setRewardList(letters);
        // The new list has to be set before this refresh; the one tick after it runs before the
        // counters are read.
        MoveAbleManager::getInstance()->refreshRewardList();
        MoveAbleManager::getInstance()->tick(kFrame);
        return true;
    }

    int count(int kind) const {
        int n = 0;
        if (engine::Array* list = MoveAbleManager::getInstance()->getMoveAnimalList()) {
            for (engine::Ref* entry : *list) {
                auto* mover = dynamic_cast<MoveAbleSprite*>(entry);
                // Entries of another type fail the cast and add 0, as a missing list does.
                n += mover && mover->getKind() == kind ? 1 : 0;
            }
        }
        return n;
    }
};

}  // namespace

// The figures' own steps and the manager's visitor and spawn checks, one frame each; the engine's
// actions (the walks) run beside it as the director would.
static void BM_MoverTickCartVisitorsWildAnimalsGifts(benchmark::State& state) {
    Farm* f = bench::madeOnce<Farm>(state);
    if (!f)
        return;
    engine::Director* director = engine::Director::getInstance();
    state.counters["carts"] = f->count(MoveAbleSprite::kCar);
    state.counters["visitors"] = f->count(MoveAbleSprite::kNpc);
    state.counters["wild"] = f->count(MoveAbleSprite::kWildAnimal);
    state.counters["gifts"] = f->count(MoveAbleSprite::kReward);
    for (auto _ : state) {
        MoveAbleManager::getInstance()->tick(kFrame);
        director->getActionManager()->update(kFrame);
    }
}
BENCHMARK(BM_MoverTickCartVisitorsWildAnimalsGifts)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
