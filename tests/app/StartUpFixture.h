#pragma once

// The whole game launched headless against the in-process loopback servers (DevServer: the served
// sample content, its server list with three servers, the account handlers) on the virtual clock,
// with the real dialog manager speaking to the recording Java side. The download center is one of
// the test's own that passes every 2 ms and ticks every frame. Frames are stepped with a short real
// pause between them, so the servers' and the center's threads can answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameLoadingLayer.h"
#include "devserver/DevServer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "javaside/NativeDialogRequest.h"
#include "net/MoxWebSocketManager.h"
#include "onboarding/ChooseLoginView.h"
#include "onboarding/GameLoadingLayerSeam.h"
#include "onboarding/ServerSelectViewController.h"
#include "onboarding/TutoLayer.h"
#include "platform/GameSettings.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "tests/app/ShellFixture.h"
#include "tests/engine/render/GLTestContext.h"
#include "ui/CommonInfoDialog.h"
#include "ui/DialogLayer.h"
#include "ui/GameView.h"
#include "ui/MenuItemImageLabel.h"

class StartUpFixture : public ShellFixture {
protected:
    // The Java side's answers: the MAC address (device id) and the push token.
    static constexpr const char* kMacAddress = "02:00:00:00:00:01";
    static constexpr int kOptMacAddress = 101;
    static constexpr int kOptDeviceToken = 102;
    static constexpr int kFrameCap = 3000;

    void SetUp() override {
        ShellFixture::SetUp();
        accountsFile_ = writablePath() + "accounts.json";
        devserver::DevServerOptions options;
        options.contentDir = std::string(FARM_BINARY_DIR) + "/content/served";
        options.accountsFile = accountsFile_;
        server_ = std::make_unique<devserver::DevServer>(options, devserver::GameChannel::postToMainThread());
        prepareEngine();
        MoxWebSocketManager::setNextPacketNumber(1);
    }

    void TearDown() override {
        EXPECT_FALSE(wentOnWithoutDownloads_)
            << "the start-up went past its resource step while downloads ran";
        stopDrawing();
        GameLoadingLayerSeam::replaceImplementation(nullptr);
        GameLoadingLayerSeam::install(nullptr);
        mox::I18nLocal::Destory();
        ShellFixture::TearDown();
        log_.reset();
        server_.reset();
        engine::MainThreadQueue::instance().drain();
    }

    // What a launch needs of the engine: the packaged content, a fast download center, the settings.
    void prepareEngine() {
        engine::FileUtils::getInstance()->setResourceRoot(std::string(FARM_BINARY_DIR) + "/content/packaged");
        useDownloadCenter(KPResourceCenter::Timing{std::chrono::milliseconds(2), 100, 1.0f / 30,
                                                   std::chrono::milliseconds(500)});
        GameSettings::current().serverListUrl = server_->serverListUrl();
        java_.setAnswer(kOptMacAddress, kMacAddress);
    }

    // Draws every frame offscreen from now on (screenshots, the account card); false without GL.
    bool drawOffscreen() {
        if (!engine::test::sharedGLContext())
            return false;
        engine::Renderer::getInstance().attachTo(director());
        drawing_ = true;
        return true;
    }
    void stopDrawing() {
        if (!std::exchange(drawing_, false))
            return;
        engine::Renderer::getInstance().detachFrom(director());
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // The log of this launch only (a capture restores the sink it found when it goes).
    void launch() {
        log_.reset();
        log_ = std::make_unique<engine::LogCapture>();
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
    }
    // The app ends and the engine comes up again on the same device (save folder, user defaults and
    // accounts kept); relaunch starts the game again.
    void restartDevice() {
        stopDrawing();
        GameData::purgeGameState();
        KPResourceCenter::replaceSharedInstance(nullptr);
        mox::I18nLocal::Destory();
        java_.clear();
        restartEngine();
        prepareEngine();
    }
    void relaunch() {
        restartDevice();
        launch();
    }

    // Called before each frame runUntil steps.
    virtual void beforeFrame() {}
    // Steps frames until done holds; false after the frame cap or 30 s of real time.
    // A longer pause between frames suits waits on real time (the download center's connect
    // time-outs), which a loaded machine stretches.
    bool runUntil(const std::function<bool()>& done, int frameCap = kFrameCap,
                  std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int frame = 0; frame < frameCap && std::chrono::steady_clock::now() < until; ++frame) {
            if (done())
                return true;
            beforeFrame();
            watchTheResourceStep();
            stepFrames(1);
            std::this_thread::sleep_for(pause);
        }
        return done();
    }
    bool runUntilState(int state) {
        return runUntil([&] { return loading() && loading()->getState() == state; });
    }
    bool runUntilInGame() {
        return runUntil([] { return GameData::exists() && GameData::getInstance()->isInGame; });
    }
    // A new guest's farm starts the tutorial's story on entry; tests of other screens end it first.
    static void skipTheTutorial() {
        if (auto* tuto = GameView::exists() ? GameView::getInstance()->getTutoLayer() : nullptr) {
            // The story's fade-in from the loading picture goes with it.
            tuto->removeChildByTag(TutoLayer::kFadePictureTag);
            tuto->removeChildByTag(TutoLayer::kFadeBlackTag);
            tuto->initTutoStatus();
        }
    }
    bool runUntilInGamePastTheTutorial() {
        if (!runUntilInGame())
            return false;
        skipTheTutorial();
        return true;
    }
    // Steps until the next native dialog, which the director's pause then holds.
    bool runUntilDialog() {
        const std::size_t before = nativeDialogs().size();
        return runUntil([&] { return nativeDialogs().size() > before; });
    }

