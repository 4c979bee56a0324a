// The building actions every kind shares, on the sample farms: placing (new or from storage), moving,
// storing, opening and finishing constructions, repairs, capacity, stars, storage levels and land.
#include "world/BuildingManager.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "model/GranaryConfig.h"
#include "model/WarehouseConfig.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/BuildingsFixture.h"

namespace {

using buildings_test::BuildingsFixture;

constexpr int kStoredLamp = 150;  // the rich player's street lamp (10039) in storage
constexpr int kBench = 147;       // a decoration at (66, 69)
constexpr int kGranary = 102;     // level 3
constexpr int kWarehouse = 103;   // level 3
constexpr int kBrokenFlag = 117;  // a community flag (function building) that needs repair
constexpr int kDairy = 115;       // a machine under construction
constexpr int kSugarMill = 116;   // a machine built and waiting to be opened

// Has no common farm: each test loads "new" or "rich" itself before touching the map or the
// player. The checks follow one pattern: the returned code, the last queued command, the player's
// balance, and the windows or tips that were recorded.
class BuildingManagerTest : public BuildingsFixture {
protected:
    BuildingManager* manager() { return BuildingManager::getInstance(); }

    // A bought building of a kind, waiting to be placed at a tile.
    BuildingLayer* bought(int kind, engine::Point tile) {
        // The layer gets a kind and a tile but no record; placing it through changeBuildInfo
        // supplies that. It is not added to the grid either, so the tests keep it in a RefPtr.
        BuildingLayer* layer = BuildingManager::createBuildByConfig(row(kind));
        layer->initWithBuildConfig(row(kind));
        layer->setPlacementTile(tile);
        return layer;
    }
    static std::vector<std::string> newCommands(std::size_t before) {
        std::vector<std::string> all = queued();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
};

TEST_F(BuildingManagerTest, PlacingABoughtBuildingSpendsItsPriceAndCountsTheBuy) {
    loadFarm("new");
    const engine::Point spot = freeSpot(2, 2);
    engine::RefPtr<BuildingLayer> bed = bought(10037, spot);
    const int gold = host_->gold;
    // The new building's id is the player's running id plus one. It is read before placing,
    // because placing uses it up.
    const int next = host_->curOid + 1;
    ASSERT_EQ(manager()->changeBuildInfo(bed.get(), BuildingManager::kPlace), 1);
    const std::string where =
        std::to_string(static_cast<int>(spot.x)) + "," + std::to_string(static_cast<int>(spot.y));
    // The command carries the kind, the tile and the flip, but not the new id.
    EXPECT_EQ(queued().back(), "10000|10037," + where + ",0");
    EXPECT_EQ(host_->gold, gold - 40);
    ASSERT_NE(bed->getBuilding(), nullptr);
    EXPECT_EQ(bed->getBuilding()->gid, next);
    EXPECT_EQ(host_->getBuildByOid(next), bed->getBuilding());
    // The counter is kept under the row's showType and ends at 40, the same number as the price,
    // so it is not a plain count of purchases.
    EXPECT_EQ(host_->getPlayerOptTimes(9, row(10037)->showType), 40);
    // Built at once: its experience flies from its centre; the shop keeps the kind in focus.
    EXPECT_EQ(flyIns_->gains, (std::vector<std::string>{"3:3"}));
    EXPECT_EQ(flyIns_->spends, (std::vector<std::string>{"1:40"}));
    EXPECT_EQ(GameData::getInstance()->shopFocus, 10037);
}

TEST_F(BuildingManagerTest, PlacingWithoutThePriceOpensTheMaterialWindowAndChangesNothing) {
    loadFarm("new");
    // With 10 gold against a price of 40, the price check has to come before any change. No record
    // is made, nothing is queued and the gold stays as it was.
    host_->gold = 10;
    const std::size_t before = queued().size();
    engine::RefPtr<BuildingLayer> bed = bought(10037, freeSpot(2, 2));
    EXPECT_EQ(manager()->changeBuildInfo(bed.get(), BuildingManager::kPlace), 0);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMaterial"}));
    EXPECT_EQ(queued().size(), before);
    EXPECT_EQ(bed->getBuilding(), nullptr);
    EXPECT_EQ(host_->gold, 10);
}

TEST_F(BuildingManagerTest, PlacingAStoredKindTakesTheStoredOneFreeOfCharge) {
    loadFarm("rich");
    const int gold = host_->gold;
    // The layer is prepared exactly like a purchase. It is changeBuildInfo that finds a stored
    // building of the same kind and uses it instead of making a new one.
    engine::RefPtr<BuildingLayer> lamp = bought(10039, freeSpot(2, 2));
    lamp->setIsFlip(true);
    ASSERT_EQ(manager()->changeBuildInfo(lamp.get(), BuildingManager::kPlace), 1);
    const engine::Point spot = lamp->getPlacementTile();
    // Taking from storage has its own command, 10011, which names the stored building's id 150
    // where a purchase names the kind. The final 1 is the flip set above.
    EXPECT_EQ(queued().back(), "10011|150," + std::to_string(static_cast<int>(spot.x)) + "," +
                                   std::to_string(static_cast<int>(spot.y)) + ",1");
    EXPECT_EQ(lamp->getBuilding()->gid, kStoredLamp);
    EXPECT_EQ(host_->gold, gold);
    EXPECT_TRUE(flyIns_->gains.empty());
    // The building has moved from one list to the other: the storage lookup by kind no longer
    // finds it, while the lookup by id on the farm does.
    EXPECT_EQ(host_->myRecyBuildByCid(10039), nullptr);
    EXPECT_NE(host_->getBuildByOid(kStoredLamp), nullptr);
}

TEST_F(BuildingManagerTest, BuiltAtOnceExperienceIsForEveryKindButTrees) {
    loadFarm("rich");
    struct Case {
        int kind;
        int exp;
    };
    // Both kinds get the same 20 experience in their rows, so the difference in the result comes
    // from the kind alone: 10009 pays 20 and the tree 10020 pays nothing.
    for (const Case& c : {Case{10009, 20}, Case{10020, 0}}) {
        SCOPED_TRACE(c.kind);
        // Without a build time the building is finished as soon as it is placed, and that is the
        // path on which experience is paid at once.
        row(c.kind)->buildTime = 0;
        row(c.kind)->exp = 20;
        row(c.kind)->numLimits = "";
        flyIns_->gains.clear();
        const int exp = host_->exp;
        engine::RefPtr<BuildingLayer> layer = bought(c.kind, freeSpot(row(c.kind)->tw, row(c.kind)->th));
        ASSERT_EQ(manager()->changeBuildInfo(layer.get(), BuildingManager::kPlace), 1);
        // Placing through the manager does not put the layer on the grid. Adding it here occupies
        // its tiles before the next case looks for a free spot.
        grid_->addBuildWithoutCheck(layer.get());
        EXPECT_EQ(host_->exp, exp + c.exp);
        EXPECT_EQ(flyIns_->gains.size(), c.exp > 0 ? 1u : 0u);
    }
}

TEST_F(BuildingManagerTest, PlacingAKindThatMayNoLongerBeBuiltIsRefused) {
    loadFarm("new");
    const std::size_t before = queued().size();
    engine::RefPtr<BuildingLayer> bakery = bought(10008, freeSpot(3, 3));  // unlocked at level 2
    // The level is checked again at the moment of placing, even though the layer already exists.
    // This refusal is silent: it answers 0 like a missing price does, but opens no window.
    EXPECT_EQ(manager()->changeBuildInfo(bakery.get(), BuildingManager::kPlace), 0);
    EXPECT_EQ(queued().size(), before);
    EXPECT_TRUE(windows_->calls.empty());
}

TEST_F(BuildingManagerTest, ConstructionStartsItsClipAndOpensWithItsCommand) {
    loadFarm("new");
    // A build time above zero sends the placement down the construction path: the record starts as
    // under construction and the clip starts playing.
    row(10037)->buildTime = 60;
    engine::RefPtr<BuildingLayer> bed = bought(10037, freeSpot(2, 2));
    ASSERT_EQ(manager()->changeBuildInfo(bed.get(), BuildingManager::kPlace), 1);
    EXPECT_EQ(bed->getBuilding()->status, Building::kUnderConstruction);
    EXPECT_TRUE(bed->isCreationBusy());
    EXPECT_TRUE(flyIns_->gains.empty());  // experience waits for the opening
    tutorial_->subStage = 3;
    // Opening sends 10007 with the building's id, makes the record idle and switches the clip to
    // "open". The "3:3" experience, which a building finished at once pays on placing, arrives
    // only now.
    ASSERT_EQ(manager()->finishBuildingCreate(bed.get()), 1);
    EXPECT_EQ(queued().back(), "10007|" + std::to_string(bed->getBuilding()->gid));
    EXPECT_EQ(bed->getBuilding()->status, Building::kIdle);
    EXPECT_EQ(bed->getCreationClip()->getName(), "open");
    EXPECT_EQ(flyIns_->gains, (std::vector<std::string>{"3:3"}));
    // The tutorial is moved on exactly once, by the opening. Its step was set only after the
    // placement, so that call ran under the earlier step.
    EXPECT_EQ(tutorial_->calls, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(played("openBox.mp3"));
}

TEST_F(BuildingManagerTest, MovingAndStoringWriteThePlacementTileAndFlip) {
    loadFarm("rich");
    BuildingLayer* bench = layerOf(kBench);
    // The fractions are cut off and not rounded, so 70.7 and 71.2 become 70 and 71 in both the
    // command and the record.
    bench->setPlacementTile(engine::Point(70.7f, 71.2f));
    bench->setIsFlip(true);
    ASSERT_EQ(manager()->changeBuildInfo(bench, BuildingManager::kMove), 1);
    EXPECT_EQ(queued().back(), "10001|147,70,71,1");
    EXPECT_EQ(bench->getBuilding()->tx, 70);

    // The tile changes but the flip is left alone, so the 1 at the end of the store command is
    // still the one set for the move.
    bench->setPlacementTile(engine::Point(72, 72));
    ASSERT_EQ(manager()->changeBuildInfo(bench, BuildingManager::kStore), 1);
    EXPECT_EQ(queued().back(), "10002|147,72,72,1");  // its last place goes with it
    EXPECT_EQ(host_->getBuildByOid(kBench), nullptr);
    // Storing keeps the same record object and only changes which lookup finds it: by kind among
    // the stored buildings, no longer by id on the farm.
    EXPECT_EQ(host_->myRecyBuildByCid(10038), bench->getBuilding());
}

// Storing a kind that may not be stored is out of step: the record keeps its place and flip, and
// nothing is sent.
TEST_F(BuildingManagerTest, RefusedStoreWritesNothingIntoTheRecord) {
    loadFarm("rich");
    BuildingLayer* granary = layerOf(kGranary);
    const std::size_t before = queued().size();
    // These two calls change the layer only. The record must not be written until the store has
    // been accepted, so it still reads (53, 51) and flip 0 afterwards.
    granary->setPlacementTile(engine::Point(70, 70));
    granary->setIsFlip(true);
    EXPECT_EQ(manager()->changeBuildInfo(granary, BuildingManager::kStore), 0);
    // A store of a kind that cannot be stored is treated as the client being out of step, with its
    // own dialog, and not as a shortage that opens a shop window.
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(queued().size(), before);
    EXPECT_EQ(granary->getBuilding()->tx, 53);
    EXPECT_EQ(granary->getBuilding()->ty, 51);
    EXPECT_EQ(granary->getBuilding()->flip, 0);
    EXPECT_NE(host_->getBuildByOid(kGranary), nullptr);
}

TEST_F(BuildingManagerTest, FinishingAtOnceSpendsTheSpeedUpPriceOrNothingWhenNoTimeIsLeft) {
    loadFarm("rich");
    BuildingLayer* dairy = layerOf(kDairy);
    Building* record = dairy->getBuilding();
    record->createTime = static_cast<int>(kNow) - 100;  // 1700 s of 1800 left, 120 s a unit
    const int money = host_->money;
    // The remaining 1700 s divided by 120 s a unit is about 14.2, and a started unit is charged in
    // full, which gives 15.
    ASSERT_EQ(record->needMoneyToSpeedBuildFinish(), 15);
    ASSERT_EQ(manager()->speedUpBuild(dairy), 1);
    EXPECT_EQ(queued().back(), "10005|115");
    EXPECT_EQ(host_->money, money - 15);
    // Finishing early only ends the construction. The building is now built but not idle, so it
    // still has to be opened.
    EXPECT_EQ(record->status, Building::kBuilt);

    // The record is set back by hand to run the next case. 5000 s have passed of the 1800 s
    // needed, so the price is zero and the balance stays at the first deduction of 15.
    record->status = Building::kUnderConstruction;
    record->createTime = static_cast<int>(kNow) - 5000;
    ASSERT_EQ(manager()->speedUpBuild(dairy), 1);
    EXPECT_EQ(host_->money, money - 15);

    record->status = Building::kUnderConstruction;
    record->createTime = static_cast<int>(kNow);
    // Nothing of the 1800 s has passed, so the price is again 15 units against a balance of 3. The
    // call answers 0 and opens the window for premium currency, the only window seen in the whole
    // test.
    host_->money = 3;
    const std::size_t before = queued().size();
    EXPECT_EQ(manager()->speedUpBuild(dairy), 0);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMoney"}));
    EXPECT_EQ(queued().size(), before);
}

TEST_F(BuildingManagerTest, RepairSpendsItsGoldAndRestartsTheBuilding) {
    loadFarm("rich");
    BuildingLayer* flag = layerOf(kBrokenFlag);
    const int gold = host_->gold;
    ASSERT_EQ(manager()->repairBuilding(flag), 1);
    EXPECT_EQ(queued().back(), "10009|117");
    EXPECT_EQ(host_->gold, gold - 180);
    // A repair does not make the flag usable at once. It goes back to construction with the
    // current time as its start, so it runs through the same clip and opening as a new building.
    EXPECT_EQ(flag->getBuilding()->status, Building::kUnderConstruction);
    EXPECT_EQ(flag->getBuilding()->createTime, static_cast<int>(kNow));
    EXPECT_TRUE(flag->isCreationBusy());
    // Anything but a broken function building is out of step.
    EXPECT_EQ(manager()->repairBuilding(layerOf(kBench)), 0);
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

// Too little gold opens the gold window and repairs nothing: nothing is sent and the answer is not
// "done".
TEST_F(BuildingManagerTest, RepairWithTooLittleGoldIsRefusedLocally) {
    loadFarm("rich");
    // The repair costs 180, so 100 is not enough. The flag must still need repair afterwards,
    // which leaves the player free to try again.
    host_->gold = 100;
    BuildingLayer* flag = layerOf(kBrokenFlag);
    const std::size_t before = queued().size();
    // The shortage has a named result of its own, so a caller can tell it from the 1 of a finished
    // repair and keep its window open.
    EXPECT_EQ(manager()->repairBuilding(flag), BuildingManager::kShort);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyGold"}));
    EXPECT_EQ(queued().size(), before);
    EXPECT_EQ(flag->getBuilding()->status, Building::kNeedsRepair);
    EXPECT_EQ(host_->gold, 100);
}

TEST_F(BuildingManagerTest, ExtraCapacityAndStarsFollowTheirPrices) {
    loadFarm("rich");
    BuildingLayer* coop = layerOf(130);
    const int money = host_->money;
    ASSERT_EQ(manager()->addCapacity(coop), 1);
    EXPECT_EQ(queued().back(), "10008|130");
    // One purchase adds one step of extra capacity. That count also picks the next price from the
    // list, so a building with three steps finds no price and is refused.
    EXPECT_EQ(coop->getBuilding()->extCapacity, 1);
    EXPECT_EQ(host_->money, money - 5);
    // No further price in the list: nothing.
    coop->getBuilding()->extCapacity = 3;
    EXPECT_EQ(manager()->addCapacity(coop), 0);

    BuildingLayer* bakery = layerOf(129);
    // The price is read before the purchase, because the purchase adds star experience and the
    // price depends on the stars reached.
    const int price = bakery->getBuilding()->getSpeedStarNeedMoney();
    ASSERT_GT(price, 0);
    ASSERT_EQ(BuildingManager::speedBuildStarAction(bakery), 1);
    EXPECT_EQ(queued().back(), "10004|129");
    // Star experience is looked up by the kind 10008 and not by building 129, so it is shared by
    // buildings of that kind.
    EXPECT_EQ(host_->getBuildStarExp(10008), 100);
    // Short of premium currency: the money window, 3.
    host_->money = 0;
    EXPECT_EQ(BuildingManager::speedBuildStarAction(bakery), 3);
    EXPECT_EQ(windows_->calls.back(), "buyMoney");
    // A price of 0 (three stars) does nothing and still answers 1.
    host_->addBuildStarExp(10008, 1000);
    // The player still has no premium currency here, so a price of 0 must not count as a shortage.
    // Since the answer is 1 either way, only the unchanged queue shows that nothing was bought.
    const std::size_t before = queued().size();
    EXPECT_EQ(BuildingManager::speedBuildStarAction(bakery), 1);
    EXPECT_EQ(queued().size(), before);
}

TEST_F(BuildingManagerTest, StorageLevelsStopAtTheTopOrAtAMissingRowAlike) {
    loadFarm("rich");
    Building* granary = layerOf(kGranary)->getBuilding();
    Building* warehouse = layerOf(kWarehouse)->getBuilding();
    // Tops each material up to exactly 4, whatever the farm had. The first upgrade uses them up,
    // which leaves the second one short without further setup.
    for (int item : {811, 812, 813})
        host_->addItems(item, 4 - host_->getItems(item), false);
    ASSERT_EQ(BuildingManager::updateBuilding(granary), 1);
    EXPECT_EQ(queued().back(), "10003|102");
    EXPECT_EQ(granary->level, 4);
    EXPECT_EQ(host_->getItems(811), 0);
    // Short of the next level's materials.
    EXPECT_EQ(BuildingManager::updateBuilding(granary), 3);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMaterial"}));

    const std::size_t before = queued().size();
    // Level 10 is the top for both kinds of storage. The levels are written straight into the
    // records to avoid paying for the steps between.
    granary->level = 10;
    warehouse->level = 10;
    EXPECT_EQ(BuildingManager::updateBuilding(granary), 2);
    EXPECT_EQ(BuildingManager::updateBuilding(warehouse), 2);
    // A table missing the next row refuses the same way.
    warehouse->level = 5;
    // With the warehouse at level 5 the next row would be "6". Removing it must give the same
    // answer and tip as the top level, not a read through a missing row.
    GameConfig::getConfig(WarehouseConfig::kTableName)->removeObjectForKey("6");
    EXPECT_EQ(BuildingManager::updateBuilding(warehouse), 2);
    // The three tips belong to the granary at 10, the warehouse at 10 and the warehouse without
    // its next row. They are checked before the bench is tried.
    EXPECT_EQ(tips_->tips, std::vector<std::string>(3, "Level limit reached"));
    EXPECT_EQ(queued().size(), before);
    // A decoration is not a storage building, so it has no level to raise and gets the same
    // answer, 2.
    EXPECT_EQ(BuildingManager::updateBuilding(layerOf(kBench)->getBuilding()), 2);
}

TEST_F(BuildingManagerTest, LockedLandTapTipsOrOpensTheExpansionWindow) {
    loadFarm("rich");
    struct Case {
        int x, y;
        int result;
        std::string answer;
    };
    // The answer 3 covers both a tap that does nothing and one that only shows a tip, so each case
    // also names the expected text. Only the tap that opens the expansion window answers 1.
    const Case cases[] = {
        {55, 42, 3, ""},                                        // area 1, opened: nothing
        {85, 70, 3, "The land must be connected to the farm"},  // area 6 after area 4, not opened
        {95, 50, 1, "expansion8"},                              // area 8 at level 18
        {30, 30, 3, ""},                                        // no area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        tips_->tips.clear();
        windows_->calls.clear();
        EXPECT_EQ(BuildingManager::clickInUnlockArea(c.x, c.y), c.result);
        // Tips and window calls are joined into one list, so a case fails if the right reaction is
        // missing and also if a second one comes with it.
        std::vector<std::string> answers = tips_->tips;
        answers.insert(answers.end(), windows_->calls.begin(), windows_->calls.end());
        EXPECT_EQ(answers,
                  c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.answer});
    }
}

// The level tip's text comes from the strings file; a text whose conversions do not fit falls back.
TEST_F(BuildingManagerTest, LevelUnlockTipIsNeverADownloadedFormat) {
    loadFarm("new");
    GameData::getInstance()->initGameInfo();
    const std::string strings = writablePath() + "strings/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(strings + "en/var/i18");
    // Passing true puts this folder ahead of the existing search paths, so the file written below
    // is found before the strings that come with the game.
    files->addSearchPath(strings, true);
    // The tip supplies one whole number, the level. A text with %s and %n does not match that, so
    // the built-in text is used; "Level %d" does match and becomes "Level 4".
    for (const char* text : {"unlocks at %s %n", "Level %d"}) {
        files->writeFile(strings + "en/var/i18/Localizable.strings",
                         std::string("\"LevelUnlock1\"=\"") + text + "\";");
        // The strings object keeps what it has loaded. It has to be destroyed after each write, or
        // the second round would still use the first text.
        mox::I18nLocal::Destory();
        EXPECT_EQ(BuildingManager::clickInUnlockArea(55, 42), 3);
    }
    // Drops the strings loaded from the test's own file, so that code running afterwards loads
    // them anew.
    mox::I18nLocal::Destory();
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"4级解锁", "Level 4"}));
}

