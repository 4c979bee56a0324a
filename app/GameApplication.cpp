/*
 * Turns the host's launch, background and foreground calls into calls on the engine singletons and
 * the game state. The constructor must run first: it fills the shared settings that launch reads,
 * and leaves its verdict on the cipher keys in a flag that launch checks before anything else. The
 * background and foreground handlers are counterparts, pausing and resuming animation and music
 * before they tell GameData.
 */
#include "app/GameApplication.h"

#include <string>

#include "app/HelloWorld.h"
#include "app/TestScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/TexturePageCache.h"
#include "javaside/DesktopJavaHelper.h"
#include "javaside/JavaHelper.h"
#include "net/codec/CipherKeys.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "state/GameData.h"

namespace {
// Seconds per frame, so 30 frames a second; the start-up takes one step per frame and moves at
// this pace.
constexpr double kFrameInterval = 1.0 / 30;
}

GameApplication::GameApplication(int argc, const char* const* argv) {
    GameSettings& settings = GameSettings::current();
    settings.loadFromEnvironment();
    // Arguments come second so that they are applied over what the environment has set.
    settings.applyArguments(argc, argv);
    if (!settings.resourceRoot.empty())
        engine::FileUtils::getInstance()->setResourceRoot(settings.resourceRoot);
    engine::TexturePageCache::getInstance().setEnabled(settings.texturePages);
    std::string error;
    // A constructor has no result to return, so a malformed key is logged and remembered for the
    // launch call.
    if (!mox::CipherKeys::shared().loadFromEnvironment(&error)) {
        engine::log("bad key setting: %s", error.c_str());
        settingsValid_ = false;
    }
}

bool GameApplication::applicationDidFinishLaunching() {
    // Leaves before the director is touched, so no scene is started with bad keys.
    if (!settingsValid_)
        return false;
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize({engine::Director::kDesignWidth, engine::Director::kDesignHeight});
    director->setContentScaleFactor(1);
    engine::Size visible = director->getVisibleSize();
    engine::Point origin = director->getVisibleOrigin();
    engine::log("leftBottom:%f,%f---rightTop:%f,%f---contentScale:%f", static_cast<double>(origin.x),
                static_cast<double>(origin.y), static_cast<double>(origin.x + visible.width),
                static_cast<double>(origin.y + visible.height),
                static_cast<double>(director->getContentScaleFactor()));
    director->setAnimationInterval(kFrameInterval);
    // The developer test scene stands in for the game when asked for; nothing in the game leads there.
    director->runWithScene(GameSettings::current().devTestScene ? TestScene::scene() : HelloWorld::scene());
    engine::HttpClient::getInstance();
    // On the desktop, ending the app stops the host's loop instead of the process.
    if (auto* desktop = dynamic_cast<javaside::DesktopJavaHelper*>(&javaside::JavaHelper::current())) {
        // The cast gives null for any other helper, and the handler is then not installed.
        desktop->setExitHandler([] { engine::Director::getInstance()->end(); });
    }
    GameData::getInstance()->cancelLocalNotificationIfNeed();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    GameData::getInstance()->enterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    // Sound is set up again on return, after the music resumes and before the game state hears of
    // it.
    AudioManager::getInstance()->initSound();
    GameData::getInstance()->enterForeground();
}
