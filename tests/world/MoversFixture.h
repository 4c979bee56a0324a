#pragma once

// The movers, the function buildings and their windows on a sample farm, on the buildings' fixture:
// the window layer in the registry with a window manager that records what the figures and buildings
// open (the star, repair and mystery-box windows open for real as well), a tutorial that records its
// hooks, the recording Java side, and the cosmetic draws (GameData::randomValue) answered by a fixed
// generator unless a test scripts them.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/HelloWorld.h"
#include "engine/base/Array.h"
#include "javaside/RecordingJavaHelper.h"
#include "model/CustomerRandom.h"
#include "model/SystemOrder.h"
#include "platform/MoxWebview.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "tests/support/SampleContent.h"
#include "tests/ui/WindowsOnShow.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace movers_test {

// What the figures and buildings opened through the window manager.
class MoverWindows : public WindowManager {
public:
    std::vector<std::string> calls;

    void showSystemOrderView() override { calls.push_back("systemOrder"); }
    void showSystemNPCOrder(SystemOrder* order) override {
        calls.push_back("npcOrder" + std::to_string(order ? order->gid : 0));
    }
    void showRewardWindow(Reward*) override { calls.push_back("reward"); }
    void showAchieveWindow() override { calls.push_back("achievements"); }
    void showCapacityInfo(int kind) override { calls.push_back("capacity" + std::to_string(kind)); }
    void showLuBianXiaoDianWindow() override { calls.push_back("roadside"); }
    void showActivityView() override { calls.push_back("activity"); }
    void showZhuanPanWindow() override { calls.push_back("wheel"); }
    void showPaperWindow() override { calls.push_back("paper"); }
    void showCanReceiveLiPinView() override { calls.push_back("gifts"); }
    void showEmployHouseWindows() override { calls.push_back("tavern"); }
    void showExploreSelectLevelWindows(BuildingLayer*) override { calls.push_back("exploreLevel"); }
    void showExploreNpcSelectWindows(BuildingLayer*, int level) override {
        calls.push_back("exploreParty" + std::to_string(level));
    }
    void showExploreResultWindows(BuildingLayer*) override { calls.push_back("exploreResult"); }
    // These open for real too.
    void showOpenMySteryWindow(int place, int x, int y) override {
        calls.push_back("mysteryBox" + std::to_string(place));
        WindowManager::showOpenMySteryWindow(place, x, y);
    }
    void showNeedReapireWindow(BuildingLayer* layer) override {
        calls.push_back("repair");
        WindowManager::showNeedReapireWindow(layer);
    }
    void showBuildStarInfoWindow(BuildingLayer* layer) override {
        calls.push_back("star");
        WindowManager::showBuildStarInfoWindow(layer);
    }
};

// The tutorial's hooks of the movers and function buildings, recorded; onNext runs inside next().
class MoverTutorial : public buildings_test::Tutorial {
public:
    std::function<void()> onNext;

    void next(bool keepStep) override {
        Tutorial::next(keepStep);
        if (onNext)
            onNext();
    }
    void showMacheTuto() override { calls.push_back("showMacheTuto"); }
    void showSystemOrderTuto() override { calls.push_back("showSystemOrderTuto"); }
    void showNpcSystemOrderDialog() override { calls.push_back("showNpcSystemOrderDialog"); }
    void showJiuGuanTuto() override {
        calls.push_back("showJiuGuanTuto");
        subStage = 1603;  // the tutorial's script takes over, as the real one does
    }
    void showMaTouTuto() override {
        calls.push_back("showMaTouTuto");
        subStage = 1604;
    }
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// The map's geometry for the core.
class MapGeometry : public GameMapUtilSeam {
public:
    engine::Point getCenterPosition(const engine::Rect& tileRect) const override {
        return GameMapUtil::getCenterPosition(tileRect);
    }
    engine::Point getMapPositionInScreenCenter() const override {
        return GameMapUtil::getMapPositionInScreenCenter();
    }
};

class MoversFixture : public buildings_test::BuildingsFixture {
protected:
    static constexpr const char* kGridTick = "grid tick";
    static constexpr const char* kServerClock = "server clock";

