#pragma once

// The farm map and home screen of the world tests with the real window manager on a window layer (the
// loading view of a farm switch shows there), the friend manager answering the dispatcher, the rich
// sample farm as the host, and the farm switches' notifications recorded in order.

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/world/KindsFixture.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"

namespace friends_test {

class FriendsFixture : public kinds_test::KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        windowLayer_ = WindowLayer::create(-800000);
        scene()->addChild(windowLayer_, 800000);
        GameView::getInstance()->setWindowLayer(windowLayer_);
        WindowManager::Destory();  // the next one takes this window layer
        FriendManagerSeam::install([] { return FriendManager::getInstance(); });
        rich_ = sampleHost("rich");
        for (const char* name : {"VISIT_OTHER_CITY_SUCC", "BACK_TO_HOME_SUCC"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, [this, name](engine::Ref*) { posted_.push_back(name); }, name, nullptr);
        }
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        KindsFixture::TearDown();
    }

    static FriendManager* friends() { return FriendManager::getInstance(); }
    static DataManager* queue() { return GameData::getInstance()->getDataManager(); }
    // Frames until the map has placed every building of the farm it shows.
    void loaded() {
        for (int i = 0; i < 600 && grid_->getLoadingPhase() != 5; ++i)
            frames(1);
    }

    // A fresh command queue holding a reply-awaiting batch, so every later command stays in it.
    static void holdCommands() {
        DataManager* fresh = DataManager::create();
        GameData::getInstance()->replaceDataManager(fresh);
        fresh->release();
        fresh->addCommand(DataManager::kKeepAliveCommand, "", 1);
    }

    WindowLayer* windowLayer_ = nullptr;
    mox::Player* rich_ = nullptr;
    std::vector<std::string> posted_;  // the farm switches' notifications
};

}  // namespace friends_test
