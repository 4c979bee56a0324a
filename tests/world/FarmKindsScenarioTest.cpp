// The farm kinds on the virtual clock against the loopback game server: the sample new player logs
// in, harvests and sows its fields with the drag overlay, speeds a crop up and logs in again; trees,
// machines and obstacles send their commands; the server's answers reach the game.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "devserver/AccountRules.h"
#include "devserver/FarmKindHandlers.h"
#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "model/Animal.h"
#include "model/AnimalActions.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CheatManager.h"
#include "model/CropFieldActions.h"
#include "model/EmployInfo.h"
#include "model/ExploreManager.h"
#include "model/MyTurntable.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/PlayerManager.h"
#include "model/PlayerRecord.h"
#include "model/TreeActions.h"
#include "net/codec/MoxASObject.h"
#include "runtime/KPXMovieClipInstance.h"
#include "state/ActingPlayer.h"
#include "state/CommandManager.h"
#include "tests/support/LoopbackGame.h"
#include "tests/support/MainThreadPump.h"
#include "tests/world/KindsFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalBuildManager.h"
#include "world/AnimalSprite.h"
#include "world/BlockBuildLayer.h"
#include "world/BuildingManager.h"
#include "world/GridLayer.h"
#include "world/ProductBuildLayer.h"
#include "world/ProductBuildManager.h"
#include "world/ShowCreateTime.h"
#include "world/TreeBuildLayer.h"
#include "world/TreeBuildManager.h"
#include "world/TuDiBuildLayer.h"
#include "world/TuDiManager.h"

namespace {

using kinds_test::KindsFixture;

constexpr int kWheat = 101;
// The sample new player's six ripe fields (object ids 10 to 15), 2 x 2 each.
const std::vector<std::pair<int, int>> kFields = {{63, 56}, {65, 56}, {67, 56}, {63, 58}, {65, 58}, {67, 58}};

class FarmKindsScenarioTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        loopback_ = std::make_unique<testsupport::LoopbackGame>();
        ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/new.amf"));
        devserver::FarmKindRules rules;
        rules.obstacleCount = 9;
        rules.growSeconds[kWheat] = item(kWheat)->productTime;
        devserver::installFarmKindHandlers(loopback_->channel, rules);
        syncServerClock();
        GameData::getInstance()->replaceDataManager(nullptr);
        GameData::getInstance()->initialize();
        ASSERT_TRUE(loopback_->connect());
        queue()->onConfigReadSucc();  // commitTime 3 s
        // The root layer's tick, reduced to the queue's clock and the server's.
        director()->getScheduler()->scheduleUpdate(queue(), 0, false, [this](float) {
            syncServerClock();
            queue()->tickForSubmitCommand();
        });
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [this](engine::Ref* reply) {
                DataManager::onPlayerInfoRead(dynamic_cast<mox::MoxASObject*>(reply));
                ++logIns_;
            },
            CommandManager::getCommandTypeListner(1001), nullptr);
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        director()->getScheduler()->unscheduleUpdate(queue());
        KindsFixture::TearDown();
        loopback_.reset();
        engine::MainThreadQueue::instance().drain();
    }

    DataManager* queue() { return GameData::getInstance()->getDataManager(); }
    // The server's clock is the game's wall clock.
    void syncServerClock() { loopback_->channel.setServerTime(kNow + clock().now()); }
    double serverTime() const { return loopback_->channel.serverTime(); }

    // Logs in as the stored account and shows its farm, loaded to the end.
    mox::Player* logIn() {
        const int before = logIns_;
        queue()->addCommand(1001, "uuid-new-0001,password", 1);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return logIns_ > before; }));
        mox::Player* player = GameData::getInstance()->getPlayer();
        grid_->removeAllBuilding();
        grid_->initBuildList(player->buildList.get());
        while (grid_->getLoadingPhase() != 5)
            frames(1);
        grid_->centerTileMapOnTileCoord(engine::Rect(65, 57, 1, 1), false);
        return player;
    }
    // Frames until the server has answered everything sent.
    void settle() {
        for (int i = 0; i < 300 && (queue()->isAwaitingReply() || !queue()->getQueue().empty()); ++i) {
            frames(1);
            testsupport::pumpUntil([] { return false; }, std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(queue()->isAwaitingReply());
    }
    // The commands of every batch the server received after the log-ins, as texts.
    std::vector<std::vector<std::string>> farmBatches() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& batch : loopback_->channel.batches()) {
            std::vector<std::string> texts;
            for (const auto& command : batch.commands) {
                if (command.type != 1001 && command.type != DataManager::kKeepAliveCommand)
                    texts.push_back(std::to_string(command.type) + "|" + command.args);
            }
            if (!texts.empty())
                out.push_back(texts);
        }
        return out;
    }
    TuDiBuildLayer* fieldAt(std::pair<int, int> tile) {
        return dynamic_cast<TuDiBuildLayer*>(grid_->getEntity(tile.first, tile.second));
    }
    // Every corner tile of the fields, in the order a finger passes them.
    static std::vector<std::pair<int, int>> over(const std::vector<std::pair<int, int>>& fields) {
        return fields;
    }

    // The sequences did play the farm: each command reached the server at least five times.
    void expectEachSentFiveTimes(std::initializer_list<int> types) const {
        std::map<int, int> sent;
        for (const devserver::GameChannel::Command& command : loopback_->channel.commands())
            ++sent[command.type];
        for (int type : types)
            EXPECT_GE(sent[type], 5) << type;
    }

    // The farm as the server keeps it.
    mox::Player* stored() {
        return mox::Player::generateByAmf(loopback_->channel.playerRecordCopy(), mox::Player::create());
    }

    std::unique_ptr<testsupport::LoopbackGame> loopback_;
    int logIns_ = 0;
};

