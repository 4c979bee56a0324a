/*
 * Checks how a player is built from a server record, changed by later partial records and written
 * back. Records are AMF object trees, either small ones made in place or the samples "new" and
 * "rich". generateByAmf chooses the player to fill: the one passed in, the current host when the
 * uuid matches, or a new one. Steps that need the complete building list, such as applying tree
 * texts and sorting, are separate handler calls after loading. Further tests compare the samples
 * with the configuration tables and read the host through the PlayerFacts interface.
 */
#include "model/Player.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "model/Animal.h"
#include "model/EmployInfo.h"
#include "model/ExploreConfig.h"
#include "model/GameError.h"
#include "model/GuildInfo.h"
#include "model/ItemConfig.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/NpcConfig.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/PlayerRecord.h"
#include "model/Reward.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemActivity.h"
#include "model/SystemOrder.h"
#include "model/SystemOrderConfig.h"
#include "net/codec/MoxAMFCodec.h"
#include "tests/model/AmfTree.h"
#include "tests/model/PlayerFixture.h"

using namespace amftree;

namespace {

class PlayerLoadTest : public PlayerFixture {};

TEST_F(PlayerLoadTest, NewPlayerHasWhatTheFirstTutorialExpects) {
    mox::Player* player = host("new");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->uuid, "uuid-new-0001");
    EXPECT_EQ(player->level, 1);
    // Gold for every purchase of the first three levels (three repairs, three chicks, the bakery, the
    // feed mill and the seventh field), with the level-up rewards on the way.
    EXPECT_EQ(player->gold, 1480);
    // Level 2 comes with the coop's gift box, in the middle of level 1's script.
    EXPECT_EQ(player->exp, 40);
    // Feed for the three chicks' first meal: only level 3's feed mill makes more.
    EXPECT_EQ(player->getGoods(301), 3);
    // The game's own farm is a friend, with its summary for the friends list.
    ASSERT_TRUE(player->friendInfo);
    EXPECT_TRUE(player->friendInfo->checkIsFriend("SystemNPC"));
    ASSERT_NE(player->getSimpleFriendInfo("SystemNPC"), nullptr);
    EXPECT_EQ(player->getSimpleFriendInfo("SystemNPC")->showName, "Sunny Valley");
    // The castle, granary and warehouse wait for their renovation; the coop's gift box is unopened.
    for (int cid : {1000, 1001, 1002}) {
        ASSERT_NE(player->getBuildByCid(cid), nullptr) << cid;
        EXPECT_EQ(player->getBuildByCid(cid)->status, Building::kNeedsRepair) << cid;
    }
    Building* pen = player->getBuildByCid(10001);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->status, Building::kBuilt);
    // The pen may come without an animal list or with an empty one; both mean that no animal lives
    // there yet.
    EXPECT_TRUE(!pen->aniList || pen->aniList->count() == 0u);
    int ripe = 0;
    for (engine::Ref* value : player->buildList->snapshot()) {
        auto* b = static_cast<Building*>(value);
        // Counts fields that carry ripe item 101. Kind, status and product must all match, so a
        // field that is empty or still growing is left out.
        ripe += (b->cid == 10000 && b->status == Building::kRipe && b->productCID == 101) ? 1 : 0;
    }
    EXPECT_EQ(ripe, 6);
    ASSERT_TRUE(player->sysNpcOrderList);
    auto* order = static_cast<SystemOrder*>(player->sysNpcOrderList->objectAtIndex(0));
    EXPECT_EQ(order->cid, 1);
    EXPECT_EQ(order->type, 2);
    // Needed items are written as id:count, so this order asks for one piece of item 401.
    EXPECT_EQ(order->needItems, "401:1");
    EXPECT_EQ(player->getFoods(101), 4);
}

