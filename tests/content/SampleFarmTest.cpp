// The sample farm as the map reads it: the layout of the tables and players on the map, the map's
// ground tiles, and the served art of every row (built by the content build into content/served).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/tools/TablePacker.h"
#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/support/JsonFile.h"
#include "ui/ViewCreateHelper.h"

namespace {

const std::string kContent = std::string(FARM_SOURCE_DIR) + "/content/";
const std::string kServed = std::string(FARM_BINARY_DIR) + "/content/served/";

std::vector<std::vector<std::string>> entries(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::stringstream list(text);
    std::string entry;
    while (std::getline(list, entry, ';')) {
        std::vector<std::string> parts;
        std::stringstream fields(entry);
        std::string part;
        while (std::getline(fields, part, ':'))
            parts.push_back(part);
        out.push_back(parts);
    }
    return out;
}

struct Area {
    int x, y, w, h;
};

// Strict overlap: areas that only touch at an edge do not overlap (as the map's road test).
bool overlap(const Area& a, const Area& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class SampleFarm {
public:
    SampleFarm() {
        std::string error;
        EXPECT_TRUE(packer_.readFolder(kContent + "tables", error)) << error;
        for (const auto& [name, rows] : packer_.tables()) {
            for (const Json::Value& row : rows)
                rows_[name][row["gid"].asInt()] = row;
        }
        const Json::Value& settings = row("SystemConfig", 1);
        world = {settings["startTx"].asInt(), settings["startTy"].asInt(), settings["initTW"].asInt(),
                 settings["initTH"].asInt()};
        for (const auto& parts : entries(settings["initRoadInfo"].asString())) {
            if (parts.size() >= 4)
                roads.push_back(
                    {std::stoi(parts[0]), std::stoi(parts[1]), std::stoi(parts[2]), std::stoi(parts[3])});
        }
        for (const auto& parts : entries(settings["unplaceInfo"].asString())) {
            if (parts.size() >= 2)
                noBuild.push_back({std::stoi(parts[0]), std::stoi(parts[1])});
        }
        for (const auto& parts : entries(settings["initObstacleInfo"].asString()))
            obstacles.push_back({std::stoi(parts[0]), std::stoi(parts[1]), std::stoi(parts[2])});
        for (const auto& [gid, area] : rows_["ExpansionConfig"])
            areas.push_back(
                {gid, {area["tx"].asInt(), area["ty"].asInt(), area["tw"].asInt(), area["th"].asInt()}});
    }

    const Json::Value& row(const std::string& table, int gid) { return rows_[table][gid]; }
    const std::map<int, Json::Value>& rows(const std::string& table) { return rows_[table]; }
    const std::vector<std::pair<std::string, Json::Value>>& tables() const { return packer_.tables(); }

    // The footprint of a building of kind cid at (x, y), turned when flipped.
    Area footprint(int cid, int x, int y, bool flip) {
        const Json::Value& kind = row("BuildingConfig", cid);
        const int w = kind["tw"].asInt(), h = kind["th"].asInt();
        return flip ? Area{x, y, h, w} : Area{x, y, w, h};
    }

    // Locked as the map judges it: the first area in table order that overlaps decides.
    bool locked(const Area& rect, const std::set<int>& opened) const {
        for (const auto& [gid, area] : areas) {
            if (overlap(rect, area))
                return opened.count(gid) == 0;
        }
        return false;
    }

    Area world{};
    std::vector<Area> roads;
    std::vector<std::pair<int, int>> noBuild;
    std::vector<std::array<int, 3>> obstacles;  // kind, column, row
    std::vector<std::pair<int, Area>> areas;    // ExpansionConfig rows in table order

private:
    TablePacker packer_;
    std::map<std::string, std::map<int, Json::Value>> rows_;
};

class SampleLayoutTest : public ::testing::TestWithParam<const char*> {};

// Every building of the player, and every initial obstacle it has not cleared, stands inside the world
// (far edges included), on opened land, off the roads and the no-build points, and on tiles of its own.
TEST_P(SampleLayoutTest, EveryBuildingStandsOnOpenedLandInTheWorldOffRoadsAndAlone) {
    SampleFarm farm;
    const Json::Value player = testsupport::readJsonFile(kContent + "players/" + GetParam() + ".json");
    std::set<int> opened, cleaned;
    for (const Json::Value& id : player["expansionIds"])
        opened.insert(id.asInt());
    for (const Json::Value& index : player["cleanObstacleInfo"])
        cleaned.insert(index.asInt());
    std::vector<std::pair<std::string, Area>> placed;
    for (const Json::Value& b : player["buildList"]) {
        placed.emplace_back(
            "building " + b["gid"].asString(),
            farm.footprint(b["cid"].asInt(), b["tx"].asInt(), b["ty"].asInt(), b["flip"].asInt() != 0));
    }
    for (std::size_t i = 0; i < farm.obstacles.size(); ++i) {
        const auto& [kind, x, y] = farm.obstacles[i];
        if (!cleaned.count(static_cast<int>(i)))
            placed.emplace_back("obstacle " + std::to_string(i), farm.footprint(kind, x, y, false));
    }
    ASSERT_GT(placed.size(), 10u);
    const Area& world = farm.world;
    std::map<std::pair<int, int>, std::string> taken;
    for (const auto& [what, rect] : placed) {
        EXPECT_GE(rect.x, world.x) << what;
        EXPECT_GE(rect.y, world.y) << what;
        EXPECT_LE(rect.x + rect.w - 1, world.x + world.w) << what;
        EXPECT_LE(rect.y + rect.h - 1, world.y + world.h) << what;
        EXPECT_FALSE(farm.locked(rect, opened)) << what;
        for (const Area& road : farm.roads)
            EXPECT_FALSE(overlap(rect, road)) << what << " on the road at " << road.x << "," << road.y;
        for (const auto& [px, py] : farm.noBuild) {
            EXPECT_FALSE(rect.x <= px && px <= rect.x + rect.w && rect.y <= py && py <= rect.y + rect.h)
                << what << " holds the no-build point " << px << "," << py;
        }
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            for (int y = rect.y; y < rect.y + rect.h; ++y) {
                auto [at, fresh] = taken.emplace(std::make_pair(x, y), what);
                EXPECT_TRUE(fresh) << what << " overlaps " << at->second << " at " << x << "," << y;
            }
        }
    }
    // The tiles where the tutorial's guide stands and the visitors wander stay free.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {58, 56}, {58, 58}, {65, 60}, {63, 53}, {62, 56}, {59, 56}, {61, 57}})
        EXPECT_FALSE(taken.count({x, y})) << x << "," << y << " holds " << taken[{x, y}];
    for (int x = 58; x <= 61; ++x) {
        for (int y = 57; y <= 59; ++y)
            EXPECT_FALSE(taken.count({x, y})) << x << "," << y;
    }
    // The cart's home beside the order board (its tile + (2, 1), 2 x 4) is free but for the board.
    const Json::Value* board = nullptr;
    for (const Json::Value& b : player["buildList"])
        board = b["cid"].asInt() == 1009 ? &b : board;
    ASSERT_NE(board, nullptr);
    for (int x = (*board)["tx"].asInt() + 2; x < (*board)["tx"].asInt() + 4; ++x) {
        for (int y = (*board)["ty"].asInt() + 1; y < (*board)["ty"].asInt() + 5; ++y) {
            auto at = taken.find({x, y});
            EXPECT_TRUE(at == taken.end() || at->second == "building " + (*board)["gid"].asString())
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Players, SampleLayoutTest, ::testing::Values("new", "rich"));
// The farms of the friends' screens: the game's own farm and two players who are not friends yet.
INSTANTIATE_TEST_SUITE_P(FriendsPlayers, SampleLayoutTest,
                         ::testing::Values("SystemNPC", "stranger-c", "stranger-d"));

class VisitedFarmBoardsTest : public ::testing::TestWithParam<const char*> {};

// A visit centres the map on the achievement board (1000) or the roadside shop (1003): a farm the
// friends' screens visit has both, and its account name is its file's.
TEST_P(VisitedFarmBoardsTest, TheFarmHasTheBoardsAVisitCentresOn) {
    const Json::Value player = testsupport::readJsonFile(kContent + "players/" + GetParam() + ".json");
    EXPECT_EQ(player["name"].asString(), GetParam());
    std::set<int> kinds;
    for (const Json::Value& b : player["buildList"])
        kinds.insert(b["cid"].asInt());
    EXPECT_TRUE(kinds.count(1000));
    EXPECT_TRUE(kinds.count(1003));
}

INSTANTIATE_TEST_SUITE_P(FriendsPlayers, VisitedFarmBoardsTest,
                         ::testing::Values("SystemNPC", "stranger-c", "stranger-d"));

// The sample farm's two friends, visited to buy from their roadside shops and to help a tree.
INSTANTIATE_TEST_SUITE_P(FriendPlayers, SampleLayoutTest, ::testing::Values("friend-a", "friend-b"));

// Each friend's record agrees with the summary the sample farm keeps of it, and holds what a visit
// shows: the achievement board, the roadside shop at (53, 74), advertised listings on sale.
TEST(SampleFriendPlayersTest, EachFriendMatchesTheSampleFarmsSummaryAndHasAShopToVisit) {
    const Json::Value rich = testsupport::readJsonFile(kContent + "players/rich.json");
    for (const char* name : {"friend-a", "friend-b"}) {
        SCOPED_TRACE(name);
        const Json::Value friendPlayer =
            testsupport::readJsonFile(kContent + std::string("players/") + name + ".json");
        const Json::Value& summary = rich["simpleFriendMap"][name];
        EXPECT_EQ(friendPlayer["name"].asString(), name);
        EXPECT_EQ(friendPlayer["level"], summary["level"]);
        EXPECT_EQ(friendPlayer["showName"], summary["showName"]);
        EXPECT_EQ(friendPlayer["imageId"], summary["imageId"]);
        int helper = 0;
        for (const Json::Value& npc : friendPlayer["employInfo"]["employNpcList"])
            helper = npc["isMainHelper"].asInt() > 0 ? npc["configId"].asInt() : helper;
        EXPECT_EQ(helper, summary["npcId"].asInt());
        std::map<int, const Json::Value*> buildings;
        for (const Json::Value& b : friendPlayer["buildList"])
            buildings[b["cid"].asInt()] = &b;
        ASSERT_TRUE(buildings.count(1000));
        ASSERT_TRUE(buildings.count(1003));
        EXPECT_EQ((*buildings[1003])["tx"].asInt(), 53);
        EXPECT_EQ((*buildings[1003])["ty"].asInt(), 74);
        int advertised = 0;
        for (const Json::Value& slot : friendPlayer["playerOrderList"]) {
            EXPECT_EQ(slot["ownName"].asString(), name);
            advertised += slot["status"].asInt() == 1 && slot["ad"].asInt() == 1;
        }
        EXPECT_GT(advertised, 0);
    }
}

// friend-a lists one orange marmalade, an item above the sample farm's level, and its apple tree
// waits for help (status 6, named in treeNeedHelpIDS).
TEST(SampleFriendPlayersTest, FriendAListsALockedItemAndHasATreeWaitingForHelp) {
    SampleFarm farm;
    const Json::Value rich = testsupport::readJsonFile(kContent + "players/rich.json");
    const Json::Value friendA = testsupport::readJsonFile(kContent + "players/friend-a.json");
    int locked = 0;
    for (const Json::Value& slot : friendA["playerOrderList"]) {
        if (slot["status"].asInt() == 1 && slot["itemId"].asInt() == 422)
            locked += slot["itemNum"].asInt();
    }
    EXPECT_EQ(locked, 1);
    EXPECT_GT(farm.row("ItemConfig", 422)["lockLevel"].asInt(), rich["level"].asInt());
    const std::string waiting = friendA["treeNeedHelpIDS"].asString();
    bool found = false;
    for (const Json::Value& b : friendA["buildList"]) {
        if (b["gid"].asString() == waiting) {
            found = true;
            EXPECT_EQ(farm.row("BuildingConfig", b["cid"].asInt())["type"].asInt(), 3);
            EXPECT_EQ(b["status"].asInt(), 6);
        }
    }
    EXPECT_TRUE(found) << waiting;
}

TEST(SampleRoadsTest, TheVisitorsAndTheCartGoOnRoadsInsideTheWorld) {
    SampleFarm farm;
    auto onRoad = [&farm](int x, int y) {
        for (const Area& road : farm.roads) {
            if (overlap({x, y, 1, 1}, road))
                return true;
        }
        return false;
    };
    std::vector<std::pair<int, int>> way;
    for (int x = 40; x <= 59; ++x)
        way.push_back({x, 80});  // the visitors come in along row 80
    for (int y = 58; y <= 80; ++y)
        way.push_back({59, y});  // and up column 59 to where they stand
    for (int y = 57; y <= 79; ++y)
        way.push_back({62, y});  // they leave down column 62
    for (int x = 62; x <= 100; ++x)
        way.push_back({x, 79});  // and along row 79
    for (int x = 40; x <= 100; ++x) {
        for (int y = 77; y <= 80; ++y)
            way.push_back({x, y});  // the cart's 2 x 4 legs through (20, 77), (59, 78), (101, 78)
    }
    for (auto [x, y] : way)
        EXPECT_TRUE(onRoad(x, y)) << x << "," << y;
    for (const Area& road : farm.roads) {
        EXPECT_GE(road.x, farm.world.x);
        EXPECT_LE(road.x + road.w - 1, farm.world.x + farm.world.w);
        EXPECT_LE(road.y + road.h - 1, farm.world.y + farm.world.h);
    }
}

class SampleArtTest : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        ASSERT_TRUE(std::filesystem::is_directory(kServed)) << kServed;
        engine::FileUtils::getInstance()->addSearchPath(kServed, true);
    }

    static bool served(const std::string& name) { return std::filesystem::is_regular_file(kServed + name); }

    static KPXMovieClipStage* clip(const std::string& name) {
        return KPXMovieClipStage::createWithANIFileAndTextureFile(kServed + name + ".ani",
                                                                  (kServed + name + ".png").c_str());
    }
};

TEST_F(SampleArtTest, EveryRowHasThePicturesItsOperationsName) {
    SampleFarm farm;
    for (const auto& [gid, row] : farm.rows("BuildingConfig")) {
        const std::string id = std::to_string(gid);
        const int type = row["type"].asInt();
        // The animated decorations are drawn by their clips, a big one by its small one's (the odd id
        // below); so are a big tree among the obstacles.
        const bool animated = type == 4 && gid >= 10053 && gid <= 10058;
        const bool bigTree = type == 6 && gid >= 2003 && gid <= 2008 && gid % 2 == 0;
        const std::string clipId = std::to_string((animated || bigTree) && gid % 2 == 0 ? gid - 1 : gid);
        EXPECT_EQ(served("var/build/image/" + id + ".png"), !animated) << gid;
        EXPECT_TRUE(served("var/build/icon/" + id + ".png")) << gid;
        if (type == 5) {
            EXPECT_TRUE(served("var/build/image/" + id + "_1.png")) << gid;
        }
        if (type == 2 || type == 3 || type == 6 || animated || gid == 1006) {
            EXPECT_TRUE(served("var/animation/building/" + clipId + ".ani")) << gid;
            EXPECT_TRUE(served("var/animation/building/" + clipId + ".png")) << gid;
        }
    }
    for (const auto& [gid, row] : farm.rows("ItemConfig"))
        EXPECT_TRUE(served("var/item/" + std::to_string(gid) + ".png")) << gid;
    for (const auto& [gid, row] : farm.rows("FeedAnimalConfig")) {
        EXPECT_TRUE(served("var/animal/" + std::to_string(gid) + ".png")) << gid;
        EXPECT_TRUE(served("var/animation/animal/" + std::to_string(gid) + ".ani")) << gid;
    }
    for (const Json::Value& crop : farm.row("BuildingConfig", 10000)["output"])
        EXPECT_TRUE(served("var/animation/item/" + std::to_string(crop.asInt()) + ".ani")) << crop.asInt();
    // The clips the look-ups fall back to.
    for (const char* fallback : {"var/animation/building/10008", "var/animation/building/2003",
                                 "var/animation/item/100031", "var/animation/animal/20000"})
        EXPECT_TRUE(served(std::string(fallback) + ".ani")) << fallback;
    EXPECT_TRUE(served("defaultImage.png"));
}

TEST_F(SampleArtTest, TheMapHasEveryTileTheFarmNames) {
    engine::RefPtr<engine::TMXTiledMap> map(engine::TMXTiledMap::create("map/mytest2.tmx"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapOrientation(), engine::TMXOrientation::Isometric);
    EXPECT_EQ(map->getTileSize(), engine::Size(128, 64));
    engine::TMXLayer* ground = map->layerNamed("ditu");
    ASSERT_NE(ground, nullptr);
    // Ground tiles by name, numbered as the map recipe lists them.
    std::map<std::string, std::uint32_t> gid;
    const Json::Value recipes = testsupport::readJsonFile(kContent + "recipes/map.json");
    for (const Json::Value& recipe : recipes["recipes"]) {
        if (recipe["kind"] == "tilemap") {
            std::uint32_t next = 1;
            for (const Json::Value& tile : recipe["tiles"])
                gid[tile["name"].asString()] = next++;
        }
    }
    auto tile = [&](int x, int y) {
        return ground->tileGIDAt({static_cast<float>(x), static_cast<float>(y)});
    };
    // The path board, the cart's way out to column 20 and in from 101 (2 x 4) and the visitors' exit at
    // column 103 lie on the map.
    const engine::Size size = map->getMapSize();
    EXPECT_GE(size.width, 111);
    EXPECT_GE(size.height, 101);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{20, 77}, {21, 80}, {101, 78}, {102, 81}, {103, 79}})
        EXPECT_EQ(tile(x, y), gid["road"]) << x << "," << y;
    EXPECT_EQ(tile(30, 79), gid["bridge"]);
    // The river's clips stand on water, their shore waves on the bank.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{35, 50}, {33, 58}, {27, 54}, {28, 61}, {34, 67}})
        EXPECT_EQ(tile(x, y), gid["water"]) << x << "," << y;
    for (int y : {41, 47, 53, 59, 65, 71, 75, 62})
        EXPECT_EQ(tile(39, y), gid["shore"]) << y;
    SampleFarm farm;
    for (const Area& road : farm.roads) {
        for (int x = road.x; x < road.x + road.w; ++x) {
            for (int y = road.y; y < road.y + road.h; ++y)
                EXPECT_EQ(tile(x, y), gid["road"]) << x << "," << y;
        }
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 40}, {100, 76}, {57, 51}, {65, 60}})
        EXPECT_TRUE(tile(x, y) == gid["grass"] || tile(x, y) == gid["grass2"]) << x << "," << y;
}

