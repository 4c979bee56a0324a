/*
 * Checks how the configuration is built from an object tree: single values are converted first,
 * then lists and maps, then whole rows, and last the tables that form the current configuration.
 * Later tests read that configuration back through getConfig and getRow. The current configuration
 * and the source of the host's level are static, so load and setHostLevel set them and TearDown
 * clears them. The texts with level steps and item lists are parsed apart from the tables, so
 * those tests need no configuration.
 */
#include "model/GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "model/BuildingConfig.h"
#include "model/GuildPositionConfig.h"
#include "model/IngotConfig.h"
#include "model/ItemConfig.h"
#include "model/PlayerExpSheetConfig.h"
#include "tests/model/AmfTree.h"

using namespace amftree;

namespace {

class GameConfigTest : public ::testing::Test {
protected:
    // The configuration and the level source outlive a test object, so they are cleared here,
    // before the pool is drained and lets go of the rows created along the way.
    void TearDown() override {
        GameConfig::setCurrentConfig(nullptr);
        GameConfig::setHostLevelSource(nullptr);
        engine::AutoreleasePool::current().drain();
    }

    static void setHostLevel(int level) {
        // The source returns an optional, so it can also answer that there is no level; these
        // tests always give one or remove the source.
        GameConfig::setHostLevelSource([level] { return std::optional<int>(level); });
    }

