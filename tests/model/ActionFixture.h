#pragma once

// The player fixture with the real action layer and command queue (no channel: a send goes nowhere),
// and recorders at the tip and window seams the actions reach.

#include <string>
#include <utility>
#include <vector>

#include "model/PlayerManager.h"
#include "state/DataManager.h"
#include "tests/model/PlayerFixture.h"

class RecordingTips : public TipManagerSeam {
public:
    std::vector<std::string> tips;
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
};

class ActionWindows : public RecordingWindows {
public:
    void showBuyMoneyWindows() override { calls.push_back("buyMoney"); }
    void showCapacityNoEnough(int kind) override { calls.push_back("capacity" + std::to_string(kind)); }
};

class ActionFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        windows_ = new ActionWindows();
        WindowManagerSeam::replaceImplementation(windows_);
        PlayerManager::replaceInstance(new PlayerManager());
        levels_ = nullptr;
        tips_ = new RecordingTips();
        TipManagerSeam::replaceImplementation(tips_);
        freshQueue(false);
    }

    // A new command queue; an awaiting one holds every new command, immediate or not, so that its
    // text stays visible in the queue.
    static void freshQueue(bool awaiting) {
        DataManager* queue = DataManager::create();
        GameData::getInstance()->replaceDataManager(queue);
        queue->release();  // held by the global state
        if (awaiting)
            queue->addCommand(DataManager::kKeepAliveCommand, "", 1);
    }
    static DataManager* commands() { return GameData::getInstance()->getDataManager(); }
    // The command texts waiting in the queue.
    static std::vector<std::string> queued() { return commands()->getQueue(); }

    static PlayerManager* actions() { return PlayerManager::getInstance(); }
    RecordingTips* tips_ = nullptr;
};
