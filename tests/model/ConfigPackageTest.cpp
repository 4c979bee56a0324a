/*
 * Builds configuration packages in memory and loads them back, checking which tables come out and
 * which error a broken package gives. A package is an AMF packet that is compressed and then
 * enciphered, so a test that needs a damaged layer runs these steps itself and changes the bytes
 * between two of them. A load ends in tables or in an error text; rows are then read from the
 * tables directly, or through the configuration made current.
 */
#include "model/ConfigPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "model/DropConfig.h"
#include "model/GameConfig.h"
#include "net/codec/MoxNodePool.h"
#include "tests/model/AmfTree.h"

using namespace amftree;

namespace {

class ConfigPackageTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The current configuration is global and outlives the test body, whose local result held
        // the tables. Clearing it stops a later test from looking up rows there.
        GameConfig::setCurrentConfig(nullptr);
        engine::AutoreleasePool::current().drain();
    }

    // PaperConfig has no rows on purpose: it is the table that must be missing after a load.
    static mox::MoxASObject* sampleRoot() {
        return object({
            {"DropConfig", object({{"3", object({{"gid", integer(3)}, {"items", text("101:1,102:2")}})}})},
            {"PaperConfig", object({})},
            {"SystemConfig", object({{"1", object({{"commitTime", integer(5)}})}})},
        });
    }

    // Enciphering changes the vector in place, so this takes a copy and returns it, which lets a
    // case table use it inside an initializer.
    static std::vector<std::uint8_t> encipheredOf(std::vector<std::uint8_t> compressed) {
        ConfigPackage::encipher(compressed);
        return compressed;
    }
};

TEST_F(ConfigPackageTest, PackedTablesLoadBack) {
    ConfigLoadResult result = ConfigPackage::load(ConfigPackage::pack(sampleRoot()));
    ASSERT_TRUE(result.ok()) << result.error;
    // SystemConfig comes first although the root names it last, so a comparison with the root's
    // own order would fail.
    EXPECT_EQ(result.tables->allKeys(), (std::vector<std::string>{"SystemConfig", "DropConfig"}));
    // getRow takes no tables argument and reads the current configuration, so the loaded tables
    // must be made current first.
    GameConfig::setCurrentConfig(result.tables.get());
    auto* drop = GameConfig::getRow<DropConfig>(3);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->items, "101:1,102:2");
}

// The configuration is the largest tree a process decodes: once its tables are built, the storage of
// its nodes goes back to the system rather than staying resident for a tree that never comes again.
TEST_F(ConfigPackageTest, ALoadGivesTheTreesStorageBack) {
    std::vector<std::pair<std::string, mox::MoxASObject*>> rows;
    for (int id = 1; id <= 5000; ++id)
        rows.push_back({std::to_string(id), object({{"gid", integer(id)}, {"items", text("101:1,102:2")}})});
    const std::vector<std::uint8_t> package = ConfigPackage::pack(object({{"DropConfig", object(rows)}}));
    // The drain has to follow the packing, which still reads the tree through the raw pointers in
    // rows. It comes before the load so that the zero expected below is about the load's own tree.
    engine::AutoreleasePool::current().drain();
    ConfigLoadResult result = ConfigPackage::load(package);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.tables->allKeys(), std::vector<std::string>{"DropConfig"});
    EXPECT_EQ(mox::MoxNodePool::bytesKept(), 0u);
}

