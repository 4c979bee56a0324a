#pragma once

// The home screen in a headless scene: the sample tables and art of the content build, the top
// overlay, window and dialog layers registered, a host player, recorders in place of the windows, the
// friend manager, the tutorial's state and the audio engine. The server clock (and the idle timer's
// wall clock) stands still unless moved with advance(); the virtual clock moves a frame at a time.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "tests/model/PlayerFixture.h"
#include "ui/DialogLayer.h"
#include "ui/DialogManager.h"
#include "ui/GameView.h"
#include "ui/TipManager.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"
#include "world/HomeContentLayer.h"
#include "world/HomeLayer.h"

// The windows the HUD asked for, as "capacity 1", "settings 1", "detail <name>", ...
class HomeWindows : public WindowManager {
public:
    std::vector<std::string> opened;

    void showCapacityInfo(int kind) override {
        opened.push_back(std::string("capacity ").append(std::to_string(kind)));
    }
    void showSettingView(int tab) override {
        opened.push_back(std::string("settings ").append(std::to_string(tab)));
    }
    void showPaperWindow() override { opened.push_back("paper"); }
    void showFriendInfoWindow() override { opened.push_back("friends"); }
    void showPlayerDetailWindow(const std::string& name) override { opened.push_back("detail " + name); }
    void showBuyGoldWindows() override { opened.push_back("buy gold"); }
    void showBuyMoneyWindows() override { opened.push_back("buy money"); }
    void showMyLiJuanWindow() override { opened.push_back("vouchers"); }
    void showAdView() override { opened.push_back("advert"); }
};

class HomeFriends : public FriendManager {
public:
    int backHome = 0;
    void backToHomeAction() override { ++backHome; }
};

class HomeFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(FARM_BINARY_DIR) + "/content/served/",
                                                        true);
        auto audio = std::make_unique<engine::RecordingAudioEngine>();
        audio_ = audio.get();
        engine::AudioEngine::setInstance(std::move(audio));
        AudioManager::getInstance()->initSound();

        GameView* view = GameView::getInstance();
        top_ = TopLayer::create(-100010000);
        scene()->addChild(top_, 100010000);
        view->setTopLayer(top_);
        WindowLayer* windows = WindowLayer::create(-800000);
        scene()->addChild(windows, 800000);
        view->setWindowLayer(windows);
        DialogLayer* dialogs = DialogLayer::create(-2200000);
        scene()->addChild(dialogs, 2200000);
        view->setDialogLayer(dialogs);
        windows_ = new HomeWindows();
        WindowManager::replaceInstance(windows_);
        friends_ = new HomeFriends();
        FriendManager::replaceInstance(friends_);
        tuto_ = new TutoLayerSeam();
        TutoLayerSeam::replaceImplementation(tuto_);
        GameData::getInstance()->isInGame = true;
    }

    void TearDown() override {
        scene()->unschedule("home tick");
        if (home_)
            home_->removeFromParent();
        home_ = nullptr;
        FriendManager::Destory();
        WindowManager::Destory();
        DialogManager::Destory();
        TipManager::Destory();
        GameView::destroyInstance();
        AudioManager::Destroy();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        PlayerFixture::TearDown();
        engine::AudioEngine::end();
    }

    // The home screen at its place in the stack, registered, ticked every frame as the root layer does.
    HomeLayer* makeHome() {
        home_ = HomeLayer::create(-301000);
        scene()->addChild(home_, 1000);
        GameView::getInstance()->setHomeLayer(home_);
        scene()->schedule([this](float dt) { home_->tick(dt); }, "home tick");
        return home_;
    }

    engine::Node* piece(int tag) const {
        engine::Node* content = home_->getContentLayer();
        if (engine::Node* found = content->getChildByTag(tag))
            return found;
        engine::Node* batch = content->getChildByTag(1000);
        return batch ? batch->getChildByTag(tag) : nullptr;
    }
    // The screen box of a HUD piece.
    engine::Rect box(int tag) const {
        engine::Node* node = piece(tag);
        return node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox());
    }
    engine::Point worldPositionOf(int tag) const {
        engine::Node* node = piece(tag);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    engine::Point centreOf(int tag) const {
        const engine::Rect b = box(tag);
        return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    }

    // The effects the audio engine was asked to play, by name under "sounds/", in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> names;
        for (const std::string& call : audio_->calls()) {
            const std::size_t at = call.find("sounds/");
            if (call.rfind("playEffect ", 0) == 0 && at != std::string::npos)
                names.push_back(call.substr(at + 7, call.find(' ', at) - at - 7));
        }
        return names;
    }
    bool played(const std::string& name) const {
        const auto effects = effectsPlayed();
        return std::find(effects.begin(), effects.end(), name) != effects.end();
    }

    engine::RecordingAudioEngine* audio_ = nullptr;
    TopLayer* top_ = nullptr;
    HomeWindows* windows_ = nullptr;
    HomeFriends* friends_ = nullptr;
    TutoLayerSeam* tuto_ = nullptr;
    HomeLayer* home_ = nullptr;
};
