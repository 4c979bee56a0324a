#include "devserver/AccountRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/ObstacleActions.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "model/TreeActions.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "tests/devserver/RulesFixture.h"
#include "tests/support/SampleContent.h"

namespace devserver {
namespace {

using mox::MoxASObject;

// The rich sample farm's clock: its cart left at ...970 and is back, its box 2 may be opened.
constexpr double kNow = 1700000000;

using Case = RuleCase;

class AccountRulesTest : public RulesFixture {
protected:
    AccountRulesTest() : RulesFixture(kNow) {}
};

int item(const mox::Player& player, int id) {
    return player.getItems(id);
}

TEST_F(AccountRulesTest, EachRuleAppliesTheGameRuleOrRefusesChangingNothing) {
    using P = const mox::Player&;
    const Case cases[] = {
        {2005, "0,10", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.money, b.money - 10);
             EXPECT_EQ(a.gold, b.gold + 10 * GameData::getSystemConfig()->moneyToGold);
         }},
        {2005, "0,100000", false, {}},  // short of premium money
        {2005, "0", false, {}},
        {2005, "0,x", false, {}},
        {60000, "101:2,", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(item(a, 101), item(b, 101) + 2);
             EXPECT_EQ(a.money, b.money - 2 * GameConfig::getRow<ItemConfig>(101)->buyMoney);
         }},
        {60000, "999999:1,", false, {}},  // no such item
        {60000, "101:0,", false, {}},
        {60000, "101,", false, {}},
        {60000, "101:1,101:1,", false, {}},
        {60002, "152,0", true, {}},
        {60002, "999,0", false, {}},  // no such order
        {60002, "152,2", false, {}},
        {60004, "", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.gold, b.gold + 120);
             EXPECT_EQ(a.carInfo, "");
         }},
        {60004, "1", false, {}},
        {60023, "154", true, {}},
        {60023, "153153", false, {}},
        {60007, "3,0", false, {}},  // no such box
        {60009, "0", false, {}},
        {60010, "", true,
         [](P, P, MoxASObject* reply) { ASSERT_NE(reply->valueForKey("PlayerDailyInfo"), nullptr); }},
        {60011, "", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.thanksCard, 0);
             EXPECT_EQ(item(a, 8), item(b, 8) + b.thanksCard);  // the gift cards, item 8
         }},
        {60013, "999", false, {}},
        {60014, "Acres", true,
         [](P b, P a, MoxASObject* reply) {
             EXPECT_EQ(a.showName, "Acres");
             EXPECT_EQ(a.getPlayerOptTimes(19, 0), b.getPlayerOptTimes(19, 0) + 1);
             EXPECT_EQ(reply->valueForKey("succ")->getIntValue(), 1);
         }},
        {60014, "A|3000", true,
         [](P b, P a, MoxASObject* reply) {
             EXPECT_EQ(a.showName, b.showName);
             EXPECT_EQ(reply->valueForKey("succ")->getIntValue(), 0);
         }},
        {60014, "SystemNPC", true,  // the reserved account name is refused
         [](P b, P a, MoxASObject* reply) {
             EXPECT_EQ(a.showName, b.showName);
             EXPECT_EQ(a.getPlayerOptTimes(19, 0), b.getPlayerOptTimes(19, 0));
             EXPECT_EQ(reply->valueForKey("succ")->getIntValue(), 0);
         }},
        {60015, "3", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_TRUE(a.isImageBuy(3));
             EXPECT_EQ(a.money, b.money - GameData::getSystemConfig()->buyHeadMoney);
         }},
        {60015, "1", false, {}},  // bought already
        {60016, "1", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.imageId, 1); }},
        {60016, "5", false, {}},  // not bought
        {60017, "3", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.notifyOption, 3); }},
        {60018, "", true,
         [](P, P, MoxASObject* reply) { EXPECT_NE(reply->valueForKey("lastActivity"), nullptr); }},
        {2007, "255", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.tutoStage, 255); }},  // read back at log-in
        {2008, "4,1", true, {}},
        {2008, "4", false, {}},
        {3000, "", true, [](P b, P a, MoxASObject*) { EXPECT_EQ(a.level, b.level + 1); }},
        {3001, "50", true, [](P b, P a, MoxASObject*) { EXPECT_EQ(a.money, b.money + 50); }},
        {3001, "a", false, {}},
        // The fields: 118 empty, 119 growing wheat, 120 ripe corn.
        {30001, "120", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(item(a, 103), item(b, 103) + 2);
             EXPECT_EQ(a.getBuildByOid(120)->productCID, 0);
         }},
        {30001, "118", false, {}},
        {30001, "101", false, {}},  // the castle grows nothing
        {30001, "999", false, {}},
        {30000, "118,101", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(118)->productCID, 101);
             EXPECT_EQ(a.getBuildByOid(118)->productTime, static_cast<int>(kNow));
             EXPECT_LT(item(a, 101), item(b, 101));  // its seed paid
         }},
        {30000, "119,101", false, {}},  // growing
        {30000, "118,901", false, {}},  // the scythe is no seed
        {30000, "118,99999", false, {}},
        {30002, "119", true,
         [](P, P a, MoxASObject*) { EXPECT_EQ(a.getBuildByOid(119)->needTimeToProductFinish(), 0); }},
        {30002, "118", false, {}},
        // Buildings: a farmland bought is numbered after the farm's last object id and paid.
        {10000, "10000,60,44,1", true,
         [](P b, P a, MoxASObject*) {
             const Building* field = a.getBuildByOid(b.curOid + 1);
             ASSERT_NE(field, nullptr);
             EXPECT_EQ(field->cid, 10000);
             EXPECT_EQ(field->tx, 60);
             EXPECT_EQ(field->flip, 1);
             EXPECT_EQ(field->status, Building::kIdle);  // built at once
             EXPECT_EQ(a.curOid, b.curOid + 1);
             EXPECT_LT(a.gold, b.gold);
         }},
        {10000, "10000,60,44,2", false, {}},
        // Tiles that are not free: a field stands there, a road, locked land (area 3), outside the world.
        {10000, "10000,64,56,0", false, {}},
        {10000, "10000,60,58,0", false, {}},
        {10000, "10000,70,40,1", false, {}},
        {10000, "10000,30,44,0", false, {}},
        {10000, "99999,70,40,0", false, {}},
        {10000, "10039,70,40,0", false, {}},  // one of the kind waits in storage: 10011 places it
        {10011, "150,66,60,0", true,
         [](P, P a, MoxASObject*) {
             ASSERT_NE(a.getBuildByOid(150), nullptr);
             EXPECT_EQ(a.getBuildByOid(150)->tx, 66);
         }},
        {10011, "118,66,60,0", false, {}},  // on the map, not in storage
        {10011, "150,65,56,0", false, {}},  // a field stands there
        {10001, "118,64,58,0", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.getBuildByOid(118)->ty, 58); }},
        // A step onto its own tiles is free; onto its neighbour's, not.
        {10001, "118,63,57,0", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.getBuildByOid(118)->ty, 57); }},
        {10001, "118,64,56,0", false, {}},
        {10001, "118,30,44,0", false, {}},
        {10001, "999,30,31,0", false, {}},
        {10002, "146,30,31,0", true, [](P, P a, MoxASObject*) { EXPECT_EQ(a.getBuildByOid(146), nullptr); }},
        {10002, "118,30,31,0", false, {}},  // a field may not be stored
        // Upkeep: 102 the granary at level 3, 115 under construction, 116 built and waiting to be
        // opened, 117 broken, 128 a machine with one place bought; areas 1 and 2 are open.
        {10003, "102", false, {}},  // short of the next level's materials (AnUpkeepPaidWith...)
        {10003, "101", false, {}},  // the castle is no storage
        {10004, "128", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_GT(a.getBuildStarExp(10009), b.getBuildStarExp(10009));
             EXPECT_LT(a.money, b.money);
         }},
        {10004, "999", false, {}},
        {10005, "115", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(115)->status, Building::kBuilt);
             EXPECT_LT(a.money, b.money);
         }},
        {10007, "116", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(116)->status, Building::kIdle);
             EXPECT_NE(a.exp, b.exp);
         }},
        {10007, "115", false, {}},  // still being built
        {10007, "118", false, {}},  // opened long ago
        {10008, "128", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(128)->extCapacity, 2);
             EXPECT_LT(a.money, b.money);
         }},
        {10008, "118", false, {}},  // a field sells no capacity
        {10009, "117", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(117)->status, Building::kUnderConstruction);
             EXPECT_EQ(a.getBuildByOid(117)->createTime, static_cast<int>(kNow));
             EXPECT_LT(a.gold, b.gold);
         }},
        {10009, "118", false, {}},  // not broken
        {10010, "3", false, {}},    // short of its materials
        // Animals: the chickens of house 130 hungry (131), fed (132) and ready (133); the pet house
        // 142 with food in its first bowl.
        {20001, "131,130,0", true,
         [](P, P a, MoxASObject*) { EXPECT_EQ(a.getBuildByOid(130)->getAnimalByOid(131)->status, Animal::kEating); }},
        {20001, "131,134,0", false, {}},  // not of that house
        {20001, "999,130,0", false, {}},
        {20001, "143,142,0", true, [](P, P a, MoxASObject*) { EXPECT_FALSE(a.getBuildByOid(142)->hasDogFood(0)); }},
        {20001, "145,142,2", false, {}},  // an empty bowl
        {20003, "133,130", true,
         [](P, P a, MoxASObject*) { EXPECT_EQ(a.getBuildByOid(130)->getAnimalByOid(133)->status, Animal::kHungry); }},
        {20003, "131,130", false, {}},  // not ready
        {20002, "132,130", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(130)->getAnimalByOid(132)->status, Animal::kReady);
             EXPECT_LT(a.money, b.money);
         }},
        {20002, "131,130", false, {}},  // hungry: nothing to speed up
        {20000, "20002,130", false, {}},  // the chicken house keeps no other kind
        {20000, "20000,118", false, {}},  // a field
        {20000, "20000,130", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(130)->aniList->count(), b.getBuildByOid(130)->aniList->count() + 1);
         }},
        {20004, "142,1", false, {}},  // short of the pets' food (AnUpkeepPaidWith...)
        {20004, "142,0", false, {}},      // full already
        {20004, "142,5", false, {}},      // no such bowl
        {20004, "130,0", false, {}},      // no pet house
        {10010, "1", false, {}},    // open already
        {10010, "7", false, {}},    // not next to the farm
        {10010, "99", false, {}},   // no such area
        {10010, "3,1", false, {}},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(AccountRulesTest, AnUpkeepOrBowlPaidWithMaterialsBoughtFirstIsApplied) {
    channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
    auto send = [&](int type, const std::string& args) {
        MoxASObject* reply = rules_.answer(GameChannel::Command{"", 1, type, args});
        EXPECT_NE(reply->getClassName(), GameChannel::kErrorClass) << type << " " << args;
    };
    send(3001, "100000");
    send(60000, "811:2,812:4,813:4,801:3,802:3,303:1,");
    mox::Player* before = stored();
    send(10003, "102");    // the granary from level 3 to 4
    send(10010, "3");      // the area after area 1
    send(20004, "142,1");  // the pet house's second bowl
    mox::Player* after = stored();
    EXPECT_EQ(after->getBuildByOid(102)->level, 4);
    for (int material : {811, 812, 813})
        EXPECT_EQ(item(*after, material), item(*before, material) - 4) << material;
    EXPECT_TRUE(after->checkMapIsExpan(3));
    EXPECT_EQ(item(*after, 801), item(*before, 801) - 3);
    EXPECT_LT(after->gold, before->gold);
    EXPECT_TRUE(after->getBuildByOid(142)->hasDogFood(1));
    EXPECT_EQ(item(*after, 303), item(*before, 303) - 1);
}