TEST_F(ConfigPackageTest, MalformedPackagesAreRefusedWithAReason) {
    std::vector<std::uint8_t> packet = ConfigPackage::encode(sampleRoot());
    std::vector<std::uint8_t> compressed = ConfigPackage::compress(packet);
    std::vector<std::uint8_t> wrongVersion = packet;
    wrongVersion[1] = 0x00;
    std::vector<std::uint8_t> truncatedPacket(packet.begin(), packet.begin() + packet.size() / 2);

    struct Case {
        const char* label;
        std::vector<std::uint8_t> file;
        const char* reason;
    };
    // The cases go inward through the layers: length, deflate stream, packet header, packet body,
    // then the shape of the tables. A case aimed at an inner layer has its outer layers built
    // correctly, or an earlier check would answer for it.
    const Case cases[] = {
        {"too short to decipher", {0x78, 0x9C, 0x01, 0x02, 0x03}, "bad length"},
        {"empty file", {}, "bad length"},
        {"truncated deflate stream",
         encipheredOf(
             std::vector<std::uint8_t>(compressed.begin(), compressed.begin() + compressed.size() / 2)),
         "cannot be inflated"},
        {"plain bytes", std::vector<std::uint8_t>(64, 0x41), "cannot be inflated"},
        {"wrong first bytes", encipheredOf(ConfigPackage::compress(wrongVersion)), "not an AMF packet"},
        {"packet cut short", encipheredOf(ConfigPackage::compress(truncatedPacket)), ""},
        {"row that is not an object",
         ConfigPackage::pack(object({{"ItemConfig", object({{"101", integer(7)}})}})), "not an object"},
        {"root that is not an object", ConfigPackage::pack(array({integer(1)})), "object of tables"},
    };
    for (const Case& c : cases) {
        ConfigLoadResult result = ConfigPackage::load(c.file);
        EXPECT_FALSE(result.ok()) << c.label;
        EXPECT_FALSE(result.error.empty()) << c.label;
        // An empty reason is found in any text, so the packet cut short may fail with any message,
        // as long as there is one.
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.label << ": " << result.error;
    }
}

TEST_F(ConfigPackageTest, NullRowsAndEmptyTablesAreLeftOut) {
    ConfigLoadResult result = ConfigPackage::load(ConfigPackage::pack(object({
        {"ItemConfig", object({{"101", null()}, {"102", object({{"gid", integer(102)}})}})},
        {"OfferConfig", object({})},
    })));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.tables->allKeys(), (std::vector<std::string>{"ItemConfig"}));
    EXPECT_EQ(static_cast<engine::Dictionary*>(result.tables->objectForKey("ItemConfig"))->allKeys(),
              (std::vector<std::string>{"102"}));
}

TEST_F(ConfigPackageTest, TableSharedByAReferenceSurvivesTheFirstTablesRelease) {
    // ItemConfig's value, the integer 1 (04 01), becomes a reference to object 1, the DropConfig table
    // (0a 02): both tables then share one list of rows, which the load frees table by table.
    std::vector<std::uint8_t> packet = ConfigPackage::encode(object({
        {"DropConfig", object({{"3", object({{"gid", integer(3)}, {"items", text("101:1")}})}})},
        {"ItemConfig", integer(1)},
    }));
    // AMF3 writes a key as its length shifted left by one with the low bit set, then its letters:
    // 10 letters give 21, or 0x15. The value's two bytes therefore stand at offsets 11 and 12 of
    // the match.
    const std::string name = "\x15ItemConfig\x04\x01";
    auto at = std::search(packet.begin(), packet.end(), name.begin(), name.end());
    ASSERT_NE(at, packet.end());
    // A reference takes two bytes like the integer it replaces, so nothing after it moves. The
    // root is object 0 and DropConfig's table object 1, and index 1 shifted left is 0x02.
    at[11] = 0x0a;
    at[12] = 0x02;
    std::vector<std::uint8_t> file = ConfigPackage::compress(packet);
    ConfigPackage::encipher(file);

    ConfigLoadResult result = ConfigPackage::load(file);
    ASSERT_TRUE(result.ok()) << result.error;
    for (const char* table : {"DropConfig", "ItemConfig"}) {
        auto* rows = static_cast<engine::Dictionary*>(result.tables->objectForKey(table));
        ASSERT_NE(rows, nullptr) << table;
        EXPECT_EQ(rows->allKeys(), (std::vector<std::string>{"3"})) << table;
    }
}

}  // namespace