    // A root with one table holding the given rows, published as the current configuration.
    static engine::Dictionary* load(mox::MoxASObject* root) {
        engine::Dictionary* config = GameConfig::createGameConfig(root);
        GameConfig::setCurrentConfig(config);
        return config;
    }
};

TEST_F(GameConfigTest, IntegerRuleConvertsEveryScalarKind) {
    struct Case {
        const char* label;
        mox::MoxASObject* node;
        int expected;
    };
    // Doubles are cut towards zero, so -3.9 gives -3, and a value too large for an int stops at
    // INT_MAX. Text gives its leading number, and 0 when there is none.
    const Case cases[] = {
        {"null", null(), 0},
        {"false", boolean(false), 0},
        {"true", boolean(true), 1},
        {"integer", integer(-42), -42},
        {"double", number(3.9), 3},
        {"negative double", number(-3.9), -3},
        {"huge double", number(1e20), INT_MAX},
        {"digits then letters", text("12abc"), 12},
        {"leading blanks and sign", text("  -7 apples"), -7},
        {"no number", text("abc"), 0},
        {"empty text", text(""), 0},
        {"array", array({integer(1)}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameConfig::intValue(c.node), c.expected) << c.label;
        // The same rule applies to a key of a row.
        auto* row = BuildingConfig::generateByAmf(object({{"tw", c.node}}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->tw, c.expected) << c.label;
    }
}

TEST_F(GameConfigTest, TextAndDoubleRules) {
    EXPECT_EQ(GameConfig::textValue(text("1:5;2:3")), "1:5;2:3");
    EXPECT_EQ(GameConfig::textValue(null()), "");
    EXPECT_DOUBLE_EQ(GameConfig::doubleValue(text("2.5")), 2.5);
    EXPECT_DOUBLE_EQ(GameConfig::doubleValue(integer(4)), 4.0);
    EXPECT_DOUBLE_EQ(GameConfig::doubleValue(null()), 0.0);
    // A present null key empties a text field; an absent key keeps the default.
    auto* item = ItemConfig::generateByAmf(object({{"material", null()}, {"gid", integer(101)}}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->material, "");
    EXPECT_EQ(item->gid, 101);
    EXPECT_EQ(item->lockLevel, 0);
    EXPECT_EQ(item->tableName, "ItemConfig");
}

TEST_F(GameConfigTest, ListsAndMapsFollowTheIntegerRule) {
    engine::Array* ints =
        GameConfig::createIntegerArray(array({integer(5), text("7x"), boolean(true), null()}));
    ASSERT_NE(ints, nullptr);
    std::vector<int> values;
    for (engine::Ref* v : *ints)
        values.push_back(static_cast<engine::Integer*>(v)->getValue());
    // The null keeps its place as 0. A list of texts treats it differently and leaves it out.
    EXPECT_EQ(values, (std::vector<int>{5, 7, 1, 0}));

    engine::Array* texts = GameConfig::createStringArray(array({text("11;12;13"), null(), text("")}));
    ASSERT_NE(texts, nullptr);
    // Three elements go in and two come out: the null is dropped, but the empty text counts as an
    // element.
    ASSERT_EQ(texts->count(), 2u);
    EXPECT_EQ(static_cast<engine::String*>(texts->objectAtIndex(0))->getString(), "11;12;13");
    EXPECT_EQ(static_cast<engine::String*>(texts->objectAtIndex(1))->getString(), "");

    // Elements other than nulls keep their places: entry 2 of a site's drop texts stays entry 2.
    engine::Array* mixed = GameConfig::createStringArray(
        array({text("a"), integer(1012), null(), number(2.5), boolean(true), text("b")}));
    ASSERT_NE(mixed, nullptr);
    std::vector<std::string> kept;
    for (engine::Ref* v : *mixed)
        kept.push_back(static_cast<engine::String*>(v)->getString());
    // The boolean has no text form and becomes "", yet still holds its place; only the null is
    // gone, so "b" moves up by one.
    EXPECT_EQ(kept, (std::vector<std::string>{"a", "1012", "2.5", "", "b"}));

    engine::Dictionary* map =
        GameConfig::createIntegerValueKey(object({{"1", integer(3)}, {"1:101", text("9")}}));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->allKeys(), (std::vector<std::string>{"1", "1:101"}));
    EXPECT_EQ(static_cast<engine::Integer*>(map->objectForKey("1:101"))->getValue(), 9);

    // A node that is neither list nor object gives no collection at all rather than an empty one,
    // so callers have to test for null.
    for (mox::MoxASObject* scalar : {null(), integer(3), text("1;2")}) {
        EXPECT_EQ(GameConfig::createIntegerArray(scalar), nullptr);
        EXPECT_EQ(GameConfig::createStringArray(scalar), nullptr);
        EXPECT_EQ(GameConfig::createIntegerValueKey(scalar), nullptr);
    }
    EXPECT_EQ(GameConfig::createIntegerArray(nullptr), nullptr);
}

TEST_F(GameConfigTest, FirstMemberOfANameWinsAndOtherMembersAreIgnored) {
    auto* row = BuildingConfig::generateByAmf(object({{"tw", integer(2)},
                                                      {"unknown", integer(9)},
                                                      {"tw", integer(5)},
                                                      {"", integer(7)},
                                                      {"th", integer(3)}}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->tw, 2);
    EXPECT_EQ(row->th, 3);
    // No gid was given, and its default is -1, not 0 as for the sizes.
    EXPECT_EQ(row->gid, -1);
    // A row node that is not an object has no members: every field keeps its default.
    auto* scalar = BuildingConfig::generateByAmf(integer(4));
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(scalar->tw, 0);
}

TEST_F(GameConfigTest, RowsReadAlikeWhateverTheOrderOfTheRowBefore) {
    // A member is first tried against the key found at its place in the row read before: rows in
    // another order, with other members between, or with names close to those keys read the same.
    struct Case {
        std::vector<std::pair<std::string, int>> members;
        int gid, tw, th;
    };
    // The order of the cases matters, because each row is read straight after the one above it.
    // The fifth has names that differ by a missing letter, an extra letter or a capital, and none
    // of them may match.
    const std::vector<Case> cases = {
        {{{"gid", 1}, {"tw", 2}, {"th", 3}}, 1, 2, 3},
        {{{"th", 3}, {"gid", 1}, {"tw", 2}}, 1, 2, 3},
        {{{"other", 9}, {"tw", 2}, {"gid", 1}, {"tw", 7}, {"th", 3}}, 1, 2, 3},
        {{{"gid", 4}, {"tw", 5}, {"th", 6}}, 4, 5, 6},
        {{{"gi", 9}, {"twx", 9}, {"Th", 9}, {"", 9}}, -1, 0, 0},
        {{{"gid", 7}}, 7, 0, 0},
    };
    // On the second pass the first case follows the last one, a row with a single member, which
    // the first pass cannot cover.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            std::vector<std::pair<std::string, mox::MoxASObject*>> members;
            for (const auto& [name, value] : c.members)
                members.emplace_back(name, integer(value));
            auto* row = BuildingConfig::generateByAmf(object(members));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->gid, c.gid) << c.members.front().first;
            EXPECT_EQ(row->tw, c.tw) << c.members.front().first;
            EXPECT_EQ(row->th, c.th) << c.members.front().first;
        }
    }
}

TEST_F(GameConfigTest, ListKeyReplacesTheWholeList) {
    auto* row = BuildingConfig::generateByAmf(
        object({{"states", array({integer(1), integer(2)})}, {"starExp", array({integer(100)})}}));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->states);
    ASSERT_TRUE(row->starExp);
    EXPECT_EQ(row->states->count(), 2u);
    EXPECT_EQ(row->starExp->count(), 1u);
    EXPECT_FALSE(row->output);  // absent: no list
    // A number under a list key is not wrapped in a list; the field stays as if the key were
    // absent.
    auto* scalarList = BuildingConfig::generateByAmf(object({{"output", integer(101)}}));
    ASSERT_NE(scalarList, nullptr);
    EXPECT_FALSE(scalarList->output);
}

