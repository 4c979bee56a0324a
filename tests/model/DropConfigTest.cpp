/*
 * Checks drops and gift card exchanges against answers worked out from the player's random key.
 * One draw turns the key k into 2k + 1, so the final key proves how many draws were made as well
 * as what they picked: 12345 becomes 24691 after one and 49383 after two. The tests therefore set
 * the key before the action and compare it afterwards. Rows come from the sample tables, or are
 * built from a small object where a special shape is needed.
 */
#include "model/DropConfig.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "model/CardBonusConfig.h"
#include "model/CollectDropConfig.h"
#include "tests/model/PlayerFixture.h"

namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Keeps the dictionary's own order, so comparing two lists checks the order of the picks as well
// as their counts. The cast is unchecked and relies on each value being an Integer.
Items entries(engine::Dictionary* result) {
    Items items;
    for (const auto& [id, value] : *result)
        items.emplace_back(id, static_cast<engine::Integer*>(value)->getValue());
    return items;
}

class DropConfigTest : public PlayerFixture {};

// Known answers of the sample drop tables: the draw is seed x 214013 + 2531011, bits 16-30, rem total.
TEST_F(DropConfigTest, DrawsEachTypeOfTable) {
    struct Case {
        int table;
        int level;
        long long key;
        Items result;
        long long finalKey;
    };
    // Table 2 at level 5 has a total weight of 10, and 7584 rem 10 = 4. The first weight, 3, is
    // below 4 and the running sum 3 + 3 = 6 is not, so the second entry is taken. In the last case
    // five picks cost five draws: 24691, 49383, 98767, 197535, 395071.
    const Case cases[] = {
        // Four equal entries: 7584 rem 4 = 0 picks the first; one draw.
        {1, 5, 12345, {{"101", 3}}, 24691},
        // Weights 3, 3, 2, 2 (705 needs level 3, so 3, 3, 2 at level 1).
        {2, 5, 12345, {{"702", 1}}, 24691},
        // type 1: two different entries of num pieces, two draws.
        {3, 5, 12345, {{"813", 1}, {"812", 1}}, 49383},
        {5, 5, 12345, {{"811", 2}}, 24691},
        // Every entry above the level: empty, no draw.
        {1, 0, 12345, {}, 12345},
        // typeNum 5 of eight candidates (110010 needs level 3).
        {6, 5, 12345, {{"1", 200}, {"8", 1}, {"101", 5}, {"201", 3}, {"2", 1}}, 395071},
    };
    for (const Case& c : cases) {
        mox::Player* player = bareHost(c.level);
        player->randomKey = c.key;
        DropConfig* row = GameConfig::getRow<DropConfig>(c.table);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(entries(row->dropItem()), c.result) << "table " << c.table << " level " << c.level;
        EXPECT_EQ(player->randomKey, c.finalKey) << "table " << c.table;
    }
}

TEST_F(DropConfigTest, TypeNumBeyondCandidatesStopsWhenTheyRunOut) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    // The row is built directly and not put into a table, which is enough because dropItem is
    // called on the row itself.
    DropConfig* row = DropConfig::generateByAmf(amftree::object({{"gid", amftree::integer(90)},
                                                                 {"items", amftree::text("101:2,201:4")},
                                                                 {"typeNum", amftree::integer(5)}}));
    Items got = entries(row->dropItem());
    EXPECT_EQ(got.size(), 2u);
    // One draw per pick: over a total of 2, then over the last candidate's 1.
    EXPECT_EQ(player->randomKey, 49383);
}

TEST_F(DropConfigTest, WeightedWalkFavoursTheFirstEntry) {
    // Weights 3 and 1: every draw value 0..3 stops at the first entry; 2 and 2: only 3 reaches the second.
    mox::Player* player = bareHost(5);
    // The third number of an entry is its weight. The walk stops at the first running sum that is
    // not below the draw value, so with weights 2 and 2 the value 2 still belongs to the first
    // entry.
    struct Case {
        const char* items;
        long long key;
        const char* picked;
    };
    // Keys 100..103 draw 365, 368, 371, 374 (rem 4 = 1, 0, 3, 2).
    const Case cases[] = {{"101:1:3,201:1:1", 100, "101"},
                          {"101:1:3,201:1:1", 103, "101"},
                          {"101:1:2,201:1:2", 101, "101"},
                          {"101:1:2,201:1:2", 102, "201"}};
    for (const Case& c : cases) {
        // Set again for each case, since the drop before has moved the key on.
        player->randomKey = c.key;
        DropConfig* row = DropConfig::generateByAmf(amftree::object({{"items", amftree::text(c.items)},
                                                                     {"type", amftree::integer(3)},
                                                                     {"typeNum", amftree::integer(1)}}));
        Items got = entries(row->dropItem());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, c.picked) << c.items << " key " << c.key;
    }
}