    void SetUp() override {
        BuildingsFixture::SetUp();
        windowLayer_ = WindowLayer::create(HelloWorld::kWindowLayerPriority);
        scene()->addChild(windowLayer_, HelloWorld::kWindowLayerZ);
        GameView::getInstance()->setWindowLayer(windowLayer_);
        windowsManager_ = new MoverWindows();
        WindowManager::replaceInstance(windowsManager_);
        tuto_ = new MoverTutorial();
        tutorial_ = tuto_;
        TutoLayerSeam::replaceImplementation(tuto_);
        GameData::getInstance()->setRandomValueSource([this](int a, int b) { return draw(a, b); });
        // The core reaches the movers and the map's geometry as in the game.
        MoveAbleManagerSeam::install([] { return MoveAbleManager::getInstance(); });
        GameMapUtilSeam::replaceImplementation(new MapGeometry());
    }

    void TearDown() override {
        scene()->unschedule(kGridTick);
        scene()->unschedule(kServerClock);
        if (windowLayer_)
            windowLayer_->removeFromParent();
        windowLayer_ = nullptr;
        if (GameData::exists())
            GameData::getInstance()->setRandomValueSource({});
        BuildingsFixture::TearDown();
        ThirdPartyManager::Destroy();
        MoxWebview::Destory();
    }

    // The sample farm on the map, ticked every frame as the root layer does.
    mox::Player* loadTicking(const std::string& name) {
        mox::Player* player = loadFarm(name);
        scene()->schedule([this](float dt) { grid_->tick(dt); }, kGridTick);
        return player;
    }

    // The loopback server, its clock following the test's every frame, holding the player record
    // of the sample farm.
    void connectServer(const std::string& record) {
        connectLoopback();
        ASSERT_TRUE(
            loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/" + record + ".amf"));
        scene()->schedule([this](float) { loopback_->channel.setServerTime(wallNow()); }, kServerClock);
    }

    // The next draws of a range (lower, upper) answer these values, in order.
    void script(int a, int b, std::vector<int> values) {
        auto& queue = scripted_[{a, b}];
        queue.insert(queue.end(), values.begin(), values.end());
    }
    int draw(int a, int b) {
        auto found = scripted_.find({a, b});
        if (found != scripted_.end() && !found->second.empty()) {
            const int value = found->second.front();
            found->second.pop_front();
            return value;
        }
        return random_.rand_int(a, b);
    }

    static MoveAbleManager* movers() { return MoveAbleManager::getInstance(); }
    // The figures of a kind, in list order.
    static std::vector<MoveAbleSprite*> figures(int kind) {
        std::vector<MoveAbleSprite*> found;
        if (engine::Array* list = movers()->getMoveAnimalList()) {
            for (engine::Ref* entry : *list) {
                auto* mover = dynamic_cast<MoveAbleSprite*>(entry);
                if (mover && mover->getKind() == kind)
                    found.push_back(mover);
            }
        }
        return found;
    }
    // The map point of a figure standing on a tile rectangle.
    static engine::Point leftBottom(int x, int y, int w = 1, int h = 1) {
        return GameMapUtil::getLeftBottomPoint(engine::Rect(static_cast<float>(x), static_cast<float>(y),
                                                            static_cast<float>(w), static_cast<float>(h)));
    }
    // The first window of a class on show in the window layer; null when none.
    template <typename Window>
    Window* shownWindow() const {
        return ui_test::firstShown<Window>(windowLayer_);
    }
    // A button of a window's panel, by the tag of its menu and its own.
    static engine::Node* buttonOf(engine::Node* panel, int menuTag, int tag) {
        engine::Node* menu = panel ? panel->getChildByTag(menuTag) : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // Whether an effect sound was played (or looped) since the last clearCalls.
    bool heard(const std::string& sound) const {
        return std::any_of(audio_->calls().begin(), audio_->calls().end(),
                           [&](const std::string& call) { return call.find(sound) != std::string::npos; });
    }

    javaside::RecordingJavaHelper java_;
    WindowLayer* windowLayer_ = nullptr;
    MoverWindows* windowsManager_ = nullptr;
    MoverTutorial* tuto_ = nullptr;
    CustomerRandom random_{7};
    std::map<std::pair<int, int>, std::deque<int>> scripted_;
};

}  // namespace movers_test
