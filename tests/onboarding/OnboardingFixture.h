#pragma once

// The start-up screens alone: a headless engine with the served sample art as the packaged content,
// and a recorder in place of the start-up layer that shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "javaside/RecordingJavaHelper.h"
#include "onboarding/GameLoadingLayerSeam.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "tests/support/CoreSeams.h"
#include "tests/support/HeadlessRuntime.h"

// What the screens asked of the start-up layer.
class StartUpRecorder : public GameLoadingLayerSeam {
public:
    std::vector<std::string> calls;
    void serverSelect(int index) override { calls.push_back("serverSelect " + std::to_string(index)); }
    void backToSerVerList() override { calls.push_back("backToSerVerList"); }
    void createPlayer() override { calls.push_back("createPlayer"); }
    void createPlayerByThirdPartInfo(int kind, const std::string& a, const std::string& b,
                                     const std::string& c) override {
        calls.push_back("createPlayerByThirdPartInfo " + std::to_string(kind) + " " + a + " " + b + " " + c);
    }
    void loginPlayerSucc(mox::MoxASObject*, bool commit) override {
        calls.push_back(std::string("loginPlayerSucc ") + (commit ? "commit" : "no commit"));
    }
    void loginPlayerSuccByThirdPart(mox::MoxASObject*) override {
        calls.push_back("loginPlayerSuccByThirdPart");
    }
};

class OnboardingFixture : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(FARM_BINARY_DIR) + "/content/served");
        recorder_ = new StartUpRecorder();
        GameLoadingLayerSeam::replaceImplementation(recorder_);
    }
    void TearDown() override {
        GameLoadingLayerSeam::replaceImplementation(nullptr);
        GameData::purgeGameState();
        testsupport::resetCoreSeams();
        AudioManager::Destroy();
        engine::TextureCache::getInstance().removeAllTextures();
        HeadlessRuntime::TearDown();
    }
    // Shows a screen in the running scene.
    template <typename Screen>
    Screen* show(Screen* screen) {
        scene()->addChild(screen);
        return screen;
    }
    // A tap at a node's centre, through the real dispatcher.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    std::vector<std::string> queuedSounds() const {
        const auto& queue = AudioManager::getInstance()->soundQueue();
        return {queue.begin(), queue.end()};
    }

    javaside::RecordingJavaHelper java_;
    StartUpRecorder* recorder_ = nullptr;
};
