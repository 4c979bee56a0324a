/*
 * Checks what an animal's configuration row works out from the farm: its price factor and limit
 * from the number already owned, the new animal it creates, whether its kind is on show, and which
 * picture and clip it uses. The fixture adds rows for made-up kinds and places pens of animals on
 * the host player, since the row counts through the player's buildings. The host, the visited
 * player and the autorelease pool are shared state, so the tests set and clear them around the
 * calls.
 */
#include "model/FeedAnimalConfig.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/core/Log.h"
#include "model/Animal.h"
#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::text;

namespace {

class FeedAnimalConfigTest : public PlayerFixture {
protected:
    static constexpr int kKind = 91201;

    FeedAnimalConfig* animal(const std::vector<std::pair<std::string, mox::MoxASObject*>>& members,
                             int id = kKind) {
        // The gid goes in first: when a name occurs twice in a row the first member wins, so the
        // id passed here holds.
        std::vector<std::pair<std::string, mox::MoxASObject*>> all = {{"gid", integer(id)}};
        all.insert(all.end(), members.begin(), members.end());
        return putRow(FeedAnimalConfig::generateByAmf(amftree::object(all)));
    }
    // A pen holding animals of the kinds given, placed or in storage.
    static void pen(mox::Player* player, const std::vector<int>& kinds, bool placed = true) {
        Building* building = Building::create(91299, player->nextCurOid(), 0);
        building->aniList = engine::Array::create();
        for (int kind : kinds)
            building->aniList->addObject(Animal::create(kind, player->nextCurOid()));
        if (placed)
            player->addBuilding(building);
        else
            player->addBuildingToRecyle(building);
    }
};

TEST_F(FeedAnimalConfigTest, PriceFactorStepsByTheNumberOwned) {
    struct Case {
        const char* steps;
        int owned;
        float factor;
        int price;  // of 3 pieces
    };
    // The step is chosen by the animal about to be bought, that is owned + 1: with 2 owned, the
    // third reaches "3:1.5". Prices are cut to whole pieces, so 3 * 1.5 = 4.5 becomes 4. In the
    // unsorted text both steps are reached at 7, and "1:1" comes last.
    const Case cases[] = {
        {"1:1;3:1.5;5:2", 0, 1.0f, 3},
        {"1:1;3:1.5;5:2", 1, 1.0f, 3},
        {"1:1;3:1.5;5:2", 2, 1.5f, 4},
        {"1:1;3:1.5;5:2", 3, 1.5f, 4},
        {"1:1;3:1.5;5:2", 4, 2.0f, 6},
        {"1:1;3:1.5;5:2", 9, 2.0f, 6},
        {"5:2;1:1", 6, 1.0f, 3},  // unsorted: the last step reached wins
        {"", 6, 1.0f, 3},
        {"3:1.5;bad", 2, 1.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.steps) + " x" + std::to_string(c.owned));
        mox::Player* player = bareHost(10);
        pen(player, std::vector<int>(static_cast<std::size_t>(c.owned), kKind));
        FeedAnimalConfig* row =
            animal({{"materialFactor", text(c.steps)}, {"material", text("1:3;91202:3")}});
        EXPECT_FLOAT_EQ(row->curMeterialFactor(), c.factor);
        engine::Dictionary* price = row->getMaterial();
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(intIn(price, "1"), c.price);
        EXPECT_EQ(intIn(price, "91202"), c.price);
        // Removes this case's host with its pen. After the last case there is no host at all,
        // which the check below the loop depends on.
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
    EXPECT_EQ(animal({{"material", text("1:3")}})->getMaterial(), nullptr);  // no host
    bareHost(10);
    EXPECT_EQ(animal({})->getMaterial(), nullptr);
}

TEST_F(FeedAnimalConfigTest, CountsLimitsAndNewAnimals) {
    // The limit steps with the player's level: 3 up to level 9 and 5 from level 10.
    FeedAnimalConfig* row = animal({{"numLimits", text("1:3;10:5")}});
    EXPECT_EQ(row->getCurNum(), 0);
    EXPECT_EQ(row->createAnimal(), nullptr);  // no host
    mox::Player* player = bareHost(9);
    pen(player, {kKind, kKind + 1, kKind});
    pen(player, {kKind});
    pen(player, {kKind}, false);  // stored with its animal: not counted
    // The first pen has two of this kind and the second has one; the other kind and the stored pen
    // add nothing.
    EXPECT_EQ(row->getCurNum(), 3);
    EXPECT_EQ(row->getMaxNum(), 3);
    EXPECT_FALSE(row->checkNumLimit(1));
    player->level = 10;
    // Three are owned and the limit is now 5, so 2 more fit exactly and 3 do not.
    EXPECT_TRUE(row->checkNumLimit(2));
    EXPECT_FALSE(row->checkNumLimit(3));
    EXPECT_TRUE(animal({}, kKind + 2)->checkNumLimit(100));  // no limit

    // Remembered so the test can show that the new animal takes the next free oid.
    int oid = player->curOid;
    Animal* made = row->createAnimal();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->cid, kKind);
    EXPECT_EQ(made->gid, oid + 1);
    EXPECT_EQ(made->status, Animal::kHungry);
    EXPECT_EQ(made->ownerId, 0);
    EXPECT_EQ(row->getCurNum(), 3);  // not in a pen yet
}

TEST_F(FeedAnimalConfigTest, AmbientAnimalsAreThoseOfTheFarmOnShow) {
    mox::Player* home = bareHost(5);
    pen(home, {kKind});
    EXPECT_TRUE(FeedAnimalConfig::hasCurAnimal(kKind));
    EXPECT_FALSE(FeedAnimalConfig::hasCurAnimal(kKind + 1));
    mox::Player* visited = mox::Player::create();
    pen(visited, {kKind + 1});
    // From here on the visited farm is asked instead of the host's, so both answers swap; the home
    // pen still exists but no longer counts.
    GameData::getInstance()->setVisitedPlayer(visited);
    EXPECT_FALSE(FeedAnimalConfig::hasCurAnimal(kKind));
    EXPECT_TRUE(FeedAnimalConfig::hasCurAnimal(kKind + 1));
    // The visited player is global state and would otherwise stay on show for later tests.
    GameData::getInstance()->setVisitedPlayer(nullptr);
}

TEST_F(FeedAnimalConfigTest, PictureAndClipFallBackWhenTheirFilesAreMissing) {
    addArt({"var/animal/91201.png", "var/animation/animal/91201.ani"});
    FeedAnimalConfig* drawn = animal({});
    FeedAnimalConfig* bare = animal({}, kKind + 1);
    engine::LogCapture log;
    EXPECT_EQ(drawn->getImage(), "var/animal/91201.png");
    // The clip's path is returned without the ".ani" ending, although the file is looked for with
    // it.
    EXPECT_EQ(drawn->getAni(), "var/animation/animal/91201");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(bare->getImage(), "defaultImage.png");
    EXPECT_EQ(bare->getAni(), "var/animation/animal/20000");
    // Only the missing clip writes a log line; the missing picture falls back silently.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("----------------------------FeedAnimalConfig Ani not exist 91202"));
}

}  // namespace