TEST_F(PlayerLoadTest, RichPlayerFillsEveryRecord) {
    mox::Player* player = host("rich");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->level, 18);
    EXPECT_EQ(player->randomKey, 4242);
    EXPECT_EQ(player->createTime, kNow - 30 * 86400);
    // An hour before the fixed clock. Times are compared with kNow and not with literal values, so
    // the sample moves along with the clock.
    EXPECT_EQ(player->lastLogin, static_cast<long long>(kNow - 3600));
    EXPECT_EQ(player->getGoods(301), 5);
    EXPECT_EQ(player->getOthers(110010), 2);
    ASSERT_TRUE(player->recyBuildList);
    // The recycled buildings are a list apart from the placed ones and are not found among the
    // buildList entries.
    EXPECT_EQ(player->recyBuildList->count(), 2u);
    EXPECT_EQ(player->sysOrderList->count(), 2u);
    EXPECT_EQ(player->sysNpcOrderList->count(), 3u);
    EXPECT_EQ(intIn(player->npcFavor.get(), "30002"), 5);

    // Buildings carry nested lists of their own, so the mill shows that waiting and finished
    // products are filled separately, and the kennel that animals keep their order and status.
    Building* mill = player->getBuildByCid(10009);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->productCID, 301);
    EXPECT_EQ(mill->waitProductList->count(), 2u);
    EXPECT_EQ(mill->productList->count(), 1u);
    Building* kennel = player->getBuildByCid(10004);
    ASSERT_NE(kennel, nullptr);
    EXPECT_EQ(static_cast<Animal*>(kennel->aniList->objectAtIndex(2))->status, Animal::kReady);

    auto* explore = player->myPlayerExploreByCid(1011);
    ASSERT_NE(explore, nullptr);
    EXPECT_EQ(explore->helpers, "friend-a:30101:2");
    EXPECT_EQ(explore->npcList->count(), 1u);
    ASSERT_TRUE(player->mySteryBox);
    EXPECT_EQ(player->mySteryBox->openTime1, 3);
    ASSERT_TRUE(player->myTurntable);
    EXPECT_EQ(player->myTurntable->items, "1:100;101:5;301:2");
    ASSERT_TRUE(player->orderInfo);
    EXPECT_EQ(player->orderInfo->orderSellGold, 900);
    // This is the count for sub-kind 101 of operation 1. The achievement tests rely on the same
    // 200.
    EXPECT_EQ(player->getPlayerOptTimes(1, 101), 200);
    // Kept apart from the running totals: operation 1 has a maximum of 40 here while its sub-kind
    // 101 alone has been counted 200 times.
    EXPECT_EQ(player->pRecord->getOptTimesByMax("1"), 40);
    EXPECT_TRUE(player->checkMapIsExpan(2));
    EXPECT_TRUE(player->isIndexClean(3));
    ASSERT_NE(player->getOrderByIndex(2), nullptr);
    EXPECT_EQ(player->getOrderByIndex(2)->buyShowName, "Bee Farm");
    EXPECT_TRUE(player->checkHasOrderSelled());
    EXPECT_EQ(player->getHasNewFriendAddReq(), 1);
    EXPECT_EQ(intIn(player->friendInfo->flags.get(), "friend-b"), 3);
    ASSERT_NE(player->getSimpleFriendInfo("friend-a"), nullptr);
    EXPECT_EQ(player->getSimpleFriendInfo("friend-a")->npcId, 30101);
    ASSERT_TRUE(player->dailyInfo);
    EXPECT_EQ(player->dailyInfo->loadTime, static_cast<int>(kNow));
    EXPECT_EQ(player->dailyInfo->visitFriends->count(), 1u);
    ASSERT_TRUE(player->curActivity);
    EXPECT_EQ(player->curActivity->gid, "act-7");
    EXPECT_TRUE(player->isActivityRunning());
    EXPECT_EQ(player->lastActivity->myPhase, 2);
    // The guild object exists even though its name is empty, so a check for null does not tell
    // whether there is a guild name.
    ASSERT_TRUE(player->guildInfo);
    EXPECT_EQ(player->guildInfo->guildName, "");
    ASSERT_TRUE(player->employInfo);
    EXPECT_EQ(player->employInfo->employNpcList->count(), 2u);
    EXPECT_EQ(player->myPlayerHelperExploreNPC()->gid, 801);
    EXPECT_EQ(player->getCanExploreNpcList()->count(), 1u);  // 802 is still resting
    EXPECT_TRUE(player->isAlreadyEmploy(2));
    EXPECT_FALSE(player->isAlreadyEmploy(1));
    EXPECT_TRUE(player->canEmployMore());       // two of three slots
    EXPECT_FALSE(player->needSecondConfirm());  // bit 7 of notifyOption is set
}