TEST_F(DropConfigTest, UnknownIdIsSkippedAndDeclaredOutOfStep) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    // The unknown id stands first and just one pick is asked for, so a drop that counted it as a
    // candidate could choose it. With it left out, 101 is the sole candidate.
    DropConfig* row = DropConfig::generateByAmf(
        amftree::object({{"items", amftree::text("999999:1,101:2")}, {"typeNum", amftree::integer(1)}}));
    EXPECT_EQ(entries(row->dropItem()), (Items{{"101", 2}}));
    EXPECT_EQ(dialogs_->outOfStep, 1);
    engine::Array* may = row->getMayBeDropItem();
    // The list of possible drops leaves the unknown id out too, and holds plain ids without
    // counts.
    ASSERT_EQ(may->count(), 1u);
    EXPECT_EQ(static_cast<engine::Integer*>(may->objectAtIndex(0))->getValue(), 101);
}

TEST_F(DropConfigTest, CollectDropUsesTheRandomTypeOrTheFirstTable) {
    mox::Player* player = bareHost(5);
    CollectDropConfig* collect = GameConfig::getRow<CollectDropConfig>(1);
    ASSERT_NE(collect, nullptr);
    // The random type works as an index into the row's drop tables: 0 gives table 1 and 1 gives
    // table 4. Both -1 and 2 lie outside the list and fall back to the first table.
    for (auto [randomType, table] : {std::pair{0, 1}, {1, 4}, {-1, 1}, {2, 1}}) {
        player->randomType = randomType;
        ASSERT_NE(collect->dropConfigByPlayer(), nullptr);
        EXPECT_EQ(collect->dropConfigByPlayer()->gid, table) << randomType;
    }
}

TEST_F(DropConfigTest, GiftCardExchange) {
    struct Case {
        long long key;
        Items gained;  // besides the cards spent
        long long finalKey;
    };
    // Row 1: "1:300;2:2" and drop table 5, 3 cards: one draw over 0..2, then the drop's own draws.
    const Case cases[] = {
        {12345, {{"1", 300}}, 24691},  // 7584 rem 3 = 0
        {777, {{"2", 2}}, 1555},
        {1004, {{"821", 2}}, 4019},  // r = 2 runs drop table 5
    };
    for (const Case& c : cases) {
        // A fresh host is needed for each case: a card left from the case before would make the
        // stock 5 - 3 = 2 instead of 1.
        mox::Player* player = bareHost(5);
        player->randomKey = c.key;
        player->addOthers(CardBonusConfig::kGiftCard, 4);
        CardBonusConfig* row = GameConfig::getRow<CardBonusConfig>(1);
        ASSERT_TRUE(row->charge());
        EXPECT_EQ(player->getItems(CardBonusConfig::kGiftCard), 1);
        for (const auto& [id, n] : c.gained) {
            // Ids 1 and 2 are credited to the player's gold and money fields, so they are read
            // there and not as item counts.
            if (id == "1")
                EXPECT_EQ(player->gold, n);
            else if (id == "2")
                EXPECT_EQ(player->money, n);
            else
                EXPECT_EQ(player->getItems(std::atoi(id.c_str())), n) << id;
        }
        EXPECT_EQ(player->randomKey, c.finalKey) << c.key;
    }
}

TEST_F(DropConfigTest, GiftCardShortageSpendsNothing) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    player->addOthers(CardBonusConfig::kGiftCard, 2);
    // The cards are counted before anything is drawn. A refused exchange must leave the key as it
    // was, or later draws would give other results.
    EXPECT_FALSE(GameConfig::getRow<CardBonusConfig>(1)->charge());
    EXPECT_EQ(player->getItems(CardBonusConfig::kGiftCard), 2);
    EXPECT_EQ(player->randomKey, 12345);
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(DropConfigTest, GiftCardRowWithOneEntryAndNoDropGrantsNothingOnAMissingEntry) {
    mox::Player* player = bareHost(5);
    player->addOthers(CardBonusConfig::kGiftCard, 1);
    CardBonusConfig* row =
        CardBonusConfig::generateByAmf(amftree::object({{"items", amftree::text("1:300")},
                                                        {"needCard", amftree::integer(1)},
                                                        {"dropId", amftree::integer(77)}}));
    player->randomKey = 102;  // 371 rem 2 = 1: the second entry, which the row lacks
    // The exchange still counts as done: it answers true and uses its draw, 102 becoming 205,
    // although no gold is granted.
    EXPECT_TRUE(row->charge());
    EXPECT_EQ(player->gold, 0);
    EXPECT_EQ(player->randomKey, 205);
}

}  // namespace
