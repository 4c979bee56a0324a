#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "app/HelloWorld.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "model/GameConfig.h"
#include "model/SystemConfig.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/ShellProbes.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "ui/GameView.h"

namespace {

class GameDataLifecycleTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        stepFrames(1);
        useSystemConfig(1);
        player_ = std::make_shared<FakePlayer>();
        GameData::getInstance()->setHostPlayer(player_);
        java_.clear();
    }
    void TearDown() override {
        mox::I18nLocal::Destory();
        ShellFixture::TearDown();
    }

    // A configuration whose system row has the given notification switch.
    void useSystemConfig(int needLocalNotification) {
        mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(0);
        SystemConfig* row = SystemConfig::generateByAmf(node);
        ASSERT_NE(row, nullptr);
        row->needLocalNotification = needLocalNotification;
        engine::Dictionary* table = engine::Dictionary::create();
        table->setObject(row, "1");
        engine::Dictionary* config = engine::Dictionary::create();
        config->setObject(table, SystemConfig::kTableName);
        GameConfig::setCurrentConfig(config);
    }

    static NotifyBuilding crop(double left, const char* name) {
        NotifyBuilding b;
        b.kind = 0;
        b.configId = 10000;
        b.productLeft = left;
        b.productName = name;
        return b;
    }
    static NotifyBuilding coop(double left, const char* name) {
        NotifyBuilding b;
        b.kind = 1;
        b.configId = 10001;
        b.animalFullLeft = left;
        b.animalName = name;
        return b;
    }

    // The notification scheduled by going to the background, as (text, seconds); empty when none.
    std::vector<std::pair<std::string, int>> scheduled() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& call : java_.callsOf("pushLocalNotify")) {
            if (call.code == 0)
                out.emplace_back(call.text, call.seconds);
        }
        return out;
    }

    GameApplication app_{0, nullptr};
    std::shared_ptr<FakePlayer> player_;
};

TEST_F(GameDataLifecycleTest, OneNotificationFromTheFirstPassThatFindsASubject) {
    player_->notifyOptions = {0, 1};
    player_->buildings = {coop(100, "Chicken"), crop(900, "Corn"), crop(600, "Wheat"), crop(0, "Ripe")};
    GameData::getInstance()->checkLocalNotification();
    using Scheduled = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(scheduled(), (Scheduled{{"您的Wheat成熟了", 600}}));  // the crop wins over the earlier animal

    struct Case {
        const char* name;
        std::vector<int> options;
        std::vector<NotifyBuilding> buildings;
        Scheduled expected;
    };
    NotifyBuilding machine;
    machine.kind = 2;
    machine.buildLeft = 30;
    machine.buildingName = "Mill";
    NotifyBuilding tower;
    tower.kind = 5;
    tower.configId = 1011;
    tower.exploreLeft = 50;
    tower.buildingName = "Tower";
    NotifyBuilding tavern = tower;
    tavern.configId = 1010;
    const Case cases[] = {
        {"animal only, none eating", {1}, {coop(0, "Cow"), crop(60, "Wheat")}, {}},
        {"animal only",
         {1},
         {coop(80, "Cow"), coop(40, "Pig"), crop(60, "Wheat")},
         {{"您的Pig已经吃饱了，可以收集了", 40}}},
        {"switch off", {}, {crop(60, "Wheat")}, {}},
        {"construction", {3}, {machine}, {{"您的Mill建造完成了", 30}}},
        {"exploration", {6}, {tavern, tower}, {{"您的Tower探索完成了", 50}}},
        {"crop switch off falls to animals",
         {1, 3},
         {crop(5, "Wheat"), coop(70, "Cow"), machine},
         {{"您的Cow已经吃饱了，可以收集了", 70}}},
    };
    for (const Case& c : cases) {
        java_.clear();
        player_->notifyOptions = c.options;
        player_->buildings = c.buildings;
        GameData::getInstance()->checkLocalNotification();
        EXPECT_EQ(scheduled(), c.expected) << c.name;
    }
}