TEST_F(PlayerLoadTest, PartialRecordChangesOnlyWhatItCarries) {
    mox::Player* player = host("rich");
    engine::Array* buildings = player->buildList.get();
    std::size_t count = buildings->count();
    // The uuid is that of the current host, so the record is applied to the existing object and
    // the same pointer comes back. Fields missing from the record keep their values; they are not
    // reset to 0.
    mox::Player* same = mox::Player::generateByAmf(
        object({{"uuid", text("uuid-rich-0002")}, {"gold", integer(7)}, {"exp", integer(9)}}));
    EXPECT_EQ(same, player);
    EXPECT_EQ(player->gold, 7);
    EXPECT_EQ(player->exp, 9);
    EXPECT_EQ(player->money, 340);
    EXPECT_EQ(player->level, 18);
    // The list object itself is kept too, not replaced by an equal copy, so pointers to it stay
    // valid after a small update.
    EXPECT_EQ(player->buildList.get(), buildings);
    EXPECT_EQ(player->buildList->count(), count);
    EXPECT_EQ(player->name, "farmer-rich");
}

TEST_F(PlayerLoadTest, OtherUuidOrNoUuidNeverTouchesTheHost) {
    mox::Player* player = host("rich");
    // Another uuid gives a player of its own, even while a host is loaded. Making it the visited
    // player changes what is shown but leaves the host's 25000 gold alone.
    mox::Player* visited = mox::Player::generateByAmf(sampleRecord("new"));
    ASSERT_NE(visited, nullptr);
    EXPECT_NE(visited, player);
    EXPECT_EQ(player->gold, 25000);
    GameData::getInstance()->setVisitedPlayer(visited);
    EXPECT_EQ(GameData::getInstance()->getCurShowPlayer(), visited);
    EXPECT_TRUE(GameData::getInstance()->isInVisit());

    // Without a uuid the record cannot be matched to the host, so a separate player is made. The
    // same kind of record does reach the host once the target is passed explicitly.
    mox::Player* anonymous = mox::Player::generateByAmf(object({{"gold", integer(1)}}));
    EXPECT_NE(anonymous, player);
    EXPECT_EQ(player->gold, 25000);
    EXPECT_EQ(mox::Player::generateByAmf(object({{"gold", integer(2)}}), player), player);
    EXPECT_EQ(player->gold, 2);
    // A null pointer and an AMF null value are both answered with null, so a caller must check the
    // result before using it.
    EXPECT_EQ(mox::Player::generateByAmf(nullptr), nullptr);
    EXPECT_EQ(mox::Player::generateByAmf(null()), nullptr);
}

TEST_F(PlayerLoadTest, FriendMapIsReplacedOnlyWhenNotEmpty) {
    mox::Player* player = host("rich");
    // An empty friend map is treated as no news: the friends already known stay.
    mox::Player::generateByAmf(object({{"uuid", text("uuid-rich-0002")}, {"simpleFriendMap", object({})}}));
    EXPECT_NE(player->getSimpleFriendInfo("friend-a"), nullptr);
    mox::Player::generateByAmf(
        object({{"uuid", text("uuid-rich-0002")},
                {"simpleFriendMap",
                 object({{"friend-z", object({{"name", text("friend-z")}, {"level", integer(3)}})}})}}));
    // A map with entries replaces the old one as a whole. Nothing is merged, so friend-a is gone
    // although the record never mentioned it.
    EXPECT_EQ(player->getSimpleFriendInfo("friend-a"), nullptr);
    ASSERT_NE(player->getSimpleFriendInfo("friend-z"), nullptr);
    EXPECT_EQ(player->getSimpleFriendInfo("friend-z")->level, 3);
}

TEST_F(PlayerLoadTest, ValuesOfEveryKindConvert) {
    // The record names no uuid, so it fills a new player, and no earlier value can hide a
    // conversion that did not happen.
    mox::Player* player = mox::Player::generateByAmf(object({
        {"gold", text("42")},
        {"money", number(12.9)},
        {"level", boolean(true)},
        {"exp", null()},
        {"randomKey", integer(-5)},
        {"createTime", integer(7)},
        {"goods", object({{"301", integer(3)}})},
        {"buildList", array({null(), object({{"gid", integer(5)}, {"cid", integer(10000)}})})},
        {"mySteryBox", null()},
    }));
    EXPECT_EQ(player->gold, 42);
    // Fractions are cut off, not rounded: 12.9 becomes 12.
    EXPECT_EQ(player->money, 12);
    // A boolean is accepted where a number is expected, true counting as 1.
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(player->exp, 0);
    EXPECT_EQ(player->randomKey, -5);
    EXPECT_EQ(player->createTime, 7.0);
    EXPECT_EQ(player->getGoods(301), 3);
    ASSERT_TRUE(player->buildList);
    EXPECT_EQ(player->buildList->count(), 1u);  // the null child is skipped
    EXPECT_FALSE(player->mySteryBox);
}

