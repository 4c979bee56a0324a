#pragma once

// The player fixture with the real action layer, a queue that records every command text with its
// immediate flag, and recorders at the tip and window seams the actions reach.

#include <string>
#include <utility>
#include <vector>

#include "app/DataManager.h"
#include "app/TipManager.h"
#include "model/PlayerManager.h"
#include "tests/model/PlayerFixture.h"

class RecordingQueue : public DataManager {
public:
    // "<type>|<args>" and the immediate flag, in queue order.
    std::vector<std::pair<std::string, int>> sent;
    void addCommand(int type, const char* args, int immediate) override {
        sent.emplace_back(std::to_string(type) + "|" + args, immediate);
    }
};

class RecordingTips : public TipManager {
public:
    std::vector<std::string> tips;
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
};

class ActionWindows : public RecordingWindows {
public:
    void showBuyMoneyWindows() override { calls.push_back("buyMoney"); }
    void showCapacityNoEnough(int kind) override { calls.push_back("capacity" + std::to_string(kind)); }
    void showLevelUpWindows(LevelRewardConfig*) override { calls.push_back("levelUp"); }
};

class ActionFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        windows_ = new ActionWindows();
        WindowManager::replaceInstance(windows_);
        PlayerManager::replaceInstance(new PlayerManager());
        levels_ = nullptr;
        tips_ = new RecordingTips();
        TipManager::replaceInstance(tips_);
        queue_ = new RecordingQueue();
        GameData::getInstance()->replaceDataManager(queue_);
        queue_->release();  // held by the global state
    }

    static PlayerManager* actions() { return PlayerManager::getInstance(); }
    std::vector<std::pair<std::string, int>> sent() const { return queue_->sent; }

    RecordingQueue* queue_ = nullptr;
    RecordingTips* tips_ = nullptr;
};