TEST_F(GameDataLifecycleTest, NotificationTextIsLocalisedOnlyWithAMatchingFormat) {
    player_->notifyOptions = {0};
    player_->buildings = {crop(60, "Wheat")};
    writeResource("en/var/i18/Localizable.strings", "\"notify:message:1\"=\"Your %s is ripe\";");
    GameData::getInstance()->checkLocalNotification();
    ASSERT_EQ(scheduled().size(), 1u);
    EXPECT_EQ(scheduled()[0].first, "Your Wheat is ripe");

    mox::I18nLocal::Destory();
    writeResource("en/var/i18/Localizable.strings", "\"notify:message:1\"=\"Your %d%n is ripe\";");
    java_.clear();
    GameData::getInstance()->checkLocalNotification();
    EXPECT_EQ(scheduled()[0].first, "您的Wheat成熟了");
}

TEST_F(GameDataLifecycleTest, NothingIsScheduledWithoutTheSwitchOrAPlayer) {
    player_->notifyOptions = {0};
    player_->buildings = {crop(60, "Wheat")};
    useSystemConfig(0);
    GameData::getInstance()->checkLocalNotification();
    GameConfig::setCurrentConfig(nullptr);
    useSystemConfig(1);
    player_->hasBuildingList = false;
    GameData::getInstance()->checkLocalNotification();
    player_->hasBuildingList = true;
    GameData::getInstance()->setHostPlayer(nullptr);
    GameData::getInstance()->checkLocalNotification();
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(GameDataLifecycleTest, BackgroundRestartsOnlyAfterMoreThan300Seconds) {
    player_->notifyOptions = {0};
    player_->buildings = {crop(60, "Wheat")};
    constexpr int kFirstRootTag = 4242;  // marks the first root layer (a new one may reuse its address)
    GameView::getInstance()->getRootLayer()->setTag(kFirstRootTag);

    app_.applicationDidEnterBackground();  // the first background after launch never restarts
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(scheduled().size(), 1u);
    app_.applicationWillEnterForeground();
    EXPECT_EQ(java_.callsOf("pushLocalNotify").back().code, 1);  // returning cancels it
    GameData::getInstance()->configVersion = 77;                 // marks this global state

    advanceWallClock(300);
    app_.applicationDidEnterBackground();
    EXPECT_EQ(GameData::getInstance()->configVersion, 77);
    EXPECT_EQ(GameView::getInstance()->getRootLayer()->getTag(), kFirstRootTag);

    app_.applicationWillEnterForeground();
    advanceWallClock(301);
    app_.applicationDidEnterBackground();
    EXPECT_EQ(GameData::getInstance()->configVersion, 0);
    ASSERT_NE(GameView::getInstance()->getRootLayer(), nullptr);
    EXPECT_NE(GameView::getInstance()->getRootLayer()->getTag(), kFirstRootTag);
}

TEST_F(GameDataLifecycleTest, RestartPurgesTheCachesBeforeTheNewRootLayerLoadsTheHomeAtlas) {
    writeResource("ui/home.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>ui/home/bar.png</key><dict><key>frame</key><string>{{0,0},{20,10}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,10}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>home.png</string></dict>
</dict></plist>)");
    engine::test::writePicture(resourceRoot_ + "/ui/home.png", 32, 32, {255, 255, 255, 255});
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(frames.spriteFrameByName("ui/home/bar.png"), nullptr);  // not there when the game started

    engine::NotificationCenter::getInstance()->postNotification("GAME_RESTART_EVENT");
    stepFrames(1);
    EXPECT_NE(frames.spriteFrameByName("ui/home/bar.png"), nullptr);
}

TEST_F(GameDataLifecycleTest, RestartTearsDownInOrderAndKeepsTheSurvivors) {
    probeLog().clear();
    installDestroyProbe<TipManager>("TipManager");
    installDestroyProbe<DialogManager>("DialogManager");
    installDestroyProbe<WindowManager>("WindowManager");
    installDestroyProbe<BuildingManager>("BuildingManager");
    installDestroyProbe<ConsumeHelper>("ConsumeHelper");
    installDestroyProbe<MoxWebSocketManager>("MoxWebSocketManager");
    installDestroyProbe<MoveAbleManager>("MoveAbleManager");
    installDestroyProbe<PlayerManager>("PlayerManager");
    installDestroyProbe<PlayerOrderManager>("PlayerOrderManager");
    installDestroyProbe<FriendManager>("FriendManager");
    installDestroyProbe<ExploreManager>("ExploreManager");
    mox::I18nLocal::instance();

    MoxGoldManager* purchases = MoxGoldManager::getInstance();
    AudioManager* sound = AudioManager::getInstance();
    sound->addSoundToList("a.wav");
    sound->playBackgroundMusic();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GameView::getInstance()->getRootLayer()->setTag(4242);
    engine::LogCapture log;

    engine::NotificationCenter::getInstance()->postNotification("GAME_RESTART_EVENT");

    EXPECT_TRUE(log.contains("GameData::restartGame==== "));
    EXPECT_EQ(probeLog(), (std::vector<std::string>{
                              "~TipManager", "~DialogManager", "~WindowManager", "~BuildingManager",
                              "~ConsumeHelper", "~MoxWebSocketManager", "~MoveAbleManager", "~PlayerManager",
                              "~PlayerOrderManager", "~FriendManager", "~ExploreManager"}));
    EXPECT_EQ(mox::I18nLocal::getCurLanguage(), 0);
    EXPECT_EQ(GameData::getInstance()->getPlayer(), nullptr);
    EXPECT_EQ(player_.use_count(), 1);  // released with the old global state
    EXPECT_EQ(MoxGoldManager::getInstance(), purchases);
    EXPECT_EQ(AudioManager::getInstance(), sound);
    EXPECT_TRUE(sound->soundQueue().empty());
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    stepFrames(1);  // the new scene runs from the next frame
    engine::Scene* fresh = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(GameView::getInstance()->getRootLayer(), nullptr);
    EXPECT_NE(GameView::getInstance()->getRootLayer()->getTag(), 4242);
    ASSERT_EQ(fresh->getChildrenCount(), 1u);
    EXPECT_EQ(fresh->getChildren()[0], GameView::getInstance()->getRootLayer());
    EXPECT_NE(GameView::getInstance()->getLoadingLayer(), nullptr);
    EXPECT_FALSE(GameData::getInstance()->isInGame);
    // Fresh managers on next use: none of the probes is still installed.
    EXPECT_EQ(dynamic_cast<DestroyProbe<WindowManager>*>(WindowManager::getInstance()), nullptr);
    EXPECT_EQ(dynamic_cast<DestroyProbe<FriendManager>*>(FriendManager::getInstance()), nullptr);
    EXPECT_EQ(dynamic_cast<DestroyProbe<DialogManager>*>(DialogManager::getInstance()), nullptr);
    EXPECT_EQ(MoxGoldManager::getInstance(), purchases);
}

}  // namespace