TEST_F(SampleArtTest, WhatTheMapGridDrawsLoads) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/weiqian.plist"));
    for (const char* frame : {"weiqian1.png", "weiqian2.png", "weiqian3.png"})
        EXPECT_NE(frames.spriteFrameByName(frame), nullptr) << frame;
    engine::Texture2D* shade = engine::TextureCache::getInstance().addImage("test1.png");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getContentSize(), engine::Size(128, 64));

    struct Clips {
        const char* file;
        std::vector<const char*> names;
    };
    for (const Clips& c :
         {Clips{"ui/animation/river", {"wait1", "wait2"}},
          Clips{"var/animation/building/2001", {"wait", "clear"}},
          Clips{"var/animation/building/2009", {"wait", "clear"}},
          Clips{"var/animation/building/10008", {"wait1", "wait2", "wait3", "eef1", "eef2", "eef3"}}}) {
        engine::RefPtr<KPXMovieClipStage> stage(clip(c.file));
        ASSERT_TRUE(stage) << c.file;
        for (const char* name : c.names)
            EXPECT_NE(stage->getMovieClipByName(name), nullptr) << c.file << " " << name;
    }
    // Every building picture is as wide as its footprint on the map.
    SampleFarm farm;
    for (int gid : {1001, 10000, 10008, 2001}) {
        const Json::Value& row = farm.row("BuildingConfig", gid);
        engine::Texture2D* picture =
            engine::TextureCache::getInstance().addImage("var/build/image/" + std::to_string(gid) + ".png");
        ASSERT_NE(picture, nullptr) << gid;
        EXPECT_EQ(picture->getPixelsWide(), (row["tw"].asInt() + row["th"].asInt()) * 64) << gid;
    }
}