TEST_F(BuildingManagerTest, OpeningLandSpendsItsPriceAndRedrawsTheFences) {
    loadFarm("rich");
    // Three of each material are added on top of the gold, so that neither can be the reason for a
    // refusal in the first expansion.
    for (int item : {801, 802, 803})
        host_->addItems(item, 3, false);
    const std::size_t lockedBefore = grid_->getLockedTiles().size();
    const int gold = host_->gold;
    const int exp = host_->exp;
    ASSERT_EQ(BuildingManager::expansionUnlockMapAction(3), 1);
    EXPECT_EQ(queued().back(), "10010|3");
    EXPECT_TRUE(host_->checkMapIsExpan(3));
    EXPECT_EQ(host_->gold, gold - 3000);
    EXPECT_EQ(host_->exp, exp + 30);
    EXPECT_EQ(host_->getPlayerOptTimes(14, 0), 1);
    // Area 3 is 15 by 6 tiles, so exactly 90 tiles leave the locked set. Tile (70, 42) is one of
    // them and must no longer count as locked.
    EXPECT_EQ(grid_->getLockedTiles().size(), lockedBefore - 15 * 6);
    EXPECT_FALSE(grid_->isInUnlockArea(70, 42));

    // Refusals: opened or missing areas are out of step; level, neighbour and price are shortages.
    const std::size_t before = queued().size();
    // Opening area 3 a second time fails although it has just succeeded. Both this and the unknown
    // area 99 answer 2 and raise the out-of-step dialog, which makes two in all.
    EXPECT_EQ(BuildingManager::expansionUnlockMapAction(3), 2);
    EXPECT_EQ(BuildingManager::expansionUnlockMapAction(99), 2);
    EXPECT_EQ(dialogs_->outOfStep, 2);
    EXPECT_EQ(BuildingManager::expansionUnlockMapAction(6), 3);
    EXPECT_EQ(tips_->tips.back(), "The land must be connected to the farm");
    // Area 8 gets past the level and neighbour checks, since a failure there would show a tip. It
    // is stopped by its price, which opens the material window.
    EXPECT_EQ(BuildingManager::expansionUnlockMapAction(8), 3);
    EXPECT_EQ(windows_->calls.back(), "buyMaterial");
    // Area 4 needs level 10, so 9 is just one short. The tip names the level that is needed and
    // not the one the player has.
    host_->level = 9;
    EXPECT_EQ(BuildingManager::expansionUnlockMapAction(4), 3);
    EXPECT_EQ(tips_->tips.back(), "Unlocks at level 10");
    // None of the refusals may queue a command, so the count taken after the successful expansion
    // has to be unchanged.
    EXPECT_EQ(queued().size(), before);
}

}  // namespace