// The rich sample farm changed by the edit.
MoxASObject* richFarmWith(const std::function<void(mox::Player&)>& edit) {
    MoxASObject* record = testsupport::sampleRecord("rich");
    mox::Player* player = mox::Player::generateByAmf(record, mox::Player::create());
    player->handlerBuldingInfo();
    edit(*player);
    player->writeAmf(record);
    return record;
}

// The machines: 128 a feed mill making chicken feed (since ...800, 300 s) with cow feed and chicken
// feed waiting and one chicken feed finished, 129 an idle bakery.
TEST_F(AccountRulesTest, MachinesQueueCollectAndSpeedUpByTheGameRules) {
    using P = const mox::Player&;
    const Case cases[] = {
        {40000, "129,401", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(129)->productCID, 401);
             EXPECT_EQ(item(a, 101), item(b, 101) - 3);  // the bread's wheat paid
         }},
        {40000, "129,301", false, {}},    // the bakery makes no feed
        {40000, "118,101", false, {}},    // a field is no machine
        {40000, "129,99999", false, {}},  // no such good
        {40000, "128,303", false, {}},    // short of the pet food's materials
        {40000, "129", false, {}},
        {40001, "128", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(item(a, 301), item(b, 301) + 1);
             EXPECT_EQ(a.getBuildByOid(128)->productList->count(), 0u);
         }},
        {40001, "129", false, {}},  // nothing finished
        {40001, "120", false, {}},
        {40002, "128,301", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.money, b.money - 1);                   // 100 s left at 300 s a premium coin
             EXPECT_EQ(a.getBuildByOid(128)->productCID, 302);  // the next one started
             EXPECT_EQ(a.getBuildByOid(128)->productList->count(), 2u);
         }},
        {40002, "128,302", false, {}},  // not the good in the making
        {40002, "129,0", false, {}},    // nothing in the making
    };
    for (const Case& c : cases)
        run(c);

    // Refusals that need another farm: no room in the queue, in the storage, or no premium money.
    run({40000, "128,301", false, {}}, richFarmWith([](mox::Player& player) {
            // Four places at level 18 with the one bought; five more waiting fill it past doubt.
            for (int i = 0; i < 5; ++i)
                player.getBuildByOid(128)->waitProductList->addObject(engine::Integer::create(301));
        }));
    run({40001, "128", false, {}}, richFarmWith([](mox::Player& player) {
            while (player.checkItemsCapacityEnough(301, 1))
                player.addItems(702, 1, false);
        }));
    run({40002, "128,301", false, {}}, richFarmWith([](mox::Player& player) { player.money = 0; }));
}

