/*
 * Packs the sample JSON tables, loads the bytes back and compares the resulting rows with the JSON
 * they came from. The fixture keeps both sides: packer_ holds the source rows and config_ the
 * loaded tables, which are published through GameConfig::setCurrentConfig. The static look-ups,
 * getConfig and getRow among them, read that shared configuration, so it must be set before a test
 * body runs and cleared after it. The tests outside the fixture publish nothing: one loads the
 * packages the build produced, the others feed small hand-written sources to a packer of their
 * own.
 */
#include "content/tools/TablePacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "model/BuildingConfig.h"
#include "model/ConfigPackage.h"
#include "model/ExploreConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/PlayerExpSheetConfig.h"
#include "model/SystemActivityConfig.h"
#include "model/SystemConfig.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "tests/support/JsonFile.h"

namespace {

const std::string kTablesDir = std::string(FARM_SOURCE_DIR) + "/content/tables";

// A null list gives an empty vector, the same result the JSON overload gives for a missing key, so
// a field left out of the source compares equal to a list that was never made. The cast is
// unchecked: the list must hold Integer objects only.
std::vector<int> ints(const engine::Array* list) {
    std::vector<int> values;
    if (list == nullptr)
        return values;
    for (engine::Ref* v : *list)
        values.push_back(static_cast<engine::Integer*>(v)->getValue());
    return values;
}

// A null Json::Value has nothing to iterate, so a key that is absent from the row yields an empty
// vector instead of an error.
std::vector<int> ints(const Json::Value& list) {
    std::vector<int> values;
    for (const Json::Value& v : list)
        values.push_back(v.asInt());
    return values;
}

// The sample tables packed, loaded back and published as the current configuration.
class SamplePackageTest : public ::testing::Test {
protected:
    // The steps depend on each other: the folder fills the packer, its root is packed to bytes,
    // and the bytes are loaded into tables. A failed ASSERT here keeps the test body from running,
    // so the tests may rely on a published configuration. TearDown runs even then.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(packer_.readFolder(kTablesDir, error)) << error;
        ConfigLoadResult result = ConfigPackage::load(ConfigPackage::pack(packer_.root()));
        ASSERT_TRUE(result.ok()) << result.error;
        // The member takes a reference because result goes out of scope at the end of SetUp while
        // the published tables are used throughout the test.
        config_ = result.tables;
        GameConfig::setCurrentConfig(config_.get());
    }

    // The published pointer is cleared before config_ lets go of the tables, so the static
    // look-ups never refer to released rows. Draining the pool comes last and frees the
    // autoreleased objects the test left behind.
    void TearDown() override {
        GameConfig::setCurrentConfig(nullptr);
        config_ = nullptr;
        engine::AutoreleasePool::current().drain();
    }

    // The JSON row of a table with that id.
    const Json::Value& source(const std::string& table, int id) const {
        // A reference has to be returned even when no row matches, so the null value is static and
        // outlives the call. Reading a key of it gives null again, and the caller carries on to
        // its comparison after the failure has been recorded.
        static const Json::Value none;
        for (const auto& [name, rows] : packer_.tables()) {
            if (name != table)
                continue;
            for (const Json::Value& row : rows) {
                if (row["gid"].asInt() == id)
                    return row;
            }
        }
        // ADD_FAILURE is used because the fatal assertions return without a value and do not
        // compile in a function that returns one.
        ADD_FAILURE() << "no source row " << table << " " << id;
        return none;
    }

    // Whether an item id names a row that a drop, price or order may give.
    static bool isItemOrBuilding(int id) {
        // Items and buildings live in separate tables but share the id texts of drops and orders,
        // so a row in either table is enough.
        return GameConfig::getConfig("ItemConfig", id) != nullptr ||
               GameConfig::getConfig("BuildingConfig", id) != nullptr;
    }

    TablePacker packer_;
    engine::RefPtr<engine::Dictionary> config_;
};