// What the client and the server must agree on, field by field: stocks, counters, the draw's key and
// every building with what it grows (the times stamped by each side are their own clocks').
std::size_t countOf(const engine::Array* list) {
    return list ? list->count() : 0;
}

// The farms compared, building by building (those `compared` takes, every one without it).
void expectSameFarm(const mox::Player& client, const mox::Player& server,
                    bool (*compared)(const Building&) = nullptr) {
    EXPECT_EQ(client.gold, server.gold);
    EXPECT_EQ(client.money, server.money);
    EXPECT_EQ(client.exp, server.exp);
    EXPECT_EQ(client.level, server.level);
    EXPECT_EQ(client.curOid, server.curOid);
    EXPECT_EQ(client.randomKey, server.randomKey);
    for (int item : {101, 102, 103, 104, 105, 106, 201, 301, 302, 303, 401, 402, 901}) {
        EXPECT_EQ(client.getItems(item), server.getItems(item)) << item;
    }
    ASSERT_TRUE(client.buildList && server.buildList);
    ASSERT_EQ(client.buildList->count(), server.buildList->count());
    for (std::size_t i = 0; i < client.buildList->count(); ++i) {
        auto* mine = static_cast<Building*>(client.buildList->objectAtIndex(i));
        if (compared && !compared(*mine))
            continue;
        Building* kept = server.getBuildByOid(mine->gid);
        ASSERT_NE(kept, nullptr) << mine->gid;
        EXPECT_EQ(mine->cid, kept->cid) << mine->gid;
        EXPECT_EQ(mine->productCID, kept->productCID) << mine->gid;
        EXPECT_EQ(mine->productTotal, kept->productTotal) << mine->gid;
        EXPECT_EQ(countOf(mine->waitProductList.get()), countOf(kept->waitProductList.get())) << mine->gid;
        EXPECT_EQ(countOf(mine->productList.get()), countOf(kept->productList.get())) << mine->gid;
        // A crop that has grown is ripe on either side, whether the map has shown it so or not.
        // A machine's status is what the map's tick shows (built, idle, working): not compared.
        const bool machine = mine->getConfig() && mine->getConfig()->type == BuildingConfig::kMachine;
        if (mine->productCID > 0) {
            EXPECT_EQ(CropFieldActions::isRipe(*mine), CropFieldActions::isRipe(*kept)) << mine->gid;
        } else if (!machine) {
            EXPECT_EQ(mine->status, kept->status) << mine->gid;
        }
        ASSERT_EQ(countOf(mine->aniList.get()), countOf(kept->aniList.get())) << mine->gid;
        for (std::size_t a = 0; a < countOf(mine->aniList.get()); ++a) {
            auto* animal = static_cast<Animal*>(mine->aniList->objectAtIndex(a));
            Animal* copy = kept->getAnimalByOid(animal->gid);
            ASSERT_NE(copy, nullptr) << animal->gid;
            EXPECT_EQ(animal->status, copy->status) << animal->gid;
        }
    }
    EXPECT_EQ(client.pRecord ? client.pRecord->getOptTimes("1") : 0,
              server.pRecord ? server.pRecord->getOptTimes("1") : 0);
}

// The farm as the server keeps it, caught up with the map's tick as the server catches it up when a
// command or a log-in reaches it: the trees grown, the machines' goods whose time has come finished,
// the fed animals ripened and the wheel's day renewed (from the farm's own draw, at the given time).
mox::Player* caughtUp(mox::Player* kept, double now) {
    ActingPlayer acting(kept, now);
    if (kept->myTurntable)
        kept->myTurntable->refresh();
    for (std::size_t i = 0; i < countOf(kept->buildList.get()); ++i) {
        auto* building = static_cast<Building*>(kept->buildList->objectAtIndex(i));
        BuildingConfig* config = building->getConfig();
        if (config && config->type == BuildingConfig::kFruitTree) {
            while (TreeActions::grow(*building)) {
            }
        } else if (config && config->type == BuildingConfig::kMachine) {
            building->finishCurProduct();
        }
        for (std::size_t a = 0; a < countOf(building->aniList.get()); ++a)
            AnimalActions::ripen(*static_cast<Animal*>(building->aniList->objectAtIndex(a)));
    }
    return kept;
}

