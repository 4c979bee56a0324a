#pragma once

// The economy windows on the rich sample farm, on the buildings' fixture: the window layer in the
// registry with the real window manager behind the core's window seam (so the material gate, the
// actions and the buildings open the real windows), the recording Java side, and the in-process
// loopback game server holding the rich player's record when a test connects it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HelloWorld.h"
#include "devserver/AccountRules.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Menu.h"
#include "javaside/RecordingJavaHelper.h"
#include "model/GameConfig.h"
#include "model/LevelRewardConfig.h"
#include "model/Player.h"
#include "platform/MoxWebview.h"
#include "platform/ThirdPartyManager.h"
#include "state/ScreenSeams.h"
#include "tests/support/SampleContent.h"
#include "tests/ui/WindowsOnShow.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/HomeViewTypes.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/LevelUpWindow.h"
#include "world/HomeContentLayer.h"

namespace economy_test {

class FarmWindowsFixture : public buildings_test::BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        windowLayer_ = WindowLayer::create(HelloWorld::kWindowLayerPriority);
        scene()->addChild(windowLayer_, HelloWorld::kWindowLayerZ);
        GameView::getInstance()->setWindowLayer(windowLayer_);
        WindowManager::Destory();  // made again on the registered window layer
        // The real windows answer the core, in place of the buildings' recorder.
        WindowManagerSeam::replaceImplementation(nullptr);
        windows_ = nullptr;
        WindowManagerSeam::install([]() -> WindowManagerSeam* { return WindowManager::getInstance(); });
        // The fonts the start-up sets for every language.
        LABEL_FNT_FILE = "fnt/labelFnt_Hant.fnt";
        TITLE_FNT_FILE = "fnt/titleFnt_Hant.fnt";
    }
    void TearDown() override {
        rules_.reset();
        if (windowLayer_)
            windowLayer_->removeFromParent();
        windowLayer_ = nullptr;
        BuildingsFixture::TearDown();
        LABEL_FNT_FILE.clear();
        TITLE_FNT_FILE.clear();
        ThirdPartyManager::Destroy();
        MoxWebview::Destory();
    }

    // The rich farm on the map, its record on the loopback server and the queue sending to it.
    void loadRich() {
        loadFarm("rich");
        connectLoopback();
        ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/rich.amf"));
    }
    // The commands the server received, after the queue has sent everything.
    std::vector<std::string> sent(const std::string& prefix = "") {
        EXPECT_TRUE(settle());
        std::vector<std::string> texts;
        for (const std::string& text : received()) {
            if (text.rfind(prefix, 0) == 0)
                texts.push_back(text);
        }
        return texts;
    }

    static WindowManager* manager() { return WindowManager::getInstance(); }
    // The first window of a class on show; null when none.
    template <typename Window>
    Window* shown() const {
        return ui_test::firstShown<Window>(windowLayer_);
    }
    int windowCount() const { return static_cast<int>(windowLayer_->getChildrenCount()); }
    // A button of a panel by its tag, in the panel's menu (tag 300).
    static engine::Node* button(engine::Node* panel, int tag, int menuTag = 300) {
        engine::Node* menu = panel ? panel->getChildByTag(menuTag) : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // The screen point at the middle of a node.
    static engine::Point middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // A finger tap on the node, through the touch dispatcher; the effects of the frame have run.
    void tapOn(const engine::Node* node) {
        tap(middleOf(node));
        stepFrames(1);
    }
    // The level-up window of the host's level, after its open animation, and a tap on its OK, as a
    // player presses it.
    void levelUpOk() {
        manager()->showLevelUpWindows(GameConfig::getRow<LevelRewardConfig>(host_->level));
        stepSeconds(1);
        LevelUpWindow* window = shown<LevelUpWindow>();
        ASSERT_NE(window, nullptr);
        tapOn(button(window->getDialog(), LevelUpWindow::kOkTag, LevelUpWindow::kMenuTag));
    }
    // The HUD button's middle on screen.
    engine::Point hudButton(int tag) const {
        engine::Node* batch = home_->getContentLayer()->getChildByTag(home_view::kBatch);
        engine::Node* piece = batch ? batch->getChildByTag(tag) : nullptr;
        return piece ? middleOf(piece) : engine::Point();
    }

    javaside::RecordingJavaHelper java_;
    WindowLayer* windowLayer_ = nullptr;

    // The account engine on the loopback server (after loadRich): every command the windows send is
    // applied to the server's record by the game's rules, or refused with error 5.
    void installRules(devserver::AccountStore* store = nullptr) {
        rules_ = std::make_unique<devserver::AccountRules>(loopback_->channel,
                                                           testsupport::servedFolder() + "amf/1.amf", store);
        rules_->install();
    }
    // The player the server keeps, read into a player of its own.
    mox::Player* stored() const {
        return mox::Player::generateByAmf(loopback_->channel.playerRecordCopy(), mox::Player::create());
    }
    std::unique_ptr<devserver::AccountRules> rules_;
};

}  // namespace economy_test