// Both counts are asserted first: the loop below walks the packer's tables and uses index to step
// through the table names alongside them.
TEST_F(SamplePackageTest, EveryTableLoadsWithItsRowCount) {
    ASSERT_EQ(packer_.tables().size(), GameConfig::kTableCount);
    ASSERT_EQ(config_->count(), GameConfig::kTableCount);
    std::size_t index = 0;
    for (const auto& [name, rows] : packer_.tables()) {
        SCOPED_TRACE(name);
        // The packer must hold the tables in the order of tableNames(), not merely the same set of
        // them.
        EXPECT_EQ(name, GameConfig::tableNames()[index++]);
        engine::Dictionary* table = GameConfig::getConfig(name);
        ASSERT_NE(table, nullptr);
        // Rows are found by gid, so two source rows with the same gid would leave the table with
        // fewer entries than the source has rows.
        EXPECT_EQ(table->count(), rows.size());
        for (const Json::Value& row : rows) {
            GameConfig* loaded = GameConfig::getConfig(name, row["gid"].asInt());
            ASSERT_NE(loaded, nullptr) << row["gid"].asInt();
            if (name != "SystemConfig") {
                EXPECT_EQ(loaded->gid, row["gid"].asInt());
            }
            // A source row may leave lockLevel out, and the loaded row must then read 0.
            EXPECT_EQ(loaded->lockLevel, row.get("lockLevel", 0).asInt()) << row["gid"].asInt();
        }
    }
}

// Takes a few rows that between them cover numbers, texts, integer lists, string lists and floats,
// and compares them with the source. Most expected values are looked up in the JSON, so the sample
// content can be retuned without touching the test; the type constants and the few literal values
// cannot.
TEST_F(SamplePackageTest, ChosenRowsReadTheValuesOfTheirSource) {
    auto* field = GameConfig::getRow<BuildingConfig>(BuildingConfig::kFarmlandId);
    ASSERT_NE(field, nullptr);
    const Json::Value& fieldSource = source("BuildingConfig", BuildingConfig::kFarmlandId);
    EXPECT_EQ(field->type, BuildingConfig::kCropField);
    EXPECT_EQ(field->tw, fieldSource["tw"].asInt());
    EXPECT_EQ(field->tool, fieldSource["tool"].asInt());
    EXPECT_EQ(field->numLimits, fieldSource["numLimits"].asString());
    EXPECT_EQ(ints(field->output.get()), ints(fieldSource["output"]));
    // The name comes back as a key made of table, field and row id, here 10000, which also ties
    // kFarmlandId to that number.
    EXPECT_EQ(field->getName(), "BuildingConfig:name:10000");

    auto* mill = GameConfig::getRow<BuildingConfig>(10009);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->type, BuildingConfig::kMachine);
    EXPECT_EQ(ints(mill->starExp.get()), ints(source("BuildingConfig", 10009)["starExp"]));
    EXPECT_EQ(mill->starEff, source("BuildingConfig", 10009)["starEff"].asString());

    auto* wheat = GameConfig::getRow<ItemConfig>(101);
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->putType, ItemConfig::kGranaryGoods);
    EXPECT_EQ(wheat->material, source("ItemConfig", 101)["material"].asString());
    EXPECT_EQ(ints(wheat->states.get()), ints(source("ItemConfig", 101)["states"]));

    auto* chicken = GameConfig::getRow<FeedAnimalConfig>(20000);
    ASSERT_NE(chicken, nullptr);
    EXPECT_EQ(chicken->materialFactor, source("FeedAnimalConfig", 20000)["materialFactor"].asString());
    EXPECT_EQ(chicken->outputCID, source("FeedAnimalConfig", 20000)["outputCID"].asInt());

    auto* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    ASSERT_NE(settings, nullptr);
    // The source is looked up with the literal 1, so the comparisons below hold only while
    // SystemConfig::kRowId names that same row.
    const Json::Value& settingsSource = source("SystemConfig", 1);
    EXPECT_FLOAT_EQ(settings->soundSeconds, settingsSource["soundSeconds"].asFloat());
    EXPECT_EQ(settings->commitTime, settingsSource["commitTime"].asInt());
    EXPECT_EQ(settings->initObstacleInfo, settingsSource["initObstacleInfo"].asString());
    EXPECT_EQ(settings->serverID, settingsSource["serverID"].asString());

    auto* dock = GameConfig::getRow<ExploreConfig>(1012);
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->dropIDs);
    ASSERT_EQ(dock->dropIDs->count(), source("ExploreConfig", 1012)["dropIDs"].size());
    // This list holds String objects, so it cannot go through ints(), which casts each element to
    // Integer.
    EXPECT_EQ(static_cast<engine::String*>(dock->dropIDs->objectAtIndex(0))->getString(),
              source("ExploreConfig", 1012)["dropIDs"][0].asString());

    auto* contest = GameConfig::getRow<SystemActivityConfig>(2);
    ASSERT_NE(contest, nullptr);
    ASSERT_TRUE(contest->personalRewards);
    // The count is written out here, so changing the number of rewards in row 2 means changing
    // this line too.
    EXPECT_EQ(contest->personalRewards->count(), 3u);

    EXPECT_EQ(PlayerExpSheetConfig::getExp(30), source("PlayerExpSheetConfig", 30)["maxExp"].asInt());
    EXPECT_EQ(GameConfig::getConfig("PlayerExpSheetConfig", 30)->tableName, "");
}