TEST_F(AccountRulesTest, AServerOfItsOwnReadsTheTablesOfThePackageItServes) {
    GameConfig::setCurrentConfig(nullptr);
    AccountRules missing(channel_, testsupport::servedFolder() + "amf/none.amf");
    channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
    MoxASObject* refused = missing.answer(GameChannel::Command{"", 1, 2005, "0,10"});
    EXPECT_EQ(refused->getClassName(), GameChannel::kErrorClass);  // no tables, no rules

    AccountRules served(channel_, testsupport::servedFolder() + "amf/1.amf");
    MoxASObject* reply = served.answer(GameChannel::Command{"", 1, 2005, "0,10"});
    EXPECT_NE(reply->getClassName(), GameChannel::kErrorClass);
    EXPECT_NE(GameConfig::currentConfig(), nullptr);
    EXPECT_EQ(stored()->money, 340 - 10);
}

TEST_F(AccountRulesTest, EveryRuleHasARowOfItsOwn) {
    std::set<int> types;
    for (const AccountRules::Rule& rule : AccountRules::rules())
        EXPECT_TRUE(types.insert(rule.type).second) << rule.type;
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// A rule reaches another farm by account name as a record of its own, read once per command; the host,
// an unknown name, a farm never played and a server without accounts reach none.
TEST_F(AccountRulesTest, ARuleReachesAnotherFarmByNameAsARecordOfItsOwn) {
    AccountStore store;
    mox::MoxASObject* friendFarm = testsupport::sampleRecord("rich");
    GameConfig::setMember(friendFarm, "name", MoxASObject::objectWithString("friend"));
    ASSERT_TRUE(store.addSamplePlayer("uuid-friend", "friend", GameChannel::recordBytes(friendFarm)));
    ASSERT_TRUE(store.addSamplePlayer("uuid-empty", "empty", ""));
    mox::Player* host = mox::Player::generateByAmf(testsupport::sampleRecord("rich"), mox::Player::create());
    ASSERT_TRUE(store.addSamplePlayer(host->uuid + "-account", host->name, "farm"));
    const std::vector<int> numbers;
    const std::string args;

    AccountRules::Turn turn{*host, numbers, args};
    EXPECT_EQ(turn.otherFarm("friend"), nullptr);  // no store
    turn.store = &store;
    mox::Player* other = turn.otherFarm("friend");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, host);
    EXPECT_EQ(other->name, "friend");
    EXPECT_EQ(other->gold, host->gold);
    EXPECT_EQ(turn.otherFarm("friend"), other);
    EXPECT_EQ(turn.otherFarm("nobody"), nullptr);
    EXPECT_EQ(turn.otherFarm("empty"), nullptr);
    EXPECT_EQ(turn.otherFarm(host->name), nullptr);
    ASSERT_EQ(turn.others.size(), 1u);
    EXPECT_EQ(turn.others[0].uuid, "uuid-friend");
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// The rich farm's trees: 121 an empty orange tree (its next round starts), 122 a pear growing apples
// (6800 s left at 900 s a premium coin), 123 a ripe apple tree at its last harvest, 124 a withered
// cherry tree, 125 an orange tree waiting for help, 126 a pear helped by friend-a, 127 an apple tree
// withered for good. The shovel (703) removes them all; the farm has none.
TEST_F(AccountRulesTest, TreesGrowAreHarvestedHelpedAndRemovedByTheGameRules) {
    using P = const mox::Player&;
    constexpr int kApple = 501, kShovel = 703;
    const Case cases[] = {
        {50000, "123", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(item(a, kApple), item(b, kApple) + 1);
             EXPECT_EQ(a.exp, b.exp + 6);
             EXPECT_EQ(a.getBuildByOid(123)->status, Building::kWithered);  // the last round's last
         }},
        {50000, "122", false, {}},  // still growing
        {50000, "124", false, {}},  // withered
        {50000, "118", false, {}},  // a field
        {50000, "999", false, {}},
        {50000, "12a", false, {}},
        {50001, "122", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.money, b.money - 8);
             EXPECT_EQ(a.getBuildByOid(122)->needTimeToProductFinish(), 0);
         }},
        {50001, "121", true,  // a round started now: its whole time paid
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(121)->productTotal, 3);
             EXPECT_EQ(a.money, b.money - 20);  // 18000 s at 900 s a coin
         }},
        {50001, "124", false, {}},  // nothing grows
        {50001, "120", false, {}},  // a field's speed-up is 30002
        {50002, "124", false, {}},  // no shovel
        {50003, "124", true,
         [](P, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(124)->status, Building::kWaitingForHelp);
             EXPECT_EQ(a.treeNeedHelpIDS, "125;124");
         }},
        {50003, "125", false, {}},  // asked already
        {50003, "127", false, {}},  // withered for good: no help brings it back
        {50005, "126", true,
         [](P, P a, MoxASObject*) {
             EXPECT_EQ(a.getBuildByOid(126)->status, Building::kProducing);  // its next round begun
             EXPECT_EQ(a.getBuildByOid(126)->helpTime, kNow);
             EXPECT_EQ(a.treeHelpInfos, "126:friend-a:1700000000:1");
         }},
        {50005, "125", false, {}},                 // not helped yet
        {50006, "126", false, {}},                 // not confirmed: nothing grows on it to thank for
        {50006, "122", false, {}},                 // no helper
        {50004, "125,uuid-rich-0002", false, {}},  // not without an account store
    };
    for (const Case& c : cases)
        run(c);

    // With a shovel: each withered tree goes, and what the server kept of its help with it.
    auto withShovels = [] {
        return richFarmWith([](mox::Player& player) { player.addItems(kShovel, 3, false); });
    };
    for (int tree : {124, 125, 127}) {
        run({50002, std::to_string(tree), true,
             [tree](P b, P a, MoxASObject*) {
                 EXPECT_EQ(a.getBuildByOid(tree), nullptr);
                 EXPECT_EQ(item(a, kShovel), 2);
                 EXPECT_EQ(a.exp, b.exp + 8);
                 EXPECT_EQ(a.treeNeedHelpIDS, tree == 125 ? "" : "125");
             }},
            withShovels());
    }
    run({50002, "122", false, {}}, withShovels());  // growing

    // The thanks once the help is confirmed: the tree grows again, the helper is thanked and forgotten.
    channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
    ASSERT_NE(rules_.answer(GameChannel::Command{"", 1, 50005, "126"})->getClassName(),
              GameChannel::kErrorClass);
    ASSERT_NE(rules_.answer(GameChannel::Command{"", 1, 50006, "126"})->getClassName(),
              GameChannel::kErrorClass);
    mox::Player* thanked = stored();
    EXPECT_EQ(thanked->getBuildByOid(126)->status, Building::kProducing);
    EXPECT_EQ(thanked->getBuildByOid(126)->helperName, "");
    EXPECT_EQ(thanked->treeHelpInfos, "");
}