TEST_F(FarmKindsScenarioTest, TheServerKeepsTheFarmByTheGameRulesAndTheNextLogInShowsItAsItWasLeft) {
    devserver::AccountRules rules(loopback_->channel, testsupport::servedFolder() + "amf/1.amf");
    rules.install();
    mox::Player* player = logIn();
    // Six fields harvested, three sown, gems changed to gold and seeds bought: every command taken.
    tap(screenOf(63, 56));
    dragItem(0, over(kFields));
    settle();
    tap(screenOf(63, 56));
    dragItem(0, over({kFields.begin(), kFields.begin() + 3}));
    PlayerManager* actions = PlayerManager::getInstance();
    EXPECT_EQ(actions->moneyToGoldAction(0, 2, {}), PlayerManager::kDone);
    engine::Dictionary* seeds = engine::Dictionary::create();
    seeds->setObject(engine::Integer::create(2), std::to_string(kWheat));
    EXPECT_EQ(actions->buyMaterial(seeds, {}, {}, false), PlayerManager::kDone);
    // Two levels up with the cheat (its level rewards on both sides), and a farmland bought in the
    // session, which the server numbers as the client did.
    for (int level = 0; level < 2; ++level) {
        ASSERT_EQ(CheatManager::getInstance()->cheatLevelUp(), 1);
        settle();
    }
    EXPECT_EQ(player->level, 3);
    constexpr int kFarmland = 10000;
    engine::RefPtr<BuildingLayer> bought(
        BuildingManager::createBuildByConfig(GameConfig::getRow<BuildingConfig>(kFarmland)));
    bought->initWithBuildConfig(GameConfig::getRow<BuildingConfig>(kFarmland));
    bought->setPlacementTile({70, 52});
    ASSERT_EQ(BuildingManager::getInstance()->changeBuildInfo(bought.get(), BuildingManager::kPlace), 1);
    settle();
    EXPECT_EQ(dialogs_->outOfStep, 0) << "every command accepted";
    expectSameFarm(*player, *stored());
    ASSERT_NE(stored()->getBuildByOid(bought->getBuilding()->gid), nullptr);

    // A harvest the server's farm does not allow (the field was just sown): error 5, nothing kept.
    const std::string kept = loopback_->channel.playerRecordBytes();
    queue()->addCommand(30001, "10", 1);
    settle();
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(loopback_->channel.playerRecordBytes(), kept);

    // Logged in again, the farm is the one the client showed.
    engine::RefPtr<mox::Player> before(mox::Player::generateByAmf(player->toAmf(), mox::Player::create()));
    player = logIn();
    expectSameFarm(*before, *player);
}

TEST_F(FarmKindsScenarioTest, FieldsAreHarvestedSownGrownAndSpedUpAndTheNextLogInShowsThem) {
    mox::Player* player = logIn();
    ASSERT_EQ(player->getItems(kWheat), 4);
    for (const auto& tile : kFields)
        ASSERT_EQ(fieldAt(tile)->getStatus(), Building::kRipe);

    // The sickle over the six ripe fields: six harvests, sent in one batch when the queue commits.
    tap(screenOf(63, 56));
    ASSERT_TRUE(home_->getOperateLayer());
    const double dragAt = clock().now();
    const int exp = player->exp;
    dragItem(0, over(kFields));
    EXPECT_EQ(player->getItems(kWheat), 16);
    EXPECT_EQ(player->exp, exp + 6);
    EXPECT_EQ(queue()->getQueue().size(), 6u) << "batched";
    std::vector<std::string> flights = home_->gains();
    ASSERT_EQ(flights.size(), 12u);
    for (std::size_t i = 0; i < flights.size(); i += 2) {
        EXPECT_EQ(flights[i], "3:1@0.0") << "experience first";
        EXPECT_EQ(flights[i + 1], "101:2@0.1") << "the crop 0.1 s later";
    }
    while (!queue()->isAwaitingReply() && clock().now() - dragAt < 5)
        frames(1);
    EXPECT_NEAR(clock().now() - dragAt, 3, 0.1) << "sent at the queue's commit time";
    settle();
    ASSERT_EQ(farmBatches().size(), 1u);
    EXPECT_EQ(farmBatches()[0], (std::vector<std::string>{"30001|10", "30001|11", "30001|12", "30001|13",
                                                          "30001|14", "30001|15"}));

    // Wheat over five empty fields with three in stock: three sown, the last two untouched.
    player->useItems(kWheat, 13, false);
    tap(screenOf(63, 56));
    ASSERT_TRUE(home_->getOperateLayer());
    dragItem(0, over({kFields.begin(), kFields.begin() + 5}));
    EXPECT_EQ(player->getItems(kWheat), 0);
    EXPECT_TRUE(windows_->calls.empty());
    // A new drag with none left opens the purchase window and sends nothing.
    tap(screenOf(65, 58));
    dragItem(0, over({kFields[3], kFields[4]}));
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMaterial"}));
    settle();
    ASSERT_EQ(farmBatches().size(), 2u);
    EXPECT_EQ(farmBatches()[1], (std::vector<std::string>{"30000|10,101", "30000|11,101", "30000|12,101"}));

    // The crop grows through its stages: "wait1", "wait2" after 40 s, "wait3" after 80 s, ripe.
    TuDiBuildLayer* first = fieldAt(kFields[0]);
    auto stageAfter = [&](double elapsed) {
        clock().advance(first->getBuilding()->productTime + elapsed - GameData::getInstance()->secondNow());
        frames(2);
        return std::string(first->getCropClip() ? first->getCropClip()->getName() : "");
    };
    EXPECT_EQ(stageAfter(10), "wait1");
    EXPECT_EQ(stageAfter(41), "wait2");
    EXPECT_EQ(stageAfter(81), "wait3");
    EXPECT_EQ(stageAfter(121), "wait4");
    EXPECT_EQ(first->getStatus(), Building::kRipe);

    // The bubble of a growing field speeds it up for the rounded-up price.
    TuDiBuildLayer* growing = fieldAt(kFields[1]);
    growing->getBuilding()->productTime = static_cast<int>(GameData::getInstance()->secondNow()) - 30;
    growing->changeBuildStatus(Building::kProducing);  // as if sown 30 s ago
    growing->onClick({});
    ShowCreateTime* bubble = home_->getCreateTimeView();
    ASSERT_TRUE(bubble);
    const int money = player->money;
    bubble->menuCallback(bubble->getSpeedUpButton());
    EXPECT_EQ(player->money, money - 2) << "90 s left at 60 s a unit";
    settle();
    EXPECT_EQ(farmBatches().back(), (std::vector<std::string>{"30002|11"}));

    // A new log-in shows the fields as they were left.
    player = logIn();
    // The three sown: grown by now (the one sped up was reported finished).
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fieldAt(kFields[i])->getStatus(), Building::kRipe) << i;
        EXPECT_EQ(fieldAt(kFields[i])->getBuilding()->productCID, kWheat) << i;
    }
    for (std::size_t i = 3; i < kFields.size(); ++i) {
        EXPECT_EQ(fieldAt(kFields[i])->getStatus(), Building::kIdle) << i;
        EXPECT_EQ(fieldAt(kFields[i])->getBuilding()->productCID, 0) << i;
    }
    frames(2);
    EXPECT_EQ(fieldAt(kFields[1])->getCropClip()->getName(), "wait4");
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

