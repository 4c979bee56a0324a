/*
 * Tests the building kinds of the config table: shop sub tabs, limits by level, prices that grow
 * with placed copies, and fallback art. Rows are generated from hand-built value trees instead of
 * the shipped table. The first fixture supplies only a host level through a callback; the second
 * works with a whole host player, whose placed and stored buildings feed the counts and prices.
 */
#include "model/BuildingConfig.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "tests/model/AmfTree.h"
#include "tests/model/PlayerFixture.h"

using namespace amftree;

namespace {

class BuildingConfigTest : public ::testing::Test {
protected:
    // The level source is global, so one left in place would leak into later tests. Draining the
    // pool lets go of the rows and nodes the test created.
    void TearDown() override {
        GameConfig::setHostLevelSource(nullptr);
        engine::AutoreleasePool::current().drain();
    }
};

TEST_F(BuildingConfigTest, ShopSubTabs) {
    // 12 is binary 1100 and sub tab n is bit n - 1, so tabs 3 and 4 are in. Tab 0 is in as well,
    // though it has no bit.
    BuildingConfig* row = BuildingConfig::generateByAmf(object({{"showSubType", integer(12)}}));
    ASSERT_NE(row, nullptr);
    // The first tab that is in, searched up to the argument: 3 for 5, but 0 for 2, since neither
    // tab 1 nor tab 2 is in.
    EXPECT_EQ(row->getDefaultSubType(5), 3);
    EXPECT_EQ(row->getDefaultSubType(2), 0);
    EXPECT_TRUE(row->checkIsInSubType(0));
    EXPECT_FALSE(row->checkIsInSubType(2));
    EXPECT_TRUE(row->checkIsInSubType(3));
    EXPECT_TRUE(row->checkIsInSubType(4));
    EXPECT_FALSE(row->checkIsInSubType(40));
    row->showSubType = 0;
    EXPECT_EQ(row->getDefaultSubType(5), 0);
}

TEST_F(BuildingConfigTest, KindsOutputsAndLimits) {
    // Both ends of the range 10049 to 10052, and the neighbour just outside each.
    for (int id : {10048, 10049, 10052, 10053}) {
        BuildingConfig* row = BuildingConfig::generateByAmf(object({{"gid", integer(id)}}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isWeiQian(), id >= 10049 && id <= 10052) << id;
    }
    BuildingConfig* field =
        BuildingConfig::generateByAmf(object({{"gid", integer(10000)},
                                              {"type", integer(0)},
                                              {"output", array({integer(101), integer(102)})},
                                              {"numLimits", text("1:1;10:2")}}));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->checkCanOutPut(102));
    EXPECT_FALSE(field->checkCanOutPut(103));
    EXPECT_FALSE(field->checkCanRecyle());
    EXPECT_EQ(field->getMaxNum(), 0);  // no host player
    // The steps 1:1;10:2 allow one copy from level 1 and two from level 10, so levels 9 and 10 sit
    // on either side of the change.
    GameConfig::setHostLevelSource([] { return std::optional<int>(9); });
    EXPECT_EQ(field->getMaxNum(), 1);
    GameConfig::setHostLevelSource([] { return std::optional<int>(10); });
    EXPECT_EQ(field->getMaxNum(), 2);

    // Without outputs or limits nothing can be produced, and the maximum is -1, meaning no limit.
    // That differs from the 0 above, where limits exist but no host level is known.
    BuildingConfig* bare = BuildingConfig::generateByAmf(object({{"type", integer(4)}}));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->checkCanOutPut(101));
    EXPECT_TRUE(bare->checkCanRecyle());
    EXPECT_EQ(bare->getMaxNum(), -1);
}

}  // namespace

namespace {

using amftree::integer;
using amftree::text;

// Kinds built in the test (ids no sample row uses), on a host of a chosen level.
class BuildingConfigRowTest : public PlayerFixture {
protected:
    static constexpr int kKind = 91001;