// Pins the ids the sample content must provide. The ranges are closed and without gaps: dropping a
// building, machine, fence or obstacle from the tables, or renumbering one, fails here.
TEST_F(SamplePackageTest, TheFarmIsComplete) {
    for (int id = 1000; id <= 1013; ++id) {
        auto* row = GameConfig::getRow<BuildingConfig>(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->type, BuildingConfig::kFunctionBuilding) << id;
    }
    for (int id = 10008; id <= 10019; ++id) {
        auto* machine = GameConfig::getRow<BuildingConfig>(id);
        ASSERT_NE(machine, nullptr) << id;
        EXPECT_EQ(machine->type, BuildingConfig::kMachine) << id;
        // The link between machine and item is kept on both sides: an item listed in the output of
        // machine 10009 must itself carry machineId 10009. Changing one table without the other
        // breaks the pair.
        for (int item : ints(machine->output.get())) {
            // The fatal check has to come first, since the next line dereferences the same row.
            ASSERT_NE(GameConfig::getRow<ItemConfig>(item), nullptr) << item;
            EXPECT_EQ(GameConfig::getRow<ItemConfig>(item)->machineId, id) << item;
        }
    }
    for (int id = BuildingConfig::kFirstFenceId; id <= BuildingConfig::kLastFenceId; ++id) {
        ASSERT_NE(GameConfig::getRow<BuildingConfig>(id), nullptr) << id;
        EXPECT_TRUE(GameConfig::getRow<BuildingConfig>(id)->isWeiQian());
    }
    for (int id = 2001; id <= 2009; ++id) {
        auto* obstacle = GameConfig::getRow<BuildingConfig>(id);
        ASSERT_NE(obstacle, nullptr) << id;
        EXPECT_EQ(obstacle->type, BuildingConfig::kObstacle);
        // The tool that removes an obstacle must itself be an item with a row.
        EXPECT_NE(GameConfig::getRow<ItemConfig>(obstacle->removeTool), nullptr) << id;
    }
    for (int level = 1; level <= 30; ++level)
        EXPECT_GT(PlayerExpSheetConfig::getExp(level), 0) << level;
    // Together with the loop above this fixes the top level at 30, so adding a level means
    // changing both numbers.
    EXPECT_EQ(GameConfig::getConfig("PlayerExpSheetConfig")->count(), 30u);
    EXPECT_NE(GameConfig::getConfig("GranaryConfig", 2), nullptr);
    EXPECT_NE(GameConfig::getConfig("WarehouseConfig", 2), nullptr);
    EXPECT_NE(GameConfig::getConfig("RoadsideShopConfig", 1), nullptr);
    EXPECT_NE(GameConfig::getConfig("PaperConfig", 1), nullptr);
    EXPECT_NE(GameConfig::getConfig("MysteryBoxConfig", 1), nullptr);
    EXPECT_NE(GameConfig::getConfig("EmployHouseConfig", 1010), nullptr);
    EXPECT_NE(GameConfig::getConfig("ItemConfig", ItemConfig::kPetWhistle), nullptr);
    EXPECT_NE(GameConfig::getConfig("ItemConfig", ItemConfig::kAskForHelp), nullptr);
}

// Works in two passes: the first collects each item text with a label saying where it stands, the
// second parses the texts and checks the ids. The label lets a failure name the table, row and key
// at fault.
TEST_F(SamplePackageTest, EveryNamedItemHasARow) {
    // Every id in an item list text, a drop table or an order names a row.
    std::vector<std::pair<std::string, std::string>> lists;  // where, item list text
    for (const auto& [name, rows] : packer_.tables()) {
        for (const Json::Value& row : rows) {
            for (const char* key : {"material", "rewards", "needItems", "items", "targetIds"}) {
                // A key the row lacks reads as null, which is not a string, so each table
                // contributes just the keys it has. Activity rows whose worldType is 0 or absent
                // are passed over, as a null value converts to 0.
                if (!row[key].isString() ||
                    (name == "SystemActivityConfig" && row["worldType"].asInt() == 0)) {
                    continue;
                }
                std::string text = row[key].asString();
                // Drop tables join entries with ",", the others with ";".
                if (name == "DropConfig")
                    std::replace(text.begin(), text.end(), ',', ';');
                lists.emplace_back(name + " " + row["gid"].asString() + " " + key, text);
            }
        }
    }
    // With nothing collected the loop below would pass without checking a single id, for instance
    // after the keys were renamed.
    ASSERT_FALSE(lists.empty());
    for (const auto& [where, text] : lists) {
        for (const auto& [id, count] : GameConfig::parseItemList(text)) {
            EXPECT_TRUE(isItemOrBuilding(std::stoi(id))) << where << ": " << id;
            EXPECT_GT(count, 0) << where << ": " << id;
        }
    }
    auto* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    for (const std::string& entry : velquorn_split(settings->initObstacleInfo, ";")) {
        // The building id is the first part of each entry: "2003:4:7" would give 2003, which has
        // to be an obstacle row.
        int kind = std::stoi(velquorn_split(entry, ":")[0]);
        ASSERT_NE(GameConfig::getRow<BuildingConfig>(kind), nullptr) << entry;
        EXPECT_EQ(GameConfig::getRow<BuildingConfig>(kind)->type, BuildingConfig::kObstacle) << entry;
    }
}