TEST_F(FarmKindsScenarioTest, WithRoomForFourHarvestsTheFifthOpensTheStorageWindow) {
    mox::Player* player = logIn();
    player->addItems(kWheat, 38, false);  // 42 of 50: room for four harvests of two
    tap(screenOf(63, 56));
    dragItem(0, over(kFields));
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"capacity1"}));
    EXPECT_FALSE(home_->getOperateLayer()) << "the answer 3 closed the overlay";
    EXPECT_EQ(fieldAt(kFields[4])->getStatus(), Building::kRipe);
    EXPECT_EQ(fieldAt(kFields[5])->getStatus(), Building::kRipe);
    settle();
    EXPECT_EQ(farmBatches(),
              (std::vector<std::vector<std::string>>{{"30001|10", "30001|11", "30001|12", "30001|13"}}));
}

TEST_F(FarmKindsScenarioTest, TreesMachinesAndObstaclesReachTheServer) {
    ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/rich.amf"));
    mox::Player* player = logIn();
    // Asking for help for the withered cherry tree goes out at once, without the batch's wait.
    auto* cherry = dynamic_cast<TreeBuildLayer*>(grid_->getEntity(69, 62));
    ASSERT_TRUE(cherry);
    EXPECT_EQ(cherry->optByItemConfig(item(ItemConfig::kAskForHelp), 0), BuildingManager::kOperated);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !farmBatches().empty(); }));
    EXPECT_EQ(farmBatches()[0], (std::vector<std::string>{"50003|124"}));
    settle();
    // Bread queued at the idle bakery; the pond (obstacle 8) cleared with an axe.
    auto* bakery = dynamic_cast<ProductBuildLayer*>(grid_->getEntity(73, 56));
    ASSERT_TRUE(bakery);
    EXPECT_EQ(bakery->optByItemConfig(item(401), 0), BuildingManager::kOperated);
    auto* pond = dynamic_cast<BlockBuildLayer*>(grid_->getEntity(60, 66));
    ASSERT_TRUE(pond);
    EXPECT_EQ(pond->optByItemConfig(item(701), 0), BuildingManager::kStopDrag);
    settle();
    EXPECT_EQ(farmBatches().back(), (std::vector<std::string>{"40000|129,401", "10006|8"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);

    // A tree the server's record does not hold: error 5, and the game takes its state for out of step.
    Building* stranger = building(10020, 900, 75, 60, player);
    stranger->status = Building::kWithered;
    stranger->productCID = 501;
    place<TreeBuildLayer>(stranger)->optByItemConfig(item(ItemConfig::kAskForHelp), 0);
    settle();
    EXPECT_EQ(farmBatches().back(), (std::vector<std::string>{"50003|900"}));
    EXPECT_EQ(dialogs_->outOfStep, 1);

    // A visitor's help names the visited farm, as it came.
    mox::Player* friendFarm = mox::Player::create();
    friendFarm->uuid = "uuid-friend-7";
    GameData::getInstance()->setVisitedPlayer(friendFarm);
    Building* waiting = building(10021, 31, 63, 62, friendFarm);
    waiting->status = Building::kWaitingForHelp;
    grid_->removeAllBuilding();
    place<TreeBuildLayer>(waiting)->onClick({});
    ASSERT_TRUE(testsupport::pumpUntil([&] { return farmBatches().back().front().rfind("50004", 0) == 0; }));
    EXPECT_EQ(farmBatches().back(), (std::vector<std::string>{"50004|31,uuid-friend-7"}));
    settle();
    GameData::getInstance()->setVisitedPlayer(nullptr);
    EXPECT_EQ(dialogs_->outOfStep, 1) << "another farm's tree cannot be checked";
}

TEST_F(FarmKindsScenarioTest, RandomActionsKeepClientAndServerEqualAfterEveryBatch) {
    constexpr int kScythe = 901;
    devserver::AccountRules rules(loopback_->channel, testsupport::servedFolder() + "amf/1.amf");
    rules.install();
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/new.amf"));
        GameData::getInstance()->setHostPlayer(nullptr);  // a new game: nothing of the last seed's farm
        mox::Player* player = logIn();
        std::mt19937 draw(seed);
        auto pick = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
        PlayerManager* actions = PlayerManager::getInstance();
        for (int batch = 0; batch < 12; ++batch) {
            for (int step = 0; step < 8; ++step) {
                TuDiBuildLayer* field = fieldAt(kFields[static_cast<std::size_t>(pick(6))]);
                switch (pick(5)) {
                    case 0:
                        TuDiManager::getInstance()->optByItemConfig(field, item(kScythe), 0);
                        break;
                    case 1:
                        TuDiManager::getInstance()->optByItemConfig(field, item(kWheat), 0);
                        break;
                    case 2:
                        TuDiManager::getInstance()->speedUpProduct(field, 0);
                        break;
                    case 3:
                        actions->moneyToGoldAction(0, 1 + pick(3), {});
                        break;
                    case 4: {
                        engine::Dictionary* seeds = engine::Dictionary::create();
                        seeds->setObject(engine::Integer::create(1 + pick(3)), std::to_string(kWheat));
                        actions->buyMaterial(seeds, {}, {}, false);
                        break;
                    }
                    default:
                        break;
                }
            }
            settle();
            // Now and then past a crop's growing time, between batches: the server stamps a command
            // with the time it arrives, a few seconds after the player acted.
            if (pick(2) == 0) {
                clock().advance(200);
                frames(2);
            }
            ASSERT_EQ(dialogs_->outOfStep, 0) << "batch " << batch << ": a command was refused";
            expectSameFarm(*player, *stored());
            if (HasFatalFailure())
                return;
        }
    }
    // The sequences did play the farm: fields harvested, sown and sped up, gems changed and spent.
    expectEachSentFiveTimes({30000, 30001, 30002, 2005, 60000});
}