    // Puts the gid in front of the given members, so that each test lists only the fields it is
    // about.
    BuildingConfig* kind(const std::vector<std::pair<std::string, mox::MoxASObject*>>& members) {
        std::vector<std::pair<std::string, mox::MoxASObject*>> all = {{"gid", integer(kKind)}};
        all.insert(all.end(), members.begin(), members.end());
        return putRow(BuildingConfig::generateByAmf(amftree::object(all)));
    }
    // Placed copies go onto the farm and stored ones into the recycle store; each takes a fresh id
    // from the player.
    static void own(mox::Player* player, int cid, int placed, int stored) {
        for (int i = 0; i < placed; ++i)
            player->addBuilding(Building::create(cid, player->nextCurOid(), 0));
        for (int i = 0; i < stored; ++i)
            player->addBuildingToRecyle(Building::create(cid, player->nextCurOid(), 0));
    }
};

TEST_F(BuildingConfigRowTest, BuildChecksFollowTheLevelAndTheLimit) {
    struct Case {
        const char* numLimits;
        int lockLevel, level, placed;
        int maxNum, curNum;
        bool oneMore, twoMore, canBuild;
    };
    // In the third row level 10 allows two and one is placed, so one more fits (1 + 1 = 2) but two
    // do not (1 + 2 = 3). In the first row there is room for one, yet building is refused because
    // level 2 is below the lock level 3.
    const Case cases[] = {
        {"1:1;10:2", 3, 2, 0, 1, 0, true, false, false},  // below the kind's level
        {"1:1;10:2", 3, 9, 1, 1, 1, false, false, false}, {"1:1;10:2", 3, 10, 1, 2, 1, true, false, true},
        {"5:3", 1, 4, 0, 0, 0, false, false, false},  // below the first step: none allowed
        {"", 3, 3, 7, -1, 7, true, true, true},       // no limit once the level is reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.numLimits) + " level " + std::to_string(c.level));
        mox::Player* player = bareHost(c.level);
        own(player, kKind, c.placed, 2);  // stored copies never count
        // A placed copy of a different kind must not count towards this kind's limit.
        own(player, kKind + 1, 1, 0);
        BuildingConfig* row = kind({{"numLimits", text(c.numLimits)}, {"lockLevel", integer(c.lockLevel)}});
        EXPECT_EQ(row->getMaxNum(), c.maxNum);
        EXPECT_EQ(row->getCurNum(), c.curNum);
        EXPECT_EQ(row->checkNumLimit(1), c.oneMore);
        EXPECT_EQ(row->checkNumLimit(2), c.twoMore);
        EXPECT_EQ(row->checkCanBuild(), c.canBuild);
        // Drops this case's host before draining, so the next case counts only its own buildings.
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
    BuildingConfig* row = kind({});
    EXPECT_EQ(row->getCurNum(), 0);  // no host
    EXPECT_FALSE(row->checkCanBuild());
}

TEST_F(BuildingConfigRowTest, PriceGoldGrowsWithEveryPlacedCopy) {
    struct Case {
        const char* material;
        int extGoldByNum, placed;
        std::vector<std::pair<std::string, int>> price;
        int gold;
    };
    // The extra is added once for each placed copy: 100 + 3 x 50 = 250. The four stored copies add
    // nothing, or the first row would give 450.
    const Case cases[] = {
        {"1:100;101:2", 50, 3, {{"1", 250}, {"101", 2}}, 250},
        {"1:100;101:2", 0, 3, {{"1", 100}, {"101", 2}}, 100},
        {"101:2;1:100", 50, 0, {{"101", 2}, {"1", 100}}, 100},
        {"101:2", 50, 3, {{"101", 2}}, 0},  // the extra is for a gold price only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        mox::Player* player = bareHost(10);
        own(player, kKind, c.placed, 4);
        BuildingConfig* row =
            kind({{"material", text(c.material)}, {"extGoldByNum", integer(c.extGoldByNum)}});
        engine::Dictionary* price = row->getMaterial();
        ASSERT_NE(price, nullptr);
        std::vector<std::pair<std::string, int>> entries;
        // Collected into a list because the order matters: entries must come out as the material
        // text has them, so 101 stays ahead of 1 in the third row.
        for (const auto& [id, count] : *price)
            entries.emplace_back(id, intIn(price, id));
        EXPECT_EQ(entries, c.price);
        EXPECT_EQ(row->createNeedGold(), c.gold);
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
    // Without a material text there is no price object at all, and the gold needed is 0 even with
    // a host.
    BuildingConfig* free = kind({});
    bareHost(10);
    EXPECT_EQ(free->getMaterial(), nullptr);
    EXPECT_EQ(free->createNeedGold(), 0);
    GameData::getInstance()->setHostPlayer(nullptr);
    EXPECT_EQ(kind({{"material", text("1:100")}})->getMaterial(), nullptr);  // no host
}

TEST_F(BuildingConfigRowTest, PicturesAndClipsFallBackWhenTheirFilesAreMissing) {
    // These are the only art files the cases rely on: 91001 has the full set, 91002 just its main
    // image and 91003 none.
    addArt({"var/build/image/91001.png", "var/build/image/91001_1.png", "var/build/icon/91001.png",
            "var/animation/building/91001.ani", "var/build/image/91002.png"});
    struct Case {
        int id, type;
        const char *image, *image1, *icon, *ani;
        std::vector<const char*> logs;
    };
    const Case cases[] = {
        {91001,
         2,
         "var/build/image/91001.png",
         "var/build/image/91001_1.png",
         "var/build/icon/91001.png",
         "var/animation/building/91001",
         {}},
        {91002,
         6,
         "var/build/image/91002.png",
         "",
         "defaultImage.png",
         "var/animation/building/2003",
         {"BuildingConfig icon no eixt 91002",
          "----------------------------BuildingConfig Ani not exist 91002"}},
        {91003,
         0,
         "defaultImage.png",
         "",
         "defaultImage.png",
         "var/animation/building/10008",
         {"BuildingConfig image no eixt 91003", "BuildingConfig icon no eixt 91003",
          "----------------------------BuildingConfig Ani not exist 91003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BuildingConfig* row = BuildingConfig::generateByAmf(
            amftree::object({{"gid", integer(c.id)}, {"type", integer(c.type)}}));
        // Opened after the row is generated, so it holds just the lines of the four lookups below.
        engine::LogCapture log;
        EXPECT_EQ(row->getImage(), c.image);
        EXPECT_EQ(row->getImage1(), c.image1);
        EXPECT_EQ(row->getIcon(), c.icon);
        EXPECT_EQ(row->getAni(), c.ani);
        std::vector<std::string> lines = log.lines();
        // Comparing the count as well proves that no other line was logged; the absent second
        // image, for one, stays silent.
        EXPECT_EQ(lines.size(), c.logs.size());
        for (const char* line : c.logs)
            EXPECT_TRUE(log.contains(line)) << line;
    }
}

}  // namespace