TEST_F(SampleArtTest, TheGameFontsAndDigitsLoad) {
    for (const std::string& font :
         {std::string("fnt/labelFnt_Hant.fnt"), std::string("fnt/titleFnt_Hant.fnt")}) {
        engine::RefPtr<engine::LabelBMFont> label(engine::LabelBMFont::create("Level 12", font));
        ASSERT_TRUE(label) << font;
        EXPECT_GT(label->getContentSize().width, 40) << font;
        // The farmland's name in both Chinese languages, as the shop card and the order window set it.
        for (const std::string language : {"zh-Hans", "zh-Hant"}) {
            mox::I18nLocal::Table texts;
            mox::I18nLocal::parseStrings(engine::FileUtils::getInstance()->getStringFromFile(
                                             language + "/var/i18/Localizable.strings"),
                                         texts);
            const std::string name = texts["BuildingConfig:name:10000"];
            ASSERT_FALSE(name.empty()) << language;
            engine::RefPtr<engine::LabelBMFont> chinese(engine::LabelBMFont::create(name, font));
            ASSERT_TRUE(chinese) << font;
            EXPECT_GT(chinese->getContentSize().width, 30) << font << " " << language << " " << name;
        }
    }
    engine::RefPtr<engine::LabelAtlas> digits(
        engine::LabelAtlas::create("12/30", ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth,
                                   ViewCreateHelper::kDigitHeight, ViewCreateHelper::kDigitFirstChar));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getContentSize(),
              engine::Size(5 * ViewCreateHelper::kDigitWidth, ViewCreateHelper::kDigitHeight));
}