// Obstacles by their index in the farm's initial obstacles: the rich farm cleared 0 and 3 and holds
// three axes (701), which clear 1 (a small tree) and 8 (the pond); 2 wants a saw.
TEST_F(AccountRulesTest, AnObstacleIsClearedByTheGameRule) {
    using P = const mox::Player&;
    const Case cases[] = {
        {10006, "8", true,
         [](P b, P a, MoxASObject*) {
             EXPECT_EQ(a.exp, b.exp + 2);
             EXPECT_TRUE(a.isIndexClean(8));
             // Counted; every clearing's drop falls due here (what it brings, the tools too, comes
             // from the shared draw: the client's own draw is compared in the scenario).
             EXPECT_EQ(a.getPlayerOptTimes(ObstacleActions::kClearOperation, 0),
                       b.getPlayerOptTimes(ObstacleActions::kClearOperation, 0) + 1);
         }},
        {10006, "1", true, [](P, P a, MoxASObject*) { EXPECT_TRUE(a.isIndexClean(1)); }},
        {10006, "2", false, {}},  // no saw
        {10006, "3", false, {}},  // cleared long ago
        {10006, "9", false, {}},  // no such obstacle
        {10006, "-1", false, {}},
        {10006, "1,2", false, {}},
    };
    for (const Case& c : cases)
        run(c);
}

