// The player model at farm scale: loading a full player record (500 buildings, 200 animals and every
// list) from its AMF packet, with the heap it takes; and one simulated frame of the per-building model
// queries (times, stages, capacity, stars) over 100, 500 and 2,000 buildings.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "model/Building.h"
#include "model/ConfigPackage.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

namespace {

// Composes a player's record as a tree of AMF nodes and measures two things on it. The loading
// benchmark encodes the tree once, then decodes it and builds a player in each pass. The query
// benchmark builds one player, makes it the host and asks its buildings the same questions over
// and over. Both first call loadTables, which installs the tables and fixes the wall clock at
// kNow, the moment from which the times in the records are counted back.
constexpr double kNow = 1700000000;
constexpr int kRecordBuildings = 500;
constexpr int kRecordAnimals = 200;

using Members = std::vector<std::pair<std::string, mox::MoxASObject*>>;

mox::MoxASObject* integer(long long value) {
    return mox::MoxASObject::objectWithInt(value);
}
mox::MoxASObject* text(const std::string& value) {
    return mox::MoxASObject::objectWithString(value.c_str());
}
// Elements keep their order and get no name; an empty vector gives an array node without children.
mox::MoxASObject* array(const std::vector<mox::MoxASObject*>& elements) {
    mox::MoxASObject* node = mox::MoxASObject::objectArrayWithCapacity(elements.size());
    for (mox::MoxASObject* element : elements)
        node->getChildren()->addObject(element);
    return node;
}
mox::MoxASObject* object(const Members& members) {
    mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(members.size());
    for (const auto& [name, member] : members) {
        // The name is written into the member node itself, so one node cannot stand under two
        // names: the later one would replace the first. That is why the records make a new node
        // for each value.
        member->setMemberName(name);
        node->getChildren()->addObject(member);
    }
    return node;
}

// The animal of each pen of the sample tables (the chicken, cow, sheep and puppy rows).
const std::map<int, int> kPenAnimal = {{10001, 20000}, {10002, 20002}, {10003, 20003}, {10004, 20004}};

// The building kinds of a grown farm, in the proportions a player builds them.
const std::vector<int>& kindMix() {
    // Built on the first call and shared afterwards. The four entries of 10000 among 18 make it
    // the commonest kind.
    static const std::vector<int> mix = {10000, 10000, 10000, 10000, 10008, 10009, 10010, 10011, 10012,
                                         10013, 10001, 10002, 10003, 10004, 10020, 10021, 10037, 10049};
    return mix;
}

// Builds one building from its id and kind. The fields that depend on the kind are chosen so that
// 10000 and 10009 have something in production, while the others carry a product id of 0.
mox::MoxASObject* buildingRecord(int gid, int cid, std::vector<mox::MoxASObject*> animals) {
    Members members = {{"gid", integer(gid)},
                       {"cid", integer(cid)},
                       {"tx", integer(gid % 80)},
                       {"ty", integer(gid / 80)},
                       {"level", integer(1)},
                       {"status", integer(cid == 10000 ? 3 : 2)},
                       {"createTime", integer(static_cast<long long>(kNow) - 86400)},
                       {"productTime", integer(static_cast<long long>(kNow) - gid % 300)},
                       {"productCID", integer(cid == 10000 ? 101 : (cid == 10009 ? 301 : 0))},
                       {"productTotal", integer(3)}};
    if (cid == 10009)
        members.emplace_back("waitProductList", array({integer(301), integer(302)}));
    // The list is left out, not sent empty, for a building without animals.
    if (!animals.empty())
        members.emplace_back("aniList", array(animals));
    return object(members);
}

// A full player record: buildings of every kind, animals in the pens and every list and record.
mox::MoxASObject* fullRecord(int buildings, int animals) {
    std::vector<mox::MoxASObject*> list;
    int gid = 1;
    int animalsLeft = animals;
    for (int i = 0; i < buildings; ++i) {
        // The mix repeats after 18 buildings, so 500 buildings are 27 full rounds and the first 14
        // kinds once more.
        int cid = kindMix()[static_cast<std::size_t>(i) % kindMix().size()];
        std::vector<mox::MoxASObject*> pen;
        // Taken before the animals are numbered, because they name it as their ownerId.
        int owner = gid++;
        if (cid >= 10001 && cid <= 10004) {
            // A pen takes up to three animals while there are some left. With 500 buildings and
            // 200 animals, 66 pens are full, the next gets two and the later ones stay empty.
            for (int a = 0; a < 3 && animalsLeft > 0; ++a, --animalsLeft) {
                pen.push_back(object({{"gid", integer(gid++)},
                                      {"cid", integer(kPenAnimal.at(cid))},
                                      {"ownerId", integer(owner)},
                                      {"status", integer(1)},
                                      {"eatTime", integer(static_cast<long long>(kNow) - 100)}}));
            }
        }
        list.push_back(buildingRecord(owner, cid, std::move(pen)));
    }
    // Holds gid by reference, so the orders carry on the count: after 500 buildings and 200
    // animals the first gets 701. The cids go round from 1 to 5, so a sixth order has cid 1 again.
    auto orders = [&gid](int type, int n) {
        std::vector<mox::MoxASObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(object({{"gid", integer(gid++)},
                                  {"cid", integer(1 + i % 5)},
                                  {"type", integer(type)},
                                  {"needItems", text("101:2;301:1")},
                                  {"npcId", integer(30002)}}));
        return out;
    };
    std::vector<mox::MoxASObject*> slots;
    // Positions start at 1, and the eight slots match the maxCapacity of 8 in orderInfo below.
    for (int i = 1; i <= 8; ++i)
        slots.push_back(object({{"gid", integer(i)},
                                {"position", integer(i)},
                                {"itemId", integer(101)},
                                {"status", integer(1)},
                                {"ownName", text("bench")}}));
    Members friends;
    std::vector<mox::MoxASObject*> friendNames;
    for (int i = 0; i < 50; ++i) {
        std::string name = "friend-" + std::to_string(i);
        // The same name goes into the friend list and serves as the key of the summary, so each
        // listed friend has one.
        friendNames.push_back(text(name));
        friends.emplace_back(name, object({{"name", text(name)}, {"level", integer(10 + i % 20)}}));
    }
    Members stock;
    // The item ids become member names, as text, with 20 of each in stock.
    for (int id : {101, 102, 103, 104, 105, 106, 201, 202, 203})
        stock.emplace_back(std::to_string(id), integer(20));
    return object({
        {"gid", integer(9)},
        {"name", text("bench")},
        {"uuid", text("uuid-bench")},
        {"level", integer(25)},
        {"gold", integer(100000)},
        {"money", integer(500)},
        {"randomKey", integer(1234)},
        {"curOid", integer(gid)},
        {"foods", object(stock)},
        {"goods", object({{"301", integer(10)}, {"401", integer(4)}})},
        {"buildList", array(list)},
        {"recyBuildList", array({buildingRecord(gid + 1, 10037, {})})},
        {"sysOrderList", array(orders(4, 3))},
        {"sysNpcOrderList", array(orders(2, 6))},
        {"exploreList", array({object({{"configId", integer(1011)}, {"status", integer(1)}}),
                               object({{"configId", integer(1012)}})})},
        {"playerOrderList", array(slots)},
        {"friendInfo", object({{"friendList", array(friendNames)}, {"maxFriend", integer(100)}})},
        {"simpleFriendMap", object(friends)},
        {"pRecord", object({{"totalRecord", object({{"1", integer(40)}, {"1:101", integer(30)}})}})},
        {"buildStarExp", object({{"10009", integer(200)}})},
        {"expansionIds", array({integer(1), integer(2)})},
        {"cleanObstacleInfo", array({integer(0)})},
        {"mySteryBox", object({{"openTime1", integer(1)}})},
        {"myTurntable", object({{"items", text("1:100;101:5")}})},
        {"orderInfo", object({{"maxCapacity", integer(8)}})},
        {"PlayerDailyInfo", object({{"visitFriends", array({text("friend-1")})}})},
        {"curActivity", object({{"gid", text("a1")}, {"cid", integer(1)}})},
        {"employInfo",
         object({{"maxEmployNpcNum", integer(3)},
                 {"employNpcList", array({object({{"gid", integer(801)}, {"configId", integer(30101)}})})}})},
    });
}

// The sample tables, so that rows resolve as in the game.
bool loadTables() {
    // Holds the tables until the program ends, as GameConfig is given a plain pointer. A failed
    // load leaves this null, so the next benchmark tries again.
    static engine::RefPtr<engine::Dictionary> tables;
    if (tables)
        return true;
    // A missing file is not reported here: the stream then yields no bytes, and the result of the
    // load decides.
    std::ifstream in(std::string(FARM_BINARY_DIR) + "/content/served/amf/1.amf", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ConfigLoadResult result = ConfigPackage::load(std::move(bytes));
    if (!result.ok())
        return false;
    tables = result.tables;
    GameConfig::setCurrentConfig(tables.get());
    setWallClockSource([] { return kNow; });
    return true;
}

void BM_LoadPlayerRecord(benchmark::State& state) {
    if (!loadTables()) {
        state.SkipWithError("sample package missing (build the content first)");
        return;
    }
    // Encoding happens once and untimed. The drain after it frees the autoreleased source tree, so
    // it does not weigh on the heap figures.
    std::vector<std::uint8_t> packet = ConfigPackage::encode(fullRecord(kRecordBuildings, kRecordAnimals));
    engine::AutoreleasePool::current().drain();
    double heapBytes = 0;
    for (auto _ : state) {
        // Bytes in use on the heap before the pass; the player's size is the growth from here.
        std::size_t before = mallinfo2().uordblks;
        std::string error;
        engine::RefPtr<mox::MoxASObject> root = ConfigPackage::decode(packet, error);
        engine::RefPtr<mox::Player> player = mox::Player::generateByAmf(root.get(), nullptr);
        player->handlerBuldingInfo();
        player->handlerTreeInfo();
        // The decoded tree is dropped and the pool drained before the second reading, so what is
        // left is the player and what it holds. Without this the counter would include the tree.
        root = nullptr;
        engine::AutoreleasePool::current().drain();
        // Overwritten in each pass, so the counter reports the last one and not a mean.
        heapBytes = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(player.get());
        // Releasing the player lies inside the timed loop, so the figure covers building it and
        // taking it down, and the next pass starts from a clean heap.
        player = nullptr;
        engine::AutoreleasePool::current().drain();
    }
    state.counters["packet_bytes"] = static_cast<double>(packet.size());
    state.counters["player_heap_bytes"] = heapBytes;
}
BENCHMARK(BM_LoadPlayerRecord)->Unit(benchmark::kMillisecond);

// One frame of what the building layers ask of their records.
void BM_FrameQueries(benchmark::State& state) {
    if (!loadTables()) {
        state.SkipWithError("sample package missing (build the content first)");
        return;
    }
    auto buildings = static_cast<int>(state.range(0));
    // Two animals for five buildings, the proportion of the loading benchmark: 100, 500 and 2,000
    // buildings get 40, 200 and 800.
    mox::Player* player = mox::Player::generateByAmf(fullRecord(buildings, buildings * 2 / 5), nullptr);
    // The local pointer does not hold the player, so it is handed to GameData before the pool is
    // drained.
    GameData::getInstance()->setHostPlayer(player);
    engine::AutoreleasePool::current().drain();
    for (auto _ : state) {
        // The answers are added up and passed to DoNotOptimize so that the compiler cannot drop
        // the queries; the total itself has no meaning.
        long long sum = 0;
        for (engine::Ref* value : player->buildList->snapshot()) {
            auto* building = static_cast<Building*>(value);
            sum += building->needTimeToBuildFinish();
            sum += building->needTimeToProductFinish();
            sum += building->getFoodStage();
            sum += building->canCollect() ? 1 : 0;
            sum += building->getCapacityLeft();
            sum += building->curStarLevel(false);
            // Both are filled in by the call below, and start from 0 for each building so that no
            // value carries over from the one before.
            int left = 0;
            int kind = 0;
            building->getAnimalFullLessTime(left, kind);
            sum += left;
        }
        sum += player->foodsCount() + player->goodsMax();
        benchmark::DoNotOptimize(sum);
        // Frees the temporary objects of this frame within its own time, so they do not pile up
        // over the run.
        engine::AutoreleasePool::current().drain();
    }
    // Gives Complexity() the size against which it fits the growth of the three runs.
    state.SetComplexityN(buildings);
    // Takes the player out of the game state, so the next size starts without a host.
    GameData::getInstance()->setHostPlayer(nullptr);
}
BENCHMARK(BM_FrameQueries)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
