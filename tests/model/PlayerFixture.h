#pragma once

// A headless model for the player tests: the sample configuration package as the current tables, the
// server clock fixed at kNow (moved with advance), and recording stand-ins at the window and
// level-up seams (the core's seams to the screens are reset after each test). Sample players come from the
// content build (served/players/<name>.amf).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/FileUtils.h"
#include "model/Building.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "state/ScreenSeams.h"
#include "tests/model/AmfTree.h"
#include "tests/support/CoreSeams.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/support/SampleContent.h"

// What the model asked of the windows.
class RecordingWindows : public WindowManagerSeam {
public:
    std::vector<std::string> calls;
    std::string lastNeed;
    MaterialCallback lastCallback;
    std::function<void(int)> lastAnswer;
    engine::RefPtr<engine::Dictionary> lastItems;

    void showBuyMaterial(engine::Dictionary* need, MaterialCallback callback, int) override {
        calls.push_back("buyMaterial");
        lastItems = need;
        lastCallback = std::move(callback);
    }
    void showBuyMaterial(const std::string& need, MaterialCallback callback, int) override {
        calls.push_back("buyMaterialText");
        lastNeed = need;
        lastCallback = std::move(callback);
    }
    void showUseLastItemWindows(engine::Dictionary* last, std::function<void(int)> answer) override {
        calls.push_back("useLastItem");
        lastItems = last;
        lastAnswer = std::move(answer);
    }
    void showStarLevelUp(Building*) override { calls.push_back("starLevelUp"); }
};

class CountingDialogs : public DialogManagerSeam {
public:
    int outOfStep = 0;
    std::vector<std::string> messages;
    using DialogManagerSeam::showCommonMessage;
    void throwDataNoSync() override { ++outOfStep; }
    void showCommonMessage(const std::string& text) override { messages.push_back(text); }
};

// What the model asked to fly in.
class RecordingFlyIns : public GameViewSeam {
public:
    struct FlyIn {
        int item;
        int count;
        engine::Point from;
        bool operator==(const FlyIn&) const = default;
    };
    std::vector<FlyIn> gains;
    std::vector<FlyIn> spends;

    void showGetItem(int item, int count, const engine::Point& from) override {
        gains.push_back({item, count, from});
    }
    void showDropItem(int item, int count, const engine::Point& at) override {
        spends.push_back({item, count, at});
    }
};

// The map point under the middle of the screen, fixed.
class FixedMapCentre : public GameMapUtilSeam {
public:
    explicit FixedMapCentre(engine::Point centre) : centre_(centre) {}
    engine::Point getMapPositionInScreenCenter() const override { return centre_; }

private:
    engine::Point centre_;
};

class CountingPlayerManager : public PlayerManager {
public:
    int levelUps = 0;
    void playerLevelUp() override { ++levelUps; }
};

class PlayerFixture : public engine::test::HeadlessRuntime {
public:
    // The server clock while a test runs (moved with advance).
    static constexpr double kNow = 1700000000;

protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        setWallClockSource([this] { return kNow + offset_; });
        tables_ = testsupport::sampleTables();
        ASSERT_TRUE(tables_);
        GameConfig::setCurrentConfig(tables_.get());
        windows_ = new RecordingWindows();
        WindowManagerSeam::replaceImplementation(windows_);
        levels_ = new CountingPlayerManager();
        PlayerManager::replaceInstance(levels_);
        dialogs_ = new CountingDialogs();
        DialogManagerSeam::replaceImplementation(dialogs_);
    }

    void TearDown() override {
        GameData::purgeGameState();
        // It outlives a restart, not the engine the test ran on.
        MoxGoldManager::Destory();
        testsupport::resetCoreSeams();
        GameConfig::setCurrentConfig(nullptr);
        GameConfig::setHostLevelSource(nullptr);
        tables_ = nullptr;
        drainAutoreleasePool();
        HeadlessRuntime::TearDown();
        setWallClockSource({});
    }

    void advance(double seconds) { offset_ += seconds; }

    // A recorder of the fly-ins in place of the screens'.
    RecordingFlyIns* recordFlyIns() {
        auto* flyIns = new RecordingFlyIns();
        GameViewSeam::replaceImplementation(flyIns);
        return flyIns;
    }
    // Fly-ins of no place of their own start at this map point.
    static void fixMapCentre(engine::Point centre) {
        GameMapUtilSeam::replaceImplementation(new FixedMapCentre(centre));
    }

    // The decoded record of a sample player.
    static mox::MoxASObject* sampleRecord(const std::string& name) { return testsupport::sampleRecord(name); }

    // A sample player published as the host.
    mox::Player* host(const std::string& name) {
        mox::Player* player = mox::Player::generateByAmf(sampleRecord(name));
        GameData::getInstance()->setHostPlayer(player);
        return player;
    }

    // A bare host player of a level.
    mox::Player* bareHost(int level) {
        mox::Player* player = mox::Player::create();
        player->level = level;
        GameData::getInstance()->setHostPlayer(player);
        return player;
    }

    // A building from record members, placed on the host when there is one.
    static Building* place(const std::vector<std::pair<std::string, mox::MoxASObject*>>& members) {
        Building* building = Building::generateByAmf(amftree::object(members));
        if (mox::Player* player = GameData::getInstance()->getPlayer())
            player->addBuilding(building);
        return building;
    }

    // Puts a row built in the test into its table of the current tables (the table made when absent),
    // under its id, so that a test does not depend on which sample row has which id.
    template <typename Row>
    Row* putRow(Row* row) {
        auto* table = dynamic_cast<engine::Dictionary*>(tables_->objectForKey(Row::kTableName));
        if (table == nullptr) {
            table = engine::Dictionary::create();
            tables_->setObject(table, Row::kTableName);
        }
        table->setObject(row, std::to_string(row->gid));
        return row;
    }

    // Empties Row's table of the current tables (rows put afterwards are the only ones).
    template <typename Row>
    void clearTable() {
        tables_->setObject(engine::Dictionary::create(), Row::kTableName);
    }

    // Empty files at these content paths, found through a search path of the test's own.
    void addArt(const std::vector<std::string>& paths) {
        std::filesystem::path root = std::filesystem::path(writablePath()) / "art";
        for (const std::string& path : paths) {
            std::filesystem::create_directories((root / path).parent_path());
            std::ofstream(root / path).put('\0');
        }
        engine::FileUtils::getInstance()->addSearchPath(root.string() + "/", true);
    }

    static int intIn(engine::Dictionary* map, const std::string& key) {
        auto* value = map ? dynamic_cast<engine::Integer*>(map->objectForKey(key)) : nullptr;
        return value ? value->getValue() : -1;
    }

    RecordingWindows* windows_ = nullptr;
    CountingPlayerManager* levels_ = nullptr;
    CountingDialogs* dialogs_ = nullptr;
    engine::RefPtr<engine::Dictionary> tables_;
    double offset_ = 0;
};