// 50004: the visitor helps a tree of another farm by its uuid; the owner's farm keeps the help, the
// visitor gains its experience; a second helper is told another came first.
TEST_F(AccountRulesTest, AVisitorHelpsAnotherFarmsTreeWhichTheOwnerFindsHelped) {
    AccountStore store;
    MoxASObject* friendFarm = testsupport::sampleRecord("rich");
    GameConfig::setMember(friendFarm, "name", MoxASObject::objectWithString("friend"));
    GameConfig::setMember(friendFarm, "uuid", MoxASObject::objectWithString("uuid-friend"));
    ASSERT_TRUE(store.addSamplePlayer("uuid-friend", "friend", GameChannel::recordBytes(friendFarm)));
    AccountRules rules(channel_, "", &store);
    channel_.setPlayerRecord(testsupport::sampleRecord("rich"));
    auto send = [&](const std::string& args) {
        return rules.answer(GameChannel::Command{"", 1, 50004, args});
    };
    auto friendNow = [&] {
        return mox::Player::generateByAmf(GameChannel::recordFromBytes(store.findByUuid("uuid-friend")->farm),
                                          mox::Player::create());
    };
    mox::Player* before = stored();

    MoxASObject* reply = send("125,uuid-friend");
    ASSERT_NE(reply->getClassName(), GameChannel::kErrorClass);
    EXPECT_EQ(reply->valueForKey("helpSucc")->getIntValue(), 1);
    EXPECT_EQ(reply->valueForKey("bid")->getIntValue(), 125);
    mox::Player* helper = stored();
    EXPECT_EQ(helper->exp, before->exp + 1);
    EXPECT_EQ(helper->getPlayerOptTimes(TreeActions::kHelpOperation, 10022),
              before->getPlayerOptTimes(TreeActions::kHelpOperation, 10022) + 1);
    mox::Player* owner = friendNow();
    EXPECT_EQ(owner->treeNeedHelpIDS, "");
    EXPECT_EQ(owner->treeHelpInfos, "126:friend-a:1699999980:0;125:farmer-rich:1700000000:0");
    owner->handlerTreeInfo();  // as the owner's log-in reads it
    EXPECT_EQ(owner->getBuildByOid(125)->status, Building::kHelped);
    EXPECT_EQ(owner->getBuildByOid(125)->helperName, "farmer-rich");

    // Too late: answered, the visitor's help counted as its farm counted it, no experience.
    reply = send("125,uuid-friend");
    ASSERT_NE(reply->getClassName(), GameChannel::kErrorClass);
    EXPECT_EQ(reply->valueForKey("helpSucc")->getIntValue(), 0);
    EXPECT_EQ(stored()->exp, helper->exp);
    EXPECT_EQ(stored()->getPlayerOptTimes(TreeActions::kHelpOperation, 10022),
              helper->getPlayerOptTimes(TreeActions::kHelpOperation, 10022) + 1);

    const std::string bytes = channel_.playerRecordBytes();
    const std::string friendBytes = store.findByUuid("uuid-friend")->farm;
    for (const char* refused : {"999,uuid-friend", "118,uuid-friend", "125,uuid-nobody", "125,uuid-rich-0002",
                                "125", "x,uuid-friend", ",uuid-friend"}) {
        reply = send(refused);
        EXPECT_EQ(reply->getClassName(), GameChannel::kErrorClass) << refused;
    }
    EXPECT_EQ(channel_.playerRecordBytes(), bytes);
    EXPECT_EQ(store.findByUuid("uuid-friend")->farm, friendBytes);
}

TEST_F(AccountRulesTest, ExperienceThatReachesTheNextLevelLevelsTheStoredAccountUpAsTheGameDoes) {
    // The new player lacks 10 experience for level 2; the coop's gift box gives 10.
    channel_.setPlayerRecord(testsupport::sampleRecord("new"));
    mox::Player* before = stored();
    ASSERT_EQ(before->level, 1);
    ASSERT_EQ(before->exp + 10, 50);
    MoxASObject* reply = rules_.answer(GameChannel::Command{"", 1, 10007, "5"});
    ASSERT_NE(reply->getClassName(), GameChannel::kErrorClass);
    mox::Player* after = stored();
    EXPECT_EQ(after->level, 2);
    EXPECT_EQ(after->exp, 0);
    // Level 2's reward, and the new level's orders under new object ids, as on the game's side.
    EXPECT_EQ(after->gold, before->gold + 100);
    EXPECT_EQ(after->money, before->money + 1);
    EXPECT_GT(after->curOid, before->curOid);
}

}  // namespace
}  // namespace devserver