namespace {

// Pictures the old game loaded by name share pages; the restart's purge takes them off, frees the
// emptied pages, and the new root layer loads only what it loaded at start-up.
TEST_F(GameDataLifecycleTest, RestartLeavesNoTextureOrPageBehind) {
    engine::AutoreleasePool::current().drain();
    const std::size_t cachedAtStart = engine::TextureCache::getInstance().getTextureCount();
    const std::size_t liveAtStart = engine::Renderer::getInstance().getTextureCount();
    const std::size_t pagesAtStart = engine::TexturePageCache::getInstance().getPageCount();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "picture" + std::to_string(i) + ".png";
        engine::test::writePicture(resourceRoot_ + "/" + name, 16 + i, 16, {255, 0, 0, 255});
        engine::Sprite* sprite = engine::Sprite::create(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->getTexture()->isPaged());
        GameView::getInstance()->getRootLayer()->addChild(sprite);
    }
    EXPECT_GT(engine::TexturePageCache::getInstance().getPageCount(), 0u);
    stepFrames(1);  // shown for a frame: only the layer holds them

    engine::NotificationCenter::getInstance()->postNotification("GAME_RESTART_EVENT");
    stepFrames(2);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureCount(), cachedAtStart);
    EXPECT_EQ(engine::Renderer::getInstance().getTextureCount(), liveAtStart);
    EXPECT_EQ(engine::TexturePageCache::getInstance().getPageCount(), pagesAtStart);
}

}  // namespace
