/*
 * Checks what an item row derives from the host and from other tables: stock, materials, art paths
 * and values adjusted by machine stars. Each test stores rows under ids of its own, then asks the
 * row itself. Several getters are called before bareHost as well, because they must give a plain
 * answer while no host exists. The order of calls therefore matters: moving bareHost up would lose
 * those checks.
 */
#include "model/ItemConfig.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "model/BuildingConfig.h"
#include "tests/model/PlayerFixture.h"

using amftree::integer;
using amftree::text;

namespace {

class ItemConfigTest : public PlayerFixture {
protected:
    // An item row of the test's own (ids no sample row uses) stored in a given storage kind.
    ItemConfig* item(int id, int putType, const std::string& material = "") {
        // putRow puts the row into the config table, so that code looking it up by id finds it,
        // and hands it back for direct calls.
        return putRow(ItemConfig::generateByAmf(amftree::object(
            {{"gid", integer(id)}, {"putType", integer(putType)}, {"material", text(material)}})));
    }
};

TEST_F(ItemConfigTest, CurrentNumberIsTheHostsStockOfTheItem) {
    ItemConfig* food = item(91101, ItemConfig::kGranaryGoods);
    ItemConfig* good = item(91102, ItemConfig::kWarehouseGoods);
    // Storage kind 0 is neither granary nor warehouse; its stock must still be found by getCurNum.
    ItemConfig* other = item(91103, 0);
    EXPECT_EQ(food->getCurNum(), 0);  // no host
    mox::Player* player = bareHost(5);
    EXPECT_EQ(food->getCurNum(), 0);  // never had any
    player->addItems(91101, 4, false);
    player->addItems(91102, 2, false);
    player->addItems(91103, 7, false);
    EXPECT_EQ(food->getCurNum(), 4);
    EXPECT_EQ(good->getCurNum(), 2);
    EXPECT_EQ(other->getCurNum(), 7);
    // The same stock is visible through the getter of its storage kind: granary goods as foods,
    // warehouse goods as goods.
    EXPECT_EQ(player->getFoods(91101), 4);
    EXPECT_EQ(player->getGoods(91102), 2);
}

TEST_F(ItemConfigTest, MaterialsAsADictionary) {
    ItemConfig* bread = item(91104, ItemConfig::kWarehouseGoods, "91101:3;91102:1");
    ItemConfig* seed = item(91105, ItemConfig::kGranaryGoods);
    EXPECT_EQ(bread->getMaterial(), nullptr);  // no host
    bareHost(5);
    // Each id:count pair becomes one entry, with the id as a text key and the count as the value.
    engine::Dictionary* need = bread->getMaterial();
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(need->count(), 2u);
    EXPECT_EQ(intIn(need, "91101"), 3);
    EXPECT_EQ(intIn(need, "91102"), 1);
    // An item without materials gives null and not an empty dictionary, so callers must test for
    // it.
    EXPECT_EQ(seed->getMaterial(), nullptr);
}

TEST_F(ItemConfigTest, PictureAndClipFallBackWhenTheirFilesAreMissing) {
    // Only 91101 gets files, so 91102 has to fall back for both paths.
    addArt({"var/item/91101.png", "var/animation/item/91101.ani"});
    ItemConfig* drawn = item(91101, 1);
    ItemConfig* bare = item(91102, 1);
    engine::LogCapture log;
    EXPECT_EQ(drawn->getImage(), "var/item/91101.png");
    // The file is registered with its .ani ending, but the path is returned without it.
    EXPECT_EQ(drawn->getAni(), "var/animation/item/91101");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(bare->getImage(), "defaultImage.png");
    EXPECT_EQ(bare->getAni(), "var/animation/item/100031");
    // The single line comes from the missing clip; falling back to the default picture is silent.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("----------------------------ItemAni not exist 91102"));
}

// The worked examples: 100 x 1.15 lies just below 115 in double precision and pays 114; a time cut
// of 10 takes 3600 s to 3240 s; without the machine on the farm the plain values stand.
TEST_F(ItemConfigTest, StarAdjustedValuesAreTruncatedLikeTheServers) {
    // starEff pairs an effect kind with a percentage: kind 1 raises the order gold by 15, and kind
    // 3 below shortens the production time by 10. Both machines have one star step, at 10
    // experience.
    putRow(BuildingConfig::generateByAmf(amftree::object(
        {{"gid", integer(91900)}, {"starExp", amftree::array({integer(10)})}, {"starEff", text("1:15")}})));
    putRow(BuildingConfig::generateByAmf(amftree::object(
        {{"gid", integer(91901)}, {"starExp", amftree::array({integer(10)})}, {"starEff", text("3:10")}})));
    // machineId is the link through which the item finds the machine whose stars count.
    ItemConfig* bread = putRow(ItemConfig::generateByAmf(amftree::object(
        {{"gid", integer(91201)}, {"machineId", integer(91900)}, {"orderGold", integer(100)}})));
    ItemConfig* cake = putRow(ItemConfig::generateByAmf(amftree::object(
        {{"gid", integer(91202)}, {"machineId", integer(91901)}, {"productTime", integer(3600)}})));
    mox::Player* player = bareHost(10);
    EXPECT_EQ(bread->curOrderGold(), 100);
    EXPECT_EQ(cake->curProductNeedTime(), 3600);
    place({{"cid", integer(91900)}, {"status", integer(2)}});
    place({{"cid", integer(91901)}, {"status", integer(2)}});
    // 10 experience just reaches the first star of each machine; the new values appear without
    // reloading the item rows.
    player->addBuildStarExp(91900, 10);
    player->addBuildStarExp(91901, 10);
    EXPECT_EQ(bread->curOrderGold(), 114);
    EXPECT_EQ(cake->curProductNeedTime(), 3240);
}

}  // namespace