// --- The tiles the first three tutorial levels name ---------------------------------------------------

// Every tile the guide, the camera and the arrows of the first levels name lies on the map, the
// guide's own tiles stay clear of the new player's buildings, and the arrow over the visited roadside
// shop lies in the world.
TEST_F(SampleArtTest, TheTilesTheFirstTutorialLevelsNameLieOnTheMapAndTheGuideStandsFree) {
    engine::RefPtr<engine::TMXTiledMap> map(engine::TMXTiledMap::create("map/mytest2.tmx"));
    ASSERT_TRUE(map);
    const engine::Size size = map->getMapSize();
    const std::vector<Area> named = {{58, 56, 1, 3}, {59, 56, 1, 1}, {60, 56, 1, 1}, {61, 57, 1, 1},
                                     {62, 56, 1, 1}, {63, 53, 1, 1}, {64, 59, 2, 2}, {61, 60, 1, 2},
                                     {59, 80, 1, 1}, {65, 79, 1, 2}, {70, 80, 1, 1}, {53, 77, 3, 2},
                                     {101, 78, 1, 1}};
    for (const Area& area : named) {
        EXPECT_GE(area.x, 0);
        EXPECT_GE(area.y, 0);
        EXPECT_LE(area.x + area.w, size.width) << area.x << "," << area.y;
        EXPECT_LE(area.y + area.h, size.height) << area.x << "," << area.y;
    }
    SampleFarm farm;
    const Area world{farm.world.x, farm.world.y, farm.world.w + 1, farm.world.h + 1};  // far edges included
    EXPECT_TRUE(overlap({53, 77, 3, 2}, world));
    // Where the guide stands (walking in, beside the shop button's purchases, before the minister).
    const Json::Value player = testsupport::readJsonFile(kContent + "players/new.json");
    const std::vector<std::pair<int, int>> guide = {{58, 56}, {58, 57}, {58, 58}, {59, 56},
                                                    {62, 56}, {61, 57}, {63, 53}};
    for (const Json::Value& building : player["buildList"]) {
        const Area at = farm.footprint(building["cid"].asInt(), building["tx"].asInt(),
                                       building["ty"].asInt(), building["flip"].asInt() != 0);
        for (auto [x, y] : guide)
            EXPECT_FALSE(overlap({x, y, 1, 1}, at)) << building["cid"].asInt() << " on " << x << "," << y;
    }
}

}  // namespace
