// The animals at farm scale: one frame of a coop of 100 eating chickens and a pet house of 100 eating
// pets (they walk about on their own, a pet on the path finder's paths) without drawing, the bound
// being 0.5 ms a frame; and one pet's walk (its path, reduced to waypoints, and its first leg). On the
// sample tables, clips and map of the content build, on a virtual clock.
#include <benchmark/benchmark.h>

#include "bench/SampleFarm.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalPetSprite.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"

namespace {

constexpr double kNow = 1700000000;
constexpr double kFrame = 1.0 / 30;
constexpr int kAnimals = 100;
constexpr int kCoop = 10001;
constexpr int kChicken = 20000;
constexpr int kPetHouse = 10004;
constexpr int kPuppy = 20004;
constexpr int kCoopId = 1;
constexpr int kPetHouseId = 2;

// An open animal building with n animals of a kind, all eating since the start.
Building* house(mox::Player* player, int kind, int objectId, int x, int y, int animal, int firstAnimalId) {
    Building* building = Building::create(kind, objectId, 0);
    building->tx = x;
    building->ty = y;
    building->status = Building::kIdle;
    for (int i = 0; i < kAnimals; ++i) {
        Animal* a = Animal::create(animal, firstAnimalId + i);
        a->status = Animal::kEating;
        a->eatTime = static_cast<int>(kNow);
        building->addAnimal(a);
    }
    player->addBuilding(building);
    return building;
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
        // The server clock follows the frames: the animals' quiet spells end and they walk.
        setWallClockSource([this] { return kNow + clock.now(); });
        engine::Clock::install(&clock);
        engine::Scene* scene = bench::runServedScene(true);

        player = mox::Player::create();
        player->level = 30;
        for (int id = 1; id <= 30; ++id)
            player->expanMap(id);
        house(player.get(), kCoop, kCoopId, 56, 56, kChicken, 1000);
        house(player.get(), kPetHouse, kPetHouseId, 66, 62, kPuppy, 2000);
        bench::hostInGame(player.get());

        grid = bench::addGridLayer(scene, 100);
        grid->initInfo();
        if (!grid->getMap())
            return false;
        bench::showFarm(grid, player.get(), static_cast<float>(kFrame));
        scene->schedule([this](float dt) { grid->tick(dt); }, "root tick");
        return pets() != nullptr && pets()->getAnimalSpList().size() == kAnimals;
    }

    AnimalBuildLayer* pets() const {
        auto at = grid->getBuildingTable().find(kPetHouseId);
        return at == grid->getBuildingTable().end() ? nullptr
                                                    : dynamic_cast<AnimalBuildLayer*>(at->second.get());
    }

    void step() {
        clock.advance(kFrame);
        engine::Director::getInstance()->mainLoop();
    }
};

}  // namespace

// The frame's step (the map's tick with the two houses' and the mover list's ticks, the walks' actions),
// after a minute of play so that the animals have started walking.
static void BM_FrameOf100PoultryAnd100WalkingPets(benchmark::State& state) {
    Farm* f = bench::madeOnce<Farm>(state);
    if (!f)
        return;
    for (int i = 0; i < 30 * 60; ++i)
        f->step();
    for (auto _ : state)
        f->step();
    int walking = 0;
    for (const engine::RefPtr<AnimalSprite>& pet : f->pets()->getAnimalSpList())
        walking += pet->getMoveMode() > 0 ? 1 : 0;
    state.counters["pets_that_walked"] = walking;
    state.counters["movers"] =
        static_cast<double>(MoveAbleManager::getInstance()->getMoveAnimalList()->count());
}
BENCHMARK(BM_FrameOf100PoultryAnd100WalkingPets)->Unit(benchmark::kMicrosecond);

// A pet's walk to and fro across the farm: the path, its waypoints and the first leg's move.
static void BM_PetWalkPathAndWaypoints(benchmark::State& state) {
    Farm* f = bench::madeOnce<Farm>(state);
    if (!f)
        return;
    auto* pet = static_cast<AnimalPetSprite*>(f->pets()->getAnimalSpList().front().get());
    const engine::Point ends[2] = {{58, 68}, {78, 52}};
    int leg = 0;
    std::size_t waypoints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pet->stopAllActions();
        pet->setPosition(GameMapUtil::layerLocationFromTilePos(ends[leg]));
        leg = 1 - leg;
        state.ResumeTiming();
        pet->moveToTilePosition(ends[leg], 1);
        waypoints = pet->getWaypoints().size();
    }
    pet->stopAllActions();
    state.counters["waypoints"] = static_cast<double>(waypoints);
}
BENCHMARK(BM_PetWalkPathAndWaypoints)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