TEST_F(GameConfigTest, LevelStepsBelowExactAboveAndEmpty) {
    setHostLevel(1);
    const std::string steps = "1:2;5:3;10:4";
    // The highest step not above the level counts, so 9 still gives the 3 of step 5. Level 0 lies
    // below the first step and gives 0, whereas an empty text gives -1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {4, 2}, {5, 3}, {9, 3}, {10, 4}, {99, 4}};
    for (auto [level, expected] : cases) {
        EXPECT_EQ(GameConfig::getMaxNumByLevel(steps, level), expected) << "level " << level;
    }
    EXPECT_EQ(GameConfig::getMaxNumByLevel("", 0), -1);
    EXPECT_EQ(GameConfig::getMaxNumByLevel("", 50), -1);
    // Entries without a value are skipped, the walk goes on.
    EXPECT_EQ(GameConfig::getMaxNumByLevel("1:2;;3;5:3", 6), 3);

    setHostLevel(5);
    EXPECT_EQ(GameConfig::getMaxNum(steps), 3);
    // Without a level source the answer is 0 even though the level is passed in, and the empty
    // text gives 0 instead of -1. A caller can therefore not read 0 as a limit that was
    // configured.
    GameConfig::setHostLevelSource(nullptr);
    EXPECT_EQ(GameConfig::getMaxNumByLevel(steps, 5), 0);
    EXPECT_EQ(GameConfig::getMaxNum(""), 0);
}

TEST_F(GameConfigTest, ItemListsSkipEmptyAndShortPieces) {
    // The empty piece and "7", which has no value, are dropped. "3:x" has a value that is not a
    // number and stays, with 0.
    auto entries = GameConfig::parseItemList("1:500;;2:5;7;3:x");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::string, int>{"1", 500}));
    EXPECT_EQ(entries[1], (std::pair<std::string, int>{"2", 5}));
    EXPECT_EQ(entries[2], (std::pair<std::string, int>{"3", 0}));

    engine::Dictionary* dict = GameConfig::createItemDict("811:2;812:3;811:4");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"811", "812"}));
    // A repeated id keeps its first place among the keys but takes the last value: 811 goes from 2
    // to 4.
    EXPECT_EQ(static_cast<engine::Integer*>(dict->objectForKey("811"))->getValue(), 4);
    EXPECT_EQ(GameConfig::createItemDict(""), nullptr);
}

TEST_F(GameConfigTest, TablesAreKeyedByMemberNameInLoadOrder) {
    // The member is named "7" while its gid is 8, which shows which of the two files the row: id 7
    // finds it and id 8 does not. Here the later of two equal names wins, the reverse of the rule
    // for fields within a row.
    auto* root = object({
        {"ItemConfig", object({{"7", object({{"gid", integer(8)}})},
                               {"9", null()},
                               {"7", object({{"gid", integer(8)}, {"sellGold", integer(3)}})}})},
        {"BuildingConfig", object({{"10000", object({{"gid", integer(10000)}, {"type", integer(0)}})}})},
        {"DropConfig", object({})},
        {"OfferConfig", integer(5)},
        {"UnknownConfig", object({{"1", object({})}})},
    });
    engine::Dictionary* config = load(root);
    // Load order, not package order; empty and scalar tables are left out.
    EXPECT_EQ(config->allKeys(), (std::vector<std::string>{"BuildingConfig", "ItemConfig"}));
    auto* item = GameConfig::getRow<ItemConfig>(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gid, 8);
    EXPECT_EQ(item->sellGold, 3);  // the later member replaced the first
    // The null row "9" is left out, and the two members named "7" make one row.
    EXPECT_EQ(GameConfig::getConfig("ItemConfig")->count(), 1u);
    EXPECT_EQ(GameConfig::getConfig("ItemConfig", 9), nullptr);
    EXPECT_EQ(GameConfig::getConfig("ItemConfig", 8), nullptr);
    EXPECT_EQ(GameConfig::getConfig("PaperConfig", 1), nullptr);
    EXPECT_EQ(GameConfig::getConfig("DropConfig"), nullptr);
    EXPECT_EQ(GameConfig::getRow<BuildingConfig>(7), nullptr);
    EXPECT_NE(GameConfig::getRow<BuildingConfig>(10000), nullptr);
}