TEST_F(FarmKindsScenarioTest, RandomMachineActionsKeepClientAndServerEqualAfterEveryBatch) {
    // The rich farm's feed mill (128) and bakery (129), each good they make, and its materials.
    constexpr std::pair<int, int> kMachines[] = {{70, 56}, {73, 56}};
    constexpr int kGoods[2][3] = {{301, 302, 303}, {401, 402, 401}};
    devserver::AccountRules rules(loopback_->channel, testsupport::servedFolder() + "amf/1.amf");
    rules.install();
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/rich.amf"));
        GameData::getInstance()->setHostPlayer(nullptr);
        mox::Player* player = logIn();
        std::mt19937 draw(seed);
        auto pick = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
        for (int batch = 0; batch < 10; ++batch) {
            for (int step = 0; step < 8; ++step) {
                const int which = pick(2);
                auto* machine = dynamic_cast<ProductBuildLayer*>(
                    grid_->getEntity(kMachines[which].first, kMachines[which].second));
                ASSERT_TRUE(machine);
                switch (pick(4)) {
                    case 0:
                        ProductBuildManager::getInstance()->optByItemConfig(machine,
                                                                            item(kGoods[which][pick(3)]), 0);
                        break;
                    case 1:
                        ProductBuildManager::getInstance()->collectProduct(machine);
                        break;
                    case 2:
                        ProductBuildManager::getInstance()->speedUpProduct(machine, 0);
                        break;
                    default: {
                        engine::Dictionary* materials = engine::Dictionary::create();
                        for (int id : {101, 102, 104, 201})
                            materials->setObject(engine::Integer::create(1 + pick(3)), std::to_string(id));
                        PlayerManager::getInstance()->buyMaterial(materials, {}, {}, false);
                        break;
                    }
                }
            }
            settle();
            if (pick(2) == 0) {
                clock().advance(400);
                frames(2);
            }
            ASSERT_EQ(dialogs_->outOfStep, 0) << "batch " << batch << ": a command was refused";
            // The machines; the rest of the farm changes with the map's ticks alone here.
            expectSameFarm(*player, *caughtUp(stored(), serverTime()), [](const Building& building) {
                return building.getConfig() && building.getConfig()->type == BuildingConfig::kMachine;
            });
            if (HasFatalFailure())
                return;
        }
    }
    expectEachSentFiveTimes({40000, 40001, 40002});
}