TEST_F(PlayerLoadTest, TreeTextsSetHelpAndStatus) {
    mox::Player* player = mox::Player::generateByAmf(object({
        {"buildList",
         array({object({{"gid", integer(1)},
                        {"cid", integer(10020)},
                        {"status", integer(3)},
                        {"helperName", text("old")},
                        {"helpTime", integer(5)}}),
                object({{"gid", integer(2)}, {"cid", integer(10020)}, {"status", integer(5)}}),
                object({{"gid", integer(3)}, {"cid", integer(10020)}, {"status", integer(5)}})})},
        {"treeNeedHelpIDS", text("1")},
        {"treeHelpInfos", text("2:friend-a:100.5:0;3:friend-b:7:1;3:bad:1;99:ghost:1:0")},
    }));
    // Loading has stored the two texts as they are; this call applies them to the buildings, so it
    // must come after the list has been filled.
    player->handlerTreeInfo();
    Building* waiting = player->getBuildByOid(1);
    // Being named in treeNeedHelpIDS wipes the earlier helper: "old" and time 5 are cleared along
    // with the status change.
    EXPECT_EQ(waiting->status, Building::kWaitingForHelp);
    EXPECT_EQ(waiting->helperName, "");
    EXPECT_EQ(waiting->helpTime, 0);
    Building* helped = player->getBuildByOid(2);
    // The entry reads object id, helper, time, flag. Flag 0 turns status 5 into helped, and the
    // time keeps its fraction, 100.5.
    EXPECT_EQ(helped->status, Building::kHelped);
    EXPECT_EQ(helped->helperName, "friend-a");
    EXPECT_DOUBLE_EQ(helped->helpTime, 100.5);
    Building* flagged = player->getBuildByOid(3);
    EXPECT_EQ(flagged->status, 5);  // flag 1 keeps the status; the three-field entry is skipped
    // Had the short entry "3:bad:1" been accepted, it would have overwritten friend-b, since it
    // comes later. The entry for building 99 matches no building and has no effect.
    EXPECT_EQ(flagged->helperName, "friend-b");
}

TEST_F(PlayerLoadTest, ListsAreSortedByObjectId) {
    mox::Player* player = mox::Player::generateByAmf(object({
        {"buildList", array({object({{"gid", integer(9)}}), object({{"gid", integer(2)}}),
                             object({{"gid", integer(5)}})})},
        {"sysNpcOrderList", array({object({{"gid", integer(4)}}), object({{"gid", integer(1)}})})},
    }));
    // Sorts the buildings and the visitor orders in one call: 9, 2, 5 become 2, 5, 9, and 4, 1
    // become 1, 4.
    player->handlerBuldingInfo();
    EXPECT_EQ(static_cast<Building*>(player->buildList->objectAtIndex(0))->gid, 2);
    EXPECT_EQ(static_cast<Building*>(player->buildList->objectAtIndex(2))->gid, 9);
    EXPECT_EQ(static_cast<SystemOrder*>(player->sysNpcOrderList->objectAtIndex(0))->gid, 1);
}

TEST_F(PlayerLoadTest, ErrorAndRewardRecords) {
    // The object is built with the class name of the error type, which the other records here
    // leave out.
    mox::GameError* error = mox::GameError::generateByAmf(
        object({{"errorCode", integer(-1)}, {"errorMessage", text("down")}}, mox::GameError::kClassName));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode, -1);
    EXPECT_EQ(error->errorMessage, "down");
    Reward* reward =
        Reward::generateByAmf(object({{"rewardKey", text("k1")}, {"endTime", text("1700000123")}}));
    ASSERT_NE(reward, nullptr);
    // The end time arrives as text and is converted to a 64-bit number.
    EXPECT_EQ(reward->endTime, 1700000123LL);
    EXPECT_EQ(Reward::generateByAmf(null()), nullptr);
}

}  // namespace

