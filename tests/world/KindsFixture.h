#pragma once

// The farm map with the building kinds for the world tests: the registered map grid, a home screen
// that records the fly-ins it is asked for (its panels are the real ones), recorders at the window,
// tip and dialog seams, the command queue (batched commands stay visible in it), the wall clock
// following the virtual clock, and helpers that put buildings on the map and run frames.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "tests/world/WorldFixture.h"
#include "ui/GameView.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/ItemSelectListLayer.h"
#include "world/OperateLayer.h"

namespace kinds_test {

class KindWindows : public WindowManagerSeam {
public:
    std::vector<std::string> calls;
    engine::RefPtr<engine::Dictionary> lastNeed;
    MaterialCallback lastCallback;
    Callback lastAnswer;

    void showBuyMaterial(engine::Dictionary* need, MaterialCallback callback, int) override {
        calls.push_back("buyMaterial");
        lastNeed = need;
        lastCallback = std::move(callback);
    }
    void showBuyMoneyWindows() override { calls.push_back("buyMoney"); }
    void showCapacityNoEnough(int kind) override { calls.push_back("capacity" + std::to_string(kind)); }
    void showUseLastItemWindows(engine::Dictionary* items, Callback answer) override {
        calls.push_back("useLastItem");
        lastNeed = items;
        lastAnswer = std::move(answer);
    }
    // The count of one id in the last need shown.
    int needOf(int id) const {
        auto* count =
            lastNeed ? dynamic_cast<engine::Integer*>(lastNeed->objectForKey(std::to_string(id))) : nullptr;
        return count ? count->getValue() : 0;
    }
};

class KindDialogs : public DialogManagerSeam {
public:
    int outOfStep = 0;
    void throwDataNoSync() override { ++outOfStep; }
};

class KindTips : public TipManagerSeam {
public:
    std::vector<std::string> tips;
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
};

// The home screen; every fly-in asked of it is recorded (with its delay; -1 for a queued one).
class RecordingHome : public HomeLayer {
public:
    struct FlyIn {
        int item;
        int count;
        engine::Point from;
        float delay;
        bool gain;
    };
    std::vector<FlyIn> flyIns;

    static RecordingHome* create(int priority) { return createWithPriority<RecordingHome>(priority); }

    void showGetItem(int item, int count, const engine::Point& from) override {
        flyIns.push_back({item, count, from, -1, true});
    }
    void showItemDrop(int item, int count, const engine::Point& from) override {
        flyIns.push_back({item, count, from, -1, false});
    }
    void showGetItemWithDelay(int item, int count, const engine::Point& from, float delay) override {
        flyIns.push_back({item, count, from, delay, true});
    }
    void showItemDropWithDelay(int item, int count, const engine::Point& from, float delay) override {
        flyIns.push_back({item, count, from, delay, false});
    }
    // The gains as "item:count@delay", in order.
    std::vector<std::string> gains() const {
        std::vector<std::string> out;
        for (const FlyIn& f : flyIns) {
            if (f.gain) {
                char text[64];
                std::snprintf(text, sizeof text, "%d:%d@%.1f", f.item, f.count, f.delay);
                out.emplace_back(text);
            }
        }
        return out;
    }

protected:
    RecordingHome() = default;
    friend class engine::Layer;
};

class KindsFixture : public world_test::WorldFixture {
protected:
    static constexpr float kFrame = 1.0f / 30;
    static constexpr int kHomePriority = -301000;

    void SetUp() override {
        WorldFixture::SetUp();
        // Crops grow and clips play as the frames run.
        setWallClockSource([this] { return kNow + clock().now(); });
        windows_ = new KindWindows();
        WindowManagerSeam::replaceImplementation(windows_);
        dialogs_ = new KindDialogs();
        DialogManagerSeam::replaceImplementation(dialogs_);
        tips_ = new KindTips();
        TipManagerSeam::replaceImplementation(tips_);
        GameViewSeam::install(
            []() -> GameViewSeam* { return GameView::exists() ? GameView::getInstance() : nullptr; });
        AudioManager::Destroy();
        grid_ = makeGrid();
        home_ = RecordingHome::create(kHomePriority);
        scene()->addChild(home_, 1000);
        GameView::getInstance()->setHomeLayer(home_);
        DataManager* queue = DataManager::create();
        GameData::getInstance()->replaceDataManager(queue);
        queue->release();  // held by the global state
    }

    void TearDown() override {
        AudioManager::Destroy();
        if (home_)
            home_->removeFromParent();
        home_ = nullptr;
        WorldFixture::TearDown();
    }

    // A host at the level with the stock given.
    mox::Player* farmer(int level = 30) {
        mox::Player* player = host();
        player->level = level;
        player->gold = 100000;
        return player;
    }
    static void give(mox::Player* player, int item, int count) { player->addItems(item, count, false); }

    // The building on the host's farm and its layer on the map, made by its kind's manager.
    template <typename Layer = BuildingLayer>
    Layer* place(Building* record) {
        BuildingLayer* layer = BuildingManager::createBuild(record);
        EXPECT_TRUE(layer);
        if (!layer)
            return nullptr;
        layer->initWithBuild(record);
        grid_->addBuildWithoutCheck(layer);
        auto* kind = dynamic_cast<Layer*>(layer);
        EXPECT_TRUE(kind) << "the kind's own layer";
        return kind;
    }
    template <typename Layer = BuildingLayer>
    Layer* placeNew(int kind, int objectId, int x, int y, mox::Player* owner, int status = Building::kIdle) {
        Building* record = building(kind, objectId, x, y, owner);
        record->status = status;
        return place<Layer>(record);
    }

    // Frames of the map: the grid's tick (as the root layer runs it) and the director's.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            grid_->tick(kFrame);
            stepFrames(1);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }

    // The screen point over the middle of a tile.
    static engine::Point screenOf(int x, int y) {
        return GameMapUtil::getScreenPositionByTileRect(
            engine::Rect(static_cast<float>(x), static_cast<float>(y), 1, 1), 1);
    }
    // The screen point over cell i of the open overlay's strip.
    engine::Point stripCell(int i) {
        OperateLayer* overlay = home_->getOperateLayer();
        EXPECT_TRUE(overlay);
        return overlay ? overlay->getStrip()->convertToWorldSpace(engine::Point(50.0f + 100.0f * i, 80))
                       : engine::Point();
    }
    // A finger presses strip cell i, drags over the tiles and lifts.
    void dragItem(int cell, const std::vector<std::pair<int, int>>& tiles) {
        touchBegan(stripCell(cell));
        for (const auto& [x, y] : tiles)
            touchMoved(screenOf(x, y));
        touchEnded(tiles.empty() ? stripCell(cell) : screenOf(tiles.back().first, tiles.back().second));
    }

    static std::vector<std::string> queued() { return GameData::getInstance()->getDataManager()->getQueue(); }
    static std::vector<std::string> sounds() { return AudioManager::getInstance()->soundQueue(); }
    static bool played(const std::string& sound) {
        for (const std::string& s : sounds()) {
            if (s == sound)
                return true;
        }
        return false;
    }
    static ItemConfig* item(int id) { return GameConfig::getRow<ItemConfig>(id); }

    KindWindows* windows_ = nullptr;
    KindDialogs* dialogs_ = nullptr;
    KindTips* tips_ = nullptr;
    RecordingHome* home_ = nullptr;
};

}  // namespace kinds_test