// The tavern and the dock's exploration against the account engine, on the rich sample farm: every
// action's command is applied to the stored farm, which agrees with the client after each batch
// (the rolls drawn from the same key), and the next log-in shows what the player did.
void expectSameAdventurers(const mox::Player& client, const mox::Player& server) {
    EXPECT_EQ(client.gold, server.gold);
    EXPECT_EQ(client.money, server.money);
    EXPECT_EQ(client.randomKey, server.randomKey);
    EXPECT_EQ(client.curOid, server.curOid);
    EXPECT_EQ(client.getItems(ExploreManager::kCloverItem), server.getItems(ExploreManager::kCloverItem));
    const EmployInfo& mine = *client.employInfo;
    const EmployInfo& kept = *server.employInfo;
    EXPECT_EQ(mine.maxEmployNpcNum, kept.maxEmployNpcNum);
    EXPECT_EQ(mine.employNpcIndexInfo, kept.employNpcIndexInfo);
    ASSERT_EQ(countOf(mine.canEmployNpcList.get()), countOf(kept.canEmployNpcList.get()));
    for (std::size_t i = 0; i < countOf(mine.canEmployNpcList.get()); ++i) {
        EXPECT_EQ(static_cast<engine::Integer*>(mine.canEmployNpcList->objectAtIndex(i))->getValue(),
                  static_cast<engine::Integer*>(kept.canEmployNpcList->objectAtIndex(i))->getValue());
    }
    ASSERT_EQ(countOf(mine.employNpcList.get()), countOf(kept.employNpcList.get()));
    for (engine::Ref* hired : mine.employNpcList->snapshot()) {
        auto* npc = static_cast<PlayerExploreNPC*>(hired);
        PlayerExploreNPC* copy = server.myPlayerExploreNPC(npc->gid);
        ASSERT_NE(copy, nullptr) << npc->gid;
        EXPECT_EQ(npc->isMainHelper, copy->isMainHelper) << npc->gid;
        EXPECT_EQ(npc->exporeId, copy->exporeId) << npc->gid;
        EXPECT_EQ(npc->exporeItems, copy->exporeItems) << npc->gid;
        EXPECT_EQ(npc->exporeResult, copy->exporeResult) << npc->gid;
        EXPECT_EQ(npc->exploreNum, copy->exploreNum) << npc->gid;
    }
    PlayerExplore* dock = client.myPlayerExploreByCid(1012);
    PlayerExplore* keptDock = server.myPlayerExploreByCid(1012);
    ASSERT_TRUE(dock && keptDock);
    EXPECT_EQ(dock->status, keptDock->status);
    EXPECT_EQ(dock->exploreLevel, keptDock->exploreLevel);
    EXPECT_EQ(dock->exploreNum, keptDock->exploreNum);
    EXPECT_EQ(dock->useExtItem, keptDock->useExtItem);
    EXPECT_EQ(dock->helpers, keptDock->helpers);
    EXPECT_EQ(dock->helperItems, keptDock->helperItems);
}

TEST_F(FarmKindsScenarioTest, TheTavernAndAnExplorationKeepClientAndServerEqual) {
    constexpr int kDock = 113;
    devserver::AccountRules rules(loopback_->channel, testsupport::servedFolder() + "amf/1.amf");
    rules.install();
    ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/rich.amf"));
    GameData::getInstance()->setHostPlayer(nullptr);
    mox::Player* player = logIn();
    ExploreManager* explore = ExploreManager::getInstance();
    EXPECT_EQ(explore->employNpcAction(1), ExploreManager::kDone);
    EXPECT_EQ(explore->addEmployNPCNumAction(), ExploreManager::kDone);
    EXPECT_EQ(explore->setExplorNPCHelperAction(802), ExploreManager::kDone);
    EXPECT_EQ(explore->refreshNpcListAction(true), ExploreManager::kDone);
    settle();
    ASSERT_EQ(dialogs_->outOfStep, 0) << "a tavern command was refused";
    expectSameAdventurers(*player, *stored());

    // 802 rested, friend-a's helper, a bought clover, then the start and, past its time, the end.
    clock().advance(300);
    frames(1);
    Building* dock = player->getBuildByOid(kDock);
    EXPECT_EQ(explore->addNpcToExploreAction(802, dock, 1, {}), ExploreManager::kDone);
    EXPECT_EQ(explore->addFrinedNPCToExploreAction(dock, "friend-a"), ExploreManager::kDone);
    engine::Dictionary* clover = engine::Dictionary::create();
    clover->setObject(engine::Integer::create(1), std::to_string(ExploreManager::kCloverItem));
    EXPECT_EQ(PlayerManager::getInstance()->buyMaterial(clover, {}, {}, false), PlayerManager::kDone);
    EXPECT_EQ(explore->userItemForExploreAction(dock), ExploreManager::kDone);
    EXPECT_EQ(explore->startExploreAction(dock), ExploreManager::kDone);
    settle();
    ASSERT_EQ(dialogs_->outOfStep, 0) << "a party command was refused";
    expectSameAdventurers(*player, *stored());
    clock().advance(7200 + 10);
    frames(2);
    EXPECT_EQ(explore->endExploreAction(dock, {}), ExploreManager::kDone);
    settle();
    ASSERT_EQ(dialogs_->outOfStep, 0) << "the ending was refused";
    expectSameAdventurers(*player, *stored());
    EXPECT_EQ(stored()->myPlayerExploreByCid(1012)->exploreNum, 1);

    // The tavern's and the exploration's commands, and the clover's purchase (the cart's orders run
    // out on their own meanwhile).
    std::vector<std::string> sent;
    for (const auto& batch : farmBatches()) {
        for (const std::string& text : batch) {
            if (text.rfind("70", 0) == 0 || text.rfind("60000|", 0) == 0)
                sent.push_back(text);
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"70002|1", "70004|", "70006|802", "70003|1", "70102|802,113,1",
                                              "70103|113,friend-a", "60000|9:1,", "70109|113", "70104|113",
                                              "70105|113"}));
    engine::RefPtr<mox::Player> before(mox::Player::generateByAmf(player->toAmf(), mox::Player::create()));
    player = logIn();
    expectSameAdventurers(*before, *player);
    ExploreManager::Destory();
}