TEST_F(GameConfigTest, RootWithoutMembersGivesAnEmptyDictionary) {
    // The result is an empty dictionary and never null, so it can be published and asked without a
    // check.
    for (mox::MoxASObject* root : {static_cast<mox::MoxASObject*>(nullptr), null(), integer(1)}) {
        engine::Dictionary* config = GameConfig::createGameConfig(root);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->count(), 0u);
    }
}

TEST_F(GameConfigTest, EveryTableBuildsItsRowClassWithItsTableName) {
    std::vector<std::pair<std::string, mox::MoxASObject*>> tables;
    for (const char* name : GameConfig::tableNames()) {
        // Each table gets the same row, so differences in the checks below come from the row
        // classes and not from the data.
        tables.emplace_back(name, object({{"3", object({{"gid", integer(3)}, {"lockLevel", integer(2)}})}}));
    }
    engine::Dictionary* config = load(object(tables));
    ASSERT_EQ(config->count(), GameConfig::kTableCount);
    // Rows of these four tables leave tableName empty and do not read "lockLevel", so one list
    // serves both checks.
    const std::vector<std::string> unnamed = {"PlayerExpSheetConfig", "GuildLvDataConfig",
                                              "GuildPositionConfig", "SystemMailConfig"};
    for (const char* name : GameConfig::tableNames()) {
        SCOPED_TRACE(name);
        const bool isSystem = std::string(name) == "SystemConfig";
        GameConfig* row = GameConfig::getConfig(name, 3);
        ASSERT_NE(row, nullptr);
        bool keepsNoName = std::find(unnamed.begin(), unnamed.end(), name) != unnamed.end();
        EXPECT_EQ(row->tableName, keepsNoName ? "" : name);
        // The settings row keeps its fixed id; the rows without a level read no "lockLevel".
        EXPECT_EQ(row->gid, isSystem ? 1 : 3);
        bool readsLockLevel = !isSystem && !keepsNoName;
        EXPECT_EQ(row->lockLevel, readsLockLevel ? 2 : 0);
    }
}

TEST_F(GameConfigTest, BaseOperations) {
    auto* item = ItemConfig::generateByAmf(object({{"gid", integer(101)}, {"lockLevel", integer(4)}}));
    ASSERT_NE(item, nullptr);
    // The name is put together from the table name, the word "name" and the gid, so it depends on
    // both fields being set.
    EXPECT_EQ(item->getName(), "ItemConfig:name:101");
    EXPECT_EQ(item->getDesc(), "ItemConfig:desc:101");
    EXPECT_EQ(item->getMaxNum(), -1);
    EXPECT_EQ(item->getCurNum(), 0);
    EXPECT_FALSE(item->isUnlock());  // no host player
    // The row unlocks at level 4: level 3 is not enough, and reaching the level exactly is. With
    // no level source, the row counts as locked.
    setHostLevel(3);
    EXPECT_FALSE(item->isUnlock());
    setHostLevel(4);
    EXPECT_TRUE(item->isUnlock());
    // A null node gives no row at all, while a scalar node gives a row with its defaults.
    EXPECT_EQ(ItemConfig::generateByAmf(null()), nullptr);
    EXPECT_EQ(ItemConfig::generateByAmf(nullptr), nullptr);
}

TEST_F(GameConfigTest, NameOverrides) {
    auto* pack = IngotConfig::generateByAmf(object({{"gid", integer(2)}, {"count", integer(550)}}));
    ASSERT_NE(pack, nullptr);
    // The pack is named after its count, not after its gid.
    EXPECT_EQ(pack->getName(), "550宝石");
    auto* position = GuildPositionConfig::generateByAmf(object({{"gid", integer(3)}}));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->getName(), "");
}

TEST_F(GameConfigTest, ExperienceTableByLevel) {
    load(object({{"PlayerExpSheetConfig",
                  object({{"1", object({{"gid", integer(1)}, {"maxExp", integer(50)}})},
                          {"2", object({{"gid", integer(2)}, {"maxExp", integer(130)}})}})}}));
    EXPECT_EQ(PlayerExpSheetConfig::getExp(2), 130);
    // A level without a row gives 0 instead of failing.
    EXPECT_EQ(PlayerExpSheetConfig::getExp(3), 0);
    // This table leaves tableName empty, so the name begins with the colon.
    EXPECT_EQ(GameConfig::getConfig("PlayerExpSheetConfig", 1)->getName(), ":name:1");
}

}  // namespace
