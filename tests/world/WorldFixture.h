#pragma once

// A headless farm map for the world tests: the sample tables as the current configuration, the served
// sample content (map, pictures, clips) in the file lookup, the wall clock fixed, and helpers that
// make players, buildings and expansion areas. The map grid made by makeGrid is the registered one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "model/Building.h"
#include "model/ExpansionConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "tests/support/CoreSeams.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/support/SampleContent.h"
#include "ui/GameView.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"
#include "world/AstartMap.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"

namespace world_test {

struct Area {
    int gid, x, y, w, h;
};

class WorldFixture : public engine::test::HeadlessRuntime {
protected:
    static constexpr double kNow = 1700000000;

    void SetUp() override {
        HeadlessRuntime::SetUp();
        setWallClockSource([] { return kNow; });
        tables_ = testsupport::sampleTables();
        ASSERT_TRUE(tables_);
        GameConfig::setCurrentConfig(tables_.get());
        engine::FileUtils::getInstance()->addSearchPath(testsupport::servedFolder());
    }

    void TearDown() override {
        if (grid_)
            grid_->removeFromParent();
        grid_ = nullptr;
        GameView::destroyInstance();
        MoveAbleManager::Destory();
        BuildingManager::Destory();
        FriendManager::Destory();
        WindowManager::Destory();
        GameData::purgeGameState();
        testsupport::resetCoreSeams();
        GameConfig::setCurrentConfig(nullptr);
        tables_ = nullptr;
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        drainAutoreleasePool();
        HeadlessRuntime::TearDown();
        setWallClockSource({});
    }

    // The registered map grid on the running scene, its view built.
    mox::GridLayer* makeGrid() {
        grid_ = mox::GridLayer::create();
        scene()->addChild(grid_, 100);
        GameView::getInstance()->setGridLayer(grid_);
        grid_->initInfo();
        return grid_;
    }

    static SystemConfig* settings() { return GameData::getSystemConfig(); }

    // A bare host player with the expansion areas opened.
    static mox::Player* host(const std::vector<int>& opened = {}) {
        mox::Player* player = mox::Player::create();
        player->level = 30;
        open(player, opened);
        GameData::getInstance()->setHostPlayer(player);
        return player;
    }
    static void open(mox::Player* player, const std::vector<int>& areas) {
        for (int id : areas)
            player->expanMap(id);
    }
    // A sample player published as the host.
    static mox::Player* sampleHost(const std::string& name) {
        mox::Player* player = mox::Player::generateByAmf(testsupport::sampleRecord(name));
        GameData::getInstance()->setHostPlayer(player);
        return player;
    }

    // A building of a kind at a tile, on the player's list when one is given.
    static Building* building(int kind, int objectId, int x, int y, mox::Player* owner = nullptr,
                              int flip = 0) {
        Building* b = Building::create(kind, objectId, 0);
        b->tx = x;
        b->ty = y;
        b->flip = flip;
        b->status = Building::kIdle;
        if (owner)
            owner->addBuilding(b);
        return b;
    }

    // The expansion table replaced by these areas, in this order (the sample rows, moved).
    void useAreas(const std::vector<Area>& areas) {
        engine::Dictionary* sample = GameConfig::getConfig(ExpansionConfig::kTableName);
        ASSERT_TRUE(sample);
        ASSERT_LE(areas.size(), sample->count());
        std::vector<ExpansionConfig*> rows;
        for (const auto& entry : sample->snapshot())
            rows.push_back(dynamic_cast<ExpansionConfig*>(entry.second));
        engine::Dictionary* table = engine::Dictionary::create();
        for (std::size_t i = 0; i < areas.size(); ++i) {
            ExpansionConfig* row = rows[i];
            row->gid = areas[i].gid;
            row->tx = areas[i].x;
            row->ty = areas[i].y;
            row->tw = areas[i].w;
            row->th = areas[i].h;
            row->preId = 0;
            table->setObject(row, std::to_string(row->gid));
        }
        tables_->setObject(table, ExpansionConfig::kTableName);
    }

    mox::GridLayer* grid_ = nullptr;
    engine::RefPtr<engine::Dictionary> tables_;
};

}  // namespace world_test