constexpr int kFruitBasket = 903, kShovel = 703, kAxe = 701, kAppleTree = 10020;

// The animal houses and fruit trees of a farm as the map shows them, found by their kind.
std::vector<BuildingLayer*> layersOfType(mox::GridLayer& grid, const mox::Player& player, int type) {
    std::vector<BuildingLayer*> out;
    for (engine::Ref* value : player.buildList->snapshot()) {
        auto* building = static_cast<Building*>(value);
        if (building->getConfig() && building->getConfig()->type == type) {
            if (auto* layer = dynamic_cast<BuildingLayer*>(grid.getEntity(building->tx, building->ty)))
                out.push_back(layer);
        }
    }
    return out;
}

TEST_F(FarmKindsScenarioTest, RandomTreeAndAnimalActionsKeepClientAndServerEqualAfterEveryBatch) {
    devserver::AccountRules rules(loopback_->channel, testsupport::servedFolder() + "amf/1.amf");
    rules.install();
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/rich.amf"));
        GameData::getInstance()->setHostPlayer(nullptr);
        mox::Player* player = logIn();
        std::vector<BuildingLayer*> trees = layersOfType(*grid_, *player, BuildingConfig::kFruitTree);
        std::vector<BuildingLayer*> houses = layersOfType(*grid_, *player, BuildingConfig::kAnimalBuilding);
        ASSERT_GE(trees.size(), 3u);
        ASSERT_GE(houses.size(), 2u);
        std::mt19937 draw(seed);
        auto pick = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
        for (int batch = 0; batch < 12; ++batch) {
            for (int step = 0; step < 8; ++step) {
                auto* tree =
                    static_cast<TreeBuildLayer*>(trees[static_cast<std::size_t>(pick(int(trees.size())))]);
                // An animal is offered what its state allows: food when hungry (a pet eats from its
                // bowl, not from the hand), the tool when ready, the speed-up while it eats.
                const int action = pick(6);
                const int wanted = action == 2   ? Animal::kHungry
                                   : action == 3 ? Animal::kReady
                                                 : Animal::kEating;
                std::vector<std::pair<AnimalBuildLayer*, AnimalSprite*>> animals;
                for (BuildingLayer* layer : houses) {
                    auto* house = static_cast<AnimalBuildLayer*>(layer);
                    for (const engine::RefPtr<AnimalSprite>& sprite : house->getAnimalSpList()) {
                        if (sprite->getAnimal()->status == wanted &&
                            (action != 2 || house->getAnimalType() == AnimalBuildLayer::kPoultry))
                            animals.emplace_back(house, sprite.get());
                    }
                }
                auto [house, animal] = animals.empty()
                                           ? std::pair<AnimalBuildLayer*, AnimalSprite*>{}
                                           : animals[static_cast<std::size_t>(pick(int(animals.size())))];
                switch (action) {
                    case 0:  // the basket goes to a ripe tree when one is
                        for (BuildingLayer* ripe : trees) {
                            if (ripe->getBuilding()->status == Building::kRipe)
                                tree = static_cast<TreeBuildLayer*>(ripe);
                        }
                        TreeBuildManager::getInstance()->optByItemConfig(tree, item(kFruitBasket), 0);
                        break;
                    case 1:
                        TreeBuildManager::getInstance()->speedUpProduct(tree, 0);
                        break;
                    case 2:
                        if (animal)
                            AnimalBuildManager::getInstance()->feedAnimal(house, animal, 0);
                        break;
                    case 3:
                        if (animal)
                            AnimalBuildManager::getInstance()->collectAnimal(house, animal);
                        break;
                    case 4:
                        if (animal)
                            AnimalBuildManager::getInstance()->speedUpProduct(house, animal);
                        break;
                    default: {
                        engine::Dictionary* materials = engine::Dictionary::create();
                        for (int id : {201, 202, 203, kFruitBasket})
                            materials->setObject(engine::Integer::create(1 + pick(3)), std::to_string(id));
                        PlayerManager::getInstance()->buyMaterial(materials, {}, {}, false);
                        break;
                    }
                }
            }
            settle();
            if (pick(2) == 0) {
                clock().advance(600 + pick(4000));
                frames(2);
            }
            ASSERT_EQ(dialogs_->outOfStep, 0) << "batch " << batch << ": a command was refused";
            expectSameFarm(*player, *caughtUp(stored(), serverTime()));
            if (HasFatalFailure())
                return;
        }
    }
    expectEachSentFiveTimes({20001, 20002, 20003, 50000, 50001});
}