    GameLoadingLayer* loading() const {
        return GameView::exists() ? GameView::getInstance()->getLoadingLayer() : nullptr;
    }
    template <typename Screen>
    Screen* childOfLoading() const {
        if (!loading())
            return nullptr;
        for (engine::Node* child : loading()->getChildren()) {
            if (auto* screen = dynamic_cast<Screen*>(child))
                return screen;
        }
        return nullptr;
    }

    // A fresh device to the server list, row 1 (server "2", status 2) and OK, to the log-in choice.
    void freshToTheChoice() {
        launch();
        ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitServerChoice));
        auto* servers = childOfLoading<ServerSelectViewController>();
        ASSERT_NE(servers, nullptr);
        engine::TableViewCell* row = servers->getTableView()->cellAtIndex(1);
        ASSERT_NE(row, nullptr);
        tapNode(row);
        EXPECT_EQ(servers->getSelectedRow(), 1);
        tapNode(servers->getOkButton());
        ASSERT_TRUE(runUntilState(GameLoadingLayer::kWaitChoice));
    }
    // A new guest account from the log-in choice, into the game.
    void newGuestIntoTheGame() {
        auto* choice = childOfLoading<ChooseLoginView>();
        ASSERT_NE(choice, nullptr);
        tapNode(choice->getButton(ChooseLoginView::kNewUserTag));
        ASSERT_TRUE(runUntilInGame());
    }
    // The start-up states reached, in order, from the layer's log.
    std::vector<int> states() const {
        std::vector<int> list;
        for (const std::string& line : log_->lines()) {
            int state = 0;
            if (std::sscanf(line.c_str(), "start-up state %d at", &state) == 1)
                list.push_back(state);
        }
        return list;
    }
    // Before each frame: a start-up at its resource step (5) with every download in sends the center
    // for its resource list again (as the site-1 retry does), so that every run meets downloads still
    // running there and waits for them (6) in a sequence the tests can compare whole; a start-up found
    // past the step while they run is a fault, reported when the test ends.
    void watchTheResourceStep() {
        GameLoadingLayer* layer = loading();
        if (!layer)
            return;
        KPResourceCenter* center = KPResourceCenter::sharedInstance();
        const bool ready = center->getResourceState() == KPResourceCenter::kStateReady;
        const int state = layer->getState();
        if (state == GameLoadingLayer::kCheckResources && ready)
            center->setResourceState(KPResourceCenter::kStateListWanted);
        else if (state >= GameLoadingLayer::kResourcesReady && state <= GameLoadingLayer::kWaitChoice &&
                 !ready)
            wentOnWithoutDownloads_ = true;
    }

    std::vector<javaside::NativeDialogRequest> nativeDialogs() const {
        std::vector<javaside::NativeDialogRequest> dialogs;
        for (const auto& call : java_.callsOf("thirdpartOpt")) {
            if (call.code != javaside::NativeDialogRequest::kOperationCode)
                continue;
            if (auto request = javaside::NativeDialogRequest::parse(call.text))
                dialogs.push_back(*request);
        }
        return dialogs;
    }
    // The sites of the connection dialogs shown (",code:<site>" in their titles).
    std::vector<int> networkSites() const {
        std::vector<int> sites;
        for (const auto& dialog : nativeDialogs()) {
            auto at = dialog.title.find(",code:");
            if (at != std::string::npos)
                sites.push_back(std::atoi(dialog.title.c_str() + at + 6));
        }
        return sites;
    }
    // The player presses the button of the last native dialog.
    void answerDialog(int button) { ASSERT_TRUE(java_.answerDialog(button)); }

    // The in-game message dialogs open in the dialog layer.
    std::vector<CommonInfoDialog*> messageDialogs() const {
        std::vector<CommonInfoDialog*> dialogs;
        if (DialogLayer* layer = GameView::exists() ? GameView::getInstance()->getDialogLayer() : nullptr) {
            for (engine::Node* child : layer->getChildren()) {
                if (auto* dialog = dynamic_cast<CommonInfoDialog*>(child))
                    dialogs.push_back(dialog);
            }
        }
        return dialogs;
    }

    // Every command the game server received, as "<type>|<args>".
    std::vector<std::string> commands() const {
        std::vector<std::string> texts;
        for (const auto& command : server_->channel().commands())
            texts.push_back(std::to_string(command.type) + "|" + command.args);
        return texts;
    }
    long countSent(const std::string& text) const {
        const auto all = commands();
        return std::count(all.begin(), all.end(), text);
    }
    bool sent(const std::string& text) const { return countSent(text) > 0; }
    bool sentType(int type) const {
        for (const auto& command : server_->channel().commands()) {
            if (command.type == type)
                return true;
        }
        return false;
    }

    // A tap at the centre of a node, through the real dispatcher.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    std::string deviceId() const { return GameData::getInstance()->getDeviceID(); }

    GameApplication app_{0, nullptr};
    std::unique_ptr<devserver::DevServer> server_;
    std::unique_ptr<engine::LogCapture> log_;
    std::string accountsFile_;
    bool drawing_ = false;
    bool wentOnWithoutDownloads_ = false;
};
