#pragma once

// Recording stand-ins for the placeholder managers and layers: each call (and each destruction)
// lands in one shared log, so tests see the order of the per-frame tick and of the restart.

#include <functional>
#include <string>
#include <vector>

#include "model/ConsumeHelper.h"
#include "model/ExploreManager.h"
#include "model/PlayerManager.h"
#include "net/MoxWebSocketManager.h"
#include "state/DataManager.h"
#include "ui/DialogManager.h"
#include "ui/TipManager.h"
#include "ui/WindowManager.h"
#include "views/economy/PlayerOrderManager.h"
#include "views/social/FriendManager.h"
#include "world/BuildingManager.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MoveAbleManager.h"

inline std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs "~Name" when the singleton is destroyed.
template <typename T>
class DestroyProbe : public T {
public:
    explicit DestroyProbe(std::string name) : name_(std::move(name)) {}
    ~DestroyProbe() override { probeLog().push_back("~" + name_); }

private:
    std::string name_;
};

template <typename T>
void installDestroyProbe(const char* name) {
    T::replaceInstance(new DestroyProbe<T>(name));
}

class QueueProbe : public DataManager {
public:
    static QueueProbe* create() { return new QueueProbe(); }
    void tickForSubmitCommand() override { probeLog().push_back("queue"); }
};

// The action layer without a channel behind the queue: the reward list asked for on entering the game
// is only logged.
class PlayerActionsProbe : public PlayerManager {
public:
    void getRewardListAction() override { probeLog().push_back("reward list"); }
};

class WindowsProbe : public WindowManager {
public:
    void tick(float) override { probeLog().push_back("windows"); }
    void showCapacityNoEnough(int kind) override { probeLog().push_back("capacity " + std::to_string(kind)); }
    void showBuyMoneyWindows() override { probeLog().push_back("buy money"); }
    void showBuyGoldWindows() override { probeLog().push_back("buy gold"); }
};

class FriendsProbe : public FriendManager {
public:
    void checkNeedReq() override { probeLog().push_back("friends"); }
};

class GridProbe : public mox::GridLayer {
public:
    static GridProbe* create() {
        auto* layer = new GridProbe();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void tick(float) override { probeLog().push_back("grid"); }
};

class HomeProbe : public HomeLayer {
public:
    static HomeProbe* create() { return createWithPriority<HomeProbe>(-301000); }
    void tick(float) override { probeLog().push_back("home"); }
};

// Remembers every message dialog with its answer callback.
class DialogsProbe : public DialogManager {
public:
    struct Shown {
        std::string title;
        std::string text;
        Answer answer;
        int style;
    };
    std::vector<Shown> messages;
    std::vector<std::string> maintenance;
    int quitConfirms = 0;

    void showCommonMessage(const std::string& title, const std::string& text, Answer answer,
                           int style) override {
        probeLog().push_back("dialog");
        messages.push_back({title, text, std::move(answer), style});
    }
    void showSystemInRemian(const std::string& text) override { maintenance.push_back(text); }
    void showConfirmQuitDialog() override { ++quitConfirms; }
};