TEST_F(FarmKindsScenarioTest, ATreeBoughtGrownSpedUpHarvestedAndATreeRemovedComeBackAtTheNextLogIn) {
    devserver::AccountRules rules(loopback_->channel, testsupport::servedFolder() + "amf/1.amf");
    rules.install();
    ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/rich.amf"));
    mox::Player* player = logIn();

    // An apple tree bought in the session, on free open land: it starts its first round at once.
    engine::RefPtr<BuildingLayer> bought(
        BuildingManager::createBuildByConfig(GameConfig::getRow<BuildingConfig>(kAppleTree)));
    bought->initWithBuildConfig(GameConfig::getRow<BuildingConfig>(kAppleTree));
    bought->setPlacementTile({72, 53});
    ASSERT_EQ(BuildingManager::getInstance()->changeBuildInfo(bought.get(), BuildingManager::kPlace), 1);
    grid_->addBuildWithoutCheck(bought.get());  // as the add mode's drop puts it on the map
    frames(3);
    Building* tree = bought->getBuilding();
    ASSERT_EQ(tree->status, Building::kProducing);
    auto* layer = static_cast<TreeBuildLayer*>(bought.get());
    // Sped up, ripe at the next tick, harvested with the basket.
    ASSERT_EQ(TreeBuildManager::getInstance()->speedUpProduct(layer, 0), BuildingManager::kOperated);
    frames(2);
    ASSERT_EQ(tree->status, Building::kRipe);
    EXPECT_EQ(TreeBuildManager::getInstance()->optByItemConfig(layer, item(kFruitBasket), 0),
              BuildingManager::kOperated);
    // The withered cherry tree (124) asks for help; the apple tree withered for good (127) goes with a
    // shovel bought; the pond (obstacle 8) is cleared with an axe.
    auto* cherry = dynamic_cast<TreeBuildLayer*>(grid_->getEntity(69, 62));
    ASSERT_TRUE(cherry);
    EXPECT_EQ(cherry->optByItemConfig(item(ItemConfig::kAskForHelp), 0), BuildingManager::kOperated);
    engine::Dictionary* shovel = engine::Dictionary::create();
    shovel->setObject(engine::Integer::create(1), std::to_string(kShovel));
    ASSERT_EQ(PlayerManager::getInstance()->buyMaterial(shovel, {}, {}, false), PlayerManager::kDone);
    auto* spent = dynamic_cast<TreeBuildLayer*>(grid_->getEntity(65, 65));
    ASSERT_TRUE(spent);
    EXPECT_EQ(spent->optByItemConfig(item(kShovel), 0), BuildingManager::kStopDrag);
    EXPECT_EQ(player->getBuildByOid(127), nullptr);
    auto* pond = dynamic_cast<BlockBuildLayer*>(grid_->getEntity(60, 66));
    ASSERT_TRUE(pond);
    EXPECT_EQ(pond->optByItemConfig(item(kAxe), 0), BuildingManager::kStopDrag);
    settle();
    seconds(1);
    EXPECT_EQ(dialogs_->outOfStep, 0) << "every command accepted";
    expectSameFarm(*player, *caughtUp(stored(), serverTime()));
    mox::Player* kept = stored();
    ASSERT_NE(kept->getBuildByOid(tree->gid), nullptr);
    EXPECT_EQ(kept->getBuildByOid(tree->gid)->collectNum, 1);
    EXPECT_EQ(kept->getBuildByOid(124)->status, Building::kWaitingForHelp);
    EXPECT_TRUE(kept->isIndexClean(8));

    // Logged in again: the farm the client showed, the tree bought among it, the removed one gone.
    engine::RefPtr<mox::Player> before(mox::Player::generateByAmf(player->toAmf(), mox::Player::create()));
    player = logIn();
    expectSameFarm(*before, *player);
    EXPECT_TRUE(dynamic_cast<TreeBuildLayer*>(grid_->getEntity(72, 53)));
    EXPECT_EQ(player->getBuildByOid(124)->status, Building::kWaitingForHelp);
    EXPECT_EQ(grid_->getEntity(65, 65), nullptr);
}

}  // namespace