namespace {

// Runs its checks once for each sample name, so a new sample is covered by adding its name to the
// instantiation.
class SamplePlayersTest : public PlayerFixture, public ::testing::WithParamInterface<const char*> {};

// Every id a sample player names is a row of the sample tables.
TEST_P(SamplePlayersTest, NameOnlyRowsOfTheSampleTables) {
    mox::Player* player = mox::Player::generateByAmf(sampleRecord(GetParam()));
    ASSERT_NE(player, nullptr);
    // Placed and recycled buildings follow the same rules. A sample may lack a list, in which case
    // an empty one is walked and nothing is checked.
    for (engine::Array* list : {player->buildList.get(), player->recyBuildList.get()}) {
        for (engine::Ref* value : list ? list->snapshot() : std::vector<engine::Ref*>{}) {
            auto* building = static_cast<Building*>(value);
            EXPECT_NE(building->getConfig(), nullptr) << "building kind " << building->cid;
            // 0 means that the building makes nothing, so there is no item to look up.
            if (building->productCID > 0) {
                EXPECT_NE(GameConfig::getRow<ItemConfig>(building->productCID), nullptr)
                    << building->productCID;
            }
            for (engine::Ref* a :
                 building->aniList ? building->aniList->snapshot() : std::vector<engine::Ref*>{})
                EXPECT_NE(static_cast<Animal*>(a)->getConfig(), nullptr) << static_cast<Animal*>(a)->cid;
        }
    }
    // The stocks are dictionaries whose keys are item ids as text; the key is turned back into a
    // number for the lookup, while the amount plays no part.
    for (engine::Dictionary* stock : {player->foods.get(), player->goods.get(), player->others.get()}) {
        for (const auto& entry :
             stock ? stock->snapshot() : std::vector<std::pair<std::string, engine::Ref*>>{})
            EXPECT_NE(GameConfig::getRow<ItemConfig>(std::atoi(entry.first.c_str())), nullptr) << entry.first;
    }
    for (engine::Array* list : {player->sysOrderList.get(), player->sysNpcOrderList.get()}) {
        for (engine::Ref* value : list ? list->snapshot() : std::vector<engine::Ref*>{}) {
            auto* order = static_cast<SystemOrder*>(value);
            EXPECT_NE(GameConfig::getRow<SystemOrderConfig>(order->cid), nullptr) << order->cid;
            EXPECT_NE(GameConfig::getRow<NpcConfig>(order->npcId), nullptr) << order->npcId;
            // An order names items inside a text such as "401:1", so the text is split first and
            // every id in it looked up.
            for (const auto& [id, count] : GameConfig::parseItemList(order->needItems))
                EXPECT_NE(GameConfig::getRow<ItemConfig>(std::atoi(id.c_str())), nullptr) << id;
        }
    }
    for (engine::Ref* value :
         player->exploreList ? player->exploreList->snapshot() : std::vector<engine::Ref*>{})
        EXPECT_NE(GameConfig::getRow<ExploreConfig>(static_cast<PlayerExplore*>(value)->configId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePlayersTest, ::testing::Values("new", "rich"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

namespace {

class PlayerFactsTest : public PlayerFixture {};

// What the shell reads of the host (the background notification, ambient sounds, offers).
TEST_F(PlayerFactsTest, ShellReadsTheModel) {
    mox::Player* player = host("rich");
    PlayerFacts* facts = GameData::getInstance()->getPlayerFacts();
    // The facts are the host player itself seen through its PlayerFacts base, not a copy. The cast
    // makes both sides the same pointer type, adjusted to that base.
    ASSERT_EQ(facts, static_cast<PlayerFacts*>(player));
    EXPECT_EQ(facts->accountName(), "farmer-rich");
    const std::vector<NotifyBuilding>* buildings = facts->notifyBuildings();
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(buildings->size(), player->buildList->count());
    const NotifyBuilding* dairy = nullptr;
    // Walks the whole list and keeps a pointer to the building of kind 10010; with several of them
    // the last would win. The pointer refers into the vector returned by the player.
    for (const NotifyBuilding& b : *buildings)
        dairy = b.configId == 10010 ? &b : dairy;
    ASSERT_NE(dairy, nullptr);
    EXPECT_EQ(dairy->kind, 2);
    // Construction takes 1800 s and began 100 s before the fixed clock.
    EXPECT_EQ(dairy->buildLeft, 1800 - 100);
    EXPECT_EQ(facts->ownedAnimalTypes().size(), 3u);  // chickens, cows and sheep have an ambient sound kind
    EXPECT_FALSE(facts->isThreeDayNoRecharge());      // has paid
    EXPECT_EQ(facts->boundThirdPartId(), "");

    // The uuid differs from the host's, so this is a second player beside the "rich" one.
    mox::Player* fresh = mox::Player::generateByAmf(sampleRecord("new"));
    EXPECT_TRUE(fresh->isThreeDayNoRecharge());  // an hour old, never paid
    // A player without any loaded record returns null and not an empty list, so the reader must
    // check the pointer first.
    EXPECT_EQ(mox::Player::create()->notifyBuildings(), nullptr);
}

// Whether the written value holds every member of the recorded one, in objects and lists alike
// (the written one may hold more); where names the first one missing.
bool holdsMembersOf(mox::MoxASObject* recorded, mox::MoxASObject* written, std::string& where) {
    // Also ends the search for a member that the written object lacks, because the lookup by name
    // hands its result straight to this function.
    if (!written)
        return false;
    // List entries have no names to find them by, so position and length must agree. An extra
    // entry fails here, whereas an extra member in an object is accepted.
    if (recorded->getType() == mox::kAmfArray) {
        if (written->getType() != mox::kAmfArray || written->getChildCount() != recorded->getChildCount())
            return false;
        for (std::size_t i = 0; i < recorded->getChildCount(); ++i) {
            // The path grows from the inside out: each level puts its own part in front while
            // returning, giving for example .buildList[2].status. A wrong list length stops at the
            // name of that list.
            if (!holdsMembersOf(recorded->getChildAt(i), written->getChildAt(i), where)) {
                where.insert(0, "[" + std::to_string(i) + "]");
                return false;
            }
        }
    } else if (recorded->getType() == mox::kAmfObject) {
        for (std::size_t i = 0; i < recorded->getChildCount(); ++i) {
            mox::MoxASObject* member = recorded->getChildAt(i);
            if (member->getMemberName() == "_note")  // the sample's remark, no field of the game
                continue;
            if (!holdsMembersOf(member, written->valueForKey(member->getMemberName()), where)) {
                where.insert(0, member->getMemberName());
                where.insert(where.begin(), '.');
                return false;
            }
        }
    }
    // Plain values get here without being compared; it is enough that they exist. Their contents
    // are covered by the byte comparison in the round-trip test.
    return true;
}

// Encodes the value and returns the raw bytes, so that two whole trees can be compared with one
// string comparison. The length is passed explicitly because AMF data can contain zero bytes, at
// which a plain C string would end.
std::string bytesOf(mox::MoxASObject* value) {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->inputASObject(value);
    return std::string(reinterpret_cast<const char*>(codec->getData()), codec->getLength());
}

TEST_F(PlayerLoadTest, AWrittenRecordReadsBackAsTheRecordItWasReadFrom) {
    for (const char* name : {"new", "rich"}) {
        mox::MoxASObject* recorded = sampleRecord(name);
        // Passing a new player as the target keeps the runs independent: the record fills exactly
        // this object, whatever host may exist.
        mox::Player* player = mox::Player::generateByAmf(recorded, mox::Player::create());
        // Written into the record it was read from, as the server keeps a farm.
        mox::MoxASObject* written = sampleRecord(name);
        player->writeAmf(written);
        std::string where;
        EXPECT_TRUE(holdsMembersOf(recorded, written, where)) << name << where;
        // Every field comes back as it was written: written again, the record is the same.
        mox::Player* again = mox::Player::generateByAmf(written, mox::Player::create());
        // Both sides are encoded from players, not from the records, so members the game does not
        // read play no part. A field lost in writing or reading would show up as a difference in
        // the bytes.
        EXPECT_EQ(bytesOf(again->toAmf()), bytesOf(player->toAmf())) << name;
        EXPECT_EQ(again->gold, player->gold);
        EXPECT_EQ(again->createTime, player->createTime);
        ASSERT_NE(again->buildList, nullptr);
        EXPECT_EQ(again->buildList->count(), player->buildList->count());
    }
    // A field that went empty is written empty, in place of what the record held; a member the game
    // does not read stays.
    mox::MoxASObject* recorded = sampleRecord("rich");
    mox::Player* player = mox::Player::generateByAmf(recorded, mox::Player::create());
    // Clearing the fields before writing tests the dangerous case: if writeAmf skipped null
    // fields, the old buildings would still be in the record and come back on the next load.
    player->buildList = nullptr;
    player->mySteryBox = nullptr;
    player->writeAmf(recorded);
    mox::Player* emptied = mox::Player::generateByAmf(recorded, mox::Player::create());
    // A list that was written empty may be read back as null or as an empty list; both count as no
    // buildings.
    EXPECT_EQ(emptied->buildList ? emptied->buildList->count() : 0u, 0u);
    EXPECT_EQ(emptied->mySteryBox, nullptr);
    // This member sits inside a nested object, so writing has to update that object in place;
    // putting a new one there would drop it.
    EXPECT_NE(recorded->valueForKey("PlayerDailyInfo")->valueForKey("optTimes"), nullptr);
    EXPECT_EQ(emptied->uuid, player->uuid);
}

}  // namespace
