#pragma once

// The tutorial layer over a sample farm on the map: the buildings' fixture (host player, map grid,
// home screen, virtual clock, commands held or sent to the loopback game server) with the real
// tutorial layer at its place in the stack, registered and installed as the core's tutorial, a dialog
// layer above it, the windows it opens recorded and the Java side's analytics recorded. Tests give the
// layer small scripts of their own.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "javaside/RecordingJavaHelper.h"
#include "model/LevelRewardConfig.h"
#include "model/SystemOrder.h"
#include "onboarding/TutoLayer.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/DialogLayer.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"

namespace tuto_test {

// The windows the tutorial opened, as "levelUp 3", "friends", "order 17", ...
class TutoWindows : public WindowManager {
public:
    std::vector<std::string> opened;
    void showLevelUpWindows(LevelRewardConfig* row) override {
        opened.push_back("levelUp " + std::to_string(row ? row->gid : 0));
    }
    void showFriendInfoWindow() override { opened.push_back("friends"); }
    void showPaperWindow() override { opened.push_back("paper"); }
    void showSettingView(int tab) override { opened.push_back("settings " + std::to_string(tab)); }
    void showNeedReapireWindow(BuildingLayer*) override { opened.push_back("repair"); }
    void showSystemNPCOrder(SystemOrder* order) override {
        opened.push_back("order " + std::to_string(order ? order->gid : 0));
    }
};

class TutoFriends : public FriendManager {
public:
    int backHome = 0;
    void backToHomeAction() override { ++backHome; }
};

constexpr int kTutoPriority = -2200000;
constexpr int kTutoZ = 2200000;

// The real tutorial layer at its place in the stack, registered and installed as the core's tutorial
// in place of a recorder.
inline TutoLayer* installTutoLayer(engine::Node* root) {
    TutoLayerSeam::replaceImplementation(nullptr);
    TutoLayer* tuto = TutoLayer::create(kTutoPriority);
    root->addChild(tuto, kTutoZ);
    GameView::getInstance()->setTutoLayer(tuto);
    TutoLayerSeam::install([]() -> TutoLayerSeam* {
        return GameView::exists() ? GameView::getInstance()->getTutoLayer() : nullptr;
    });
    return tuto;
}

// Whether the node shows a label with the text somewhere inside it (for fixtures on other bases).
inline bool showsText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node); label && label->getString() == text)
        return true;
    for (engine::Node* child : node->getChildren()) {
        if (showsText(child, text))
            return true;
    }
    return false;
}

class TutoFixture : public buildings_test::BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        tutorial_ = nullptr;  // the seam's recorder goes for the real layer
        screens_ = new TutoWindows();
        WindowManager::replaceInstance(screens_);
        friends_ = new TutoFriends();
        FriendManager::replaceInstance(friends_);
        tuto_ = installTutoLayer(scene());
        dialogs_layer_ = DialogLayer::create(kTutoPriority);
        scene()->addChild(dialogs_layer_, kTutoZ);
        GameView::getInstance()->setDialogLayer(dialogs_layer_);
    }

    void TearDown() override {
        tuto_->removeFromParent();
        dialogs_layer_->removeFromParent();
        BuildingsFixture::TearDown();
    }

    // A script of the level: the check starts it at the step and sub-stage, the script runs the
    // steps of the table (any other step does nothing) and records every step it was asked for.
    using Steps = std::map<int, std::function<void(TutoLayer&)>>;
    void giveScript(int level, int firstStep, int subStage, Steps steps) {
        TutoLevelScript script;
        script.check = [this, level, firstStep, subStage](TutoLayer& layer, bool atLevelUp) {
            checks.push_back(atLevelUp);
            layer.levelScript = level;
            layer.stepId = firstStep;
            layer.subStage = subStage;
            layer.next(true);
        };
        script.show = [this, steps = std::move(steps)](TutoLayer& layer) {
            shown.push_back(layer.stepId);
            if (auto found = steps.find(layer.stepId); found != steps.end())
                found->second(layer);
        };
        tuto_->setLevelScript(level, std::move(script));
    }

public:  // the launched game's scenarios search their screens too
    // Whether the node shows a label with the text somewhere inside it.
    static bool shows(engine::Node* node, const std::string& text) { return showsText(node, text); }

protected:
    // The analytics events the Java side was asked to log.
    std::vector<std::string> analytics() {
        std::vector<std::string> names;
        for (const auto& call : java_.callsOf("velquornLogEvent"))
            names.push_back(call.text);
        return names;
    }
    static engine::Point screenCentre() {
        const engine::Size size = engine::Director::getInstance()->getWinSize();
        return {size.width / 2, size.height / 2};
    }

    TutoLayer* tuto_ = nullptr;
    DialogLayer* dialogs_layer_ = nullptr;
    TutoWindows* screens_ = nullptr;
    TutoFriends* friends_ = nullptr;
    javaside::RecordingJavaHelper java_;
    std::vector<bool> checks;  // the flag of every check call
    std::vector<int> shown;    // the steps the script was run for
};

}  // namespace tuto_test