// Reads the packages from the build folder rather than packing them here, so the content must have
// been built beforehand.
TEST(ServedPackageTest, TheBuiltPackageLoads) {
    std::filesystem::path served = std::filesystem::path(FARM_BINARY_DIR) / "content" / "served" / "amf";
    // Checked first because directory_iterator throws when the folder does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(served)) << served;
    std::size_t packages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(served)) {
        if (entry.path().extension() != ".amf")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator make this a variable; without them the
        // line would declare a function named bytes.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
        ConfigLoadResult result = ConfigPackage::load(bytes);
        ASSERT_TRUE(result.ok()) << entry.path() << ": " << result.error;
        EXPECT_EQ(result.tables->count(), GameConfig::kTableCount);
        ++packages;
    }
    // A folder without packages would otherwise pass, since the loop skips every file with another
    // extension.
    EXPECT_GE(packages, 1u);
    // There is no fixture whose TearDown would drain the pool, so the test does it itself.
    engine::AutoreleasePool::current().drain();
}

// Follows one row through the packer to see which node type each JSON value becomes. A key
// starting with an underscore is a note for the people who edit the tables and leaves no node
// behind.
TEST(TablePackerTest, SourcesBecomeTypedNodesWithoutNotes) {
    TablePacker packer;
    std::string error;
    ASSERT_TRUE(packer.addTable("ItemConfig", testsupport::parseJson(R"({"table": "ItemConfig", "rows": [
        {"gid": 7, "_name": "note", "a": 1, "b": 2.5, "c": "x", "d": true, "e": null, "f": [1, "y"],
         "g": 3000000000}]})"),
                                error))
        << error;
    // The path is table name, then the row's gid as text: the number 7 becomes the key "7".
    mox::MoxASObject* row = packer.root()->valueForKey("ItemConfig")->valueForKey("7");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->valueForKey("_name"), nullptr);
    EXPECT_EQ(row->valueForKey("a")->getType(), mox::kAmfInteger);
    EXPECT_EQ(row->valueForKey("b")->getType(), mox::kAmfDouble);
    EXPECT_EQ(row->valueForKey("c")->getType(), mox::kAmfString);
    EXPECT_EQ(row->valueForKey("d")->getType(), mox::kAmfTrue);
    // An explicit null is kept as a node of its own, unlike the dropped "_name", for which
    // valueForKey returns nullptr.
    EXPECT_EQ(row->valueForKey("e")->getType(), mox::kAmfNull);
    EXPECT_EQ(row->valueForKey("f")->getType(), mox::kAmfArray);
    // 3000000000 is above 2147483647, the largest 32-bit signed integer, so it has to travel as a
    // double to keep its value.
    EXPECT_EQ(row->valueForKey("g")->getType(), mox::kAmfDouble);
    EXPECT_DOUBLE_EQ(row->valueForKey("g")->getDoubleValue(), 3000000000.0);
    engine::AutoreleasePool::current().drain();
}

TEST(TablePackerTest, RefusesMalformedSources) {
    // In order: a document that is no object, rows that are no array, a table name other than the
    // one asked for, a gid given as text, and a row that is no object.
    const char* sources[] = {
        R"([1, 2])",
        R"({"rows": {"gid": 1}})",
        R"({"table": "DropConfig", "rows": []})",
        R"({"rows": [{"gid": "7"}]})",
        R"({"rows": [3]})",
    };
    for (const char* text : sources) {
        // A fresh packer for each text keeps one refused source from influencing the next.
        TablePacker packer;
        std::string error;
        EXPECT_FALSE(packer.addTable("ItemConfig", testsupport::parseJson(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    TablePacker packer;
    std::string error;
    EXPECT_FALSE(packer.readFolder(std::string(FARM_SOURCE_DIR) + "/no-such-folder", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
