/*
 * Drives the game's root layer frame by frame on a headless engine and checks what it does to the
 * scene, the dialogs, downloads, sounds and Java side. Set-up launches the real application with
 * probes in place of some managers; a test then enters the game, changes shared state in GameData
 * or the fake player, steps frames and reads what was recorded. The records are the probe log, the
 * dialog probe, the download list, the Java calls and the audio calls. They pile up during a test,
 * so tests clear them or count from the launch. Probes for the frame's own work go in separately,
 * because the home layer can be swapped only once the game is entered.
 */
#include "app/HelloWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameApplication.h"
#include "app/GameLoadingLayer.h"
#include "engine/base/Integer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "onboarding/TutoLayer.h"
#include "platform/I18nLocal.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/ShellProbes.h"
#include "tests/ui/PosterArt.h"
#include "ui/DialogLayer.h"
#include "ui/GameView.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"

namespace {

class HelloWorldTest : public ShellFixture {
protected:
    // The base goes first, since it supplies the engine, folders, clock and audio that the launch
    // uses. The two manager probes go in before the launch, so nothing the launch does can reach
    // the real ones. A failed ASSERT here makes gtest skip the test body and go straight to
    // TearDown.
    void SetUp() override {
        ShellFixture::SetUp();
        // The log is shared by the whole process, so entries of an earlier test would otherwise
        // still be in it.
        probeLog().clear();
        dialogs_ = new DialogsProbe();
        DialogManager::replaceInstance(dialogs_);
        PlayerManager::replaceInstance(new PlayerActionsProbe());
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        stepFrames(1);  // the root scene takes over from the next frame
    }
    void TearDown() override {
        // The base tear-down does not drop the string table. Left alive, strings loaded by one
        // test could answer the lookups of the next.
        mox::I18nLocal::Destory();
        ShellFixture::TearDown();
    }

    HelloWorld* root() { return GameView::getInstance()->getRootLayer(); }

    // Puts the recording queue, window manager, friend manager, map and home screen in place.
    void installTickProbes() {
        // The test gives up its own reference only after the hand-over, so the queue is never
        // without a holder in between.
        auto* queue = QueueProbe::create();
        GameData::getInstance()->replaceDataManager(queue);
        queue->release();
        WindowManager::replaceInstance(new WindowsProbe());
        FriendManager::replaceInstance(new FriendsProbe());
        GameView* view = GameView::getInstance();
        // The old map has to leave the scene while the view still points to it. After
        // setGridLayer() the view would return the probe, and the real map would stay a child of
        // the root.
        view->getGridLayer()->removeFromParent();
        GridProbe* grid = GridProbe::create();
        root()->addChild(grid, HelloWorld::kGridZ);
        view->setGridLayer(grid);
    }
    // Call it after enterGame(): the current home layer is used without a null check. The order of
    // steps is the same as for the map probe.
    void installHomeProbe() {
        GameView* view = GameView::getInstance();
        view->getHomeLayer()->removeFromParent();
        HomeProbe* home = HomeProbe::create();
        root()->addChild(home, HelloWorld::kHomeZ);
        view->setHomeLayer(home);
    }
    // Returns what exactly one frame logged. Calling it twice therefore advances the game by two
    // frames, which the tests use to show that a state lasts or has ended.
    std::vector<std::string> frameLog() {
        probeLog().clear();
        stepFrames(1);
        return probeLog();
    }
    // Lists the events in call order since the launch or the last java_.clear(), so the launch's
    // own event is included unless it was cleared.
    std::vector<std::string> analyticsEvents() {
        std::vector<std::string> names;
        for (const auto& call : java_.callsOf("velquornLogEvent"))
            names.push_back(call.text);
        return names;
    }
    // The game data and the test share the one player, so fields changed later through the
    // returned pointer are seen by the next frame or entry.
    std::shared_ptr<FakePlayer> logIn() {
        auto player = std::make_shared<FakePlayer>();
        GameData::getInstance()->setHostPlayer(player);
        return player;
    }

    GameApplication app_{0, nullptr};
    DialogsProbe* dialogs_ = nullptr;
    // Its constructor installs the request handler, so it is in place before SetUp() launches the
    // app. Requests are counted from there: a test that expects one request also proves that
    // launching and entering made none.
    ResourceRequests downloads_;
};

TEST_F(HelloWorldTest, RootSceneStacksTheLongLivedLayers) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], root());

    GameView* view = GameView::getInstance();
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    struct Expected {
        engine::Layer* layer;
        int z;
        int priority;
    };
    // In these rows the touch priority is the negated z order, so what is drawn higher is asked
    // first: z 801000 goes with -801000, ahead of the windows at -800000. The tutorial and dialog
    // layers tie at 2200000, which is why their order as children is checked further down.
    const Expected stack[] = {
        {view->getTopLayer(), 100010000, -100010000}, {view->getWindowLayer(), 800000, -800000},
        {view->getTutoLayer(), 2200000, -2200000},    {view->getDialogLayer(), 2200000, -2200000},
        {view->getLoadingLayer(), 801000, -801000},
    };
    for (const Expected& e : stack) {
        ASSERT_NE(e.layer, nullptr);
        EXPECT_EQ(e.layer->getParent(), root());
        EXPECT_EQ(e.layer->getZOrder(), e.z);
        EXPECT_EQ(e.layer->getTouchPriority(), e.priority);
        EXPECT_TRUE(touches->isRegistered(static_cast<engine::TargetedTouchDelegate*>(e.layer)));
    }
    // The map takes its touches after every window and the HUD.
    ASSERT_NE(view->getGridLayer(), nullptr);
    EXPECT_EQ(view->getGridLayer()->getZOrder(), 100);
    EXPECT_EQ(view->getGridLayer()->getTouchPriority(), -1);
    EXPECT_TRUE(touches->isRegistered(static_cast<engine::TargetedTouchDelegate*>(view->getGridLayer())));
    // Children in the order made: map, overlay, windows, tutorial, dialogs, then the loading layer.
    const auto& children = root()->getChildren();
    // Gives a child's index. A node that is no child would give the child count; the parent checks
    // above rule that out.
    auto at = [&](engine::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    EXPECT_LT(at(view->getTutoLayer()), at(view->getDialogLayer()));
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"LOADING_SCREEN"}));
    EXPECT_EQ(java_.callsOf("pushLocalNotify").size(), 1u);  // the launch cancels an old notification

    root()->enterGame();
    EXPECT_EQ(view->getLoadingLayer(), nullptr);
    ASSERT_NE(view->getHomeLayer(), nullptr);
    EXPECT_EQ(view->getHomeLayer()->getZOrder(), 1000);
    // The home layer departs from the negated z order: drawn at 1000, it takes touches at -301000,
    // after the windows (-800000) but before the map (-1).
    EXPECT_EQ(view->getHomeLayer()->getTouchPriority(), -301000);
    EXPECT_TRUE(GameData::getInstance()->isInGame);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
}

TEST_F(HelloWorldTest, TickRunsOnlyTheQueueAndWindowsBeforeTheGame) {
    installTickProbes();
    GameData::getInstance()->configChangeCode = 1;
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"queue", "windows"}));
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"queue", "windows"}));
    EXPECT_EQ(GameData::getInstance()->configChangeCode, 1);  // not acted on before the game
    // A code still pending on entry would open its dialog in the first game frame and cut that
    // frame short, so the full list below would not match.
    GameData::getInstance()->configChangeCode = 0;

    root()->enterGame();
    installHomeProbe();
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"queue", "windows", "grid", "home", "friends"}));
}

// Codes 1 and 2 open a dialog, end the frame early and fall back to 0. Code 3 lets the frame run
// to its end and becomes -1.
TEST_F(HelloWorldTest, ConfigurationChangeCodes) {
    installTickProbes();
    root()->enterGame();
    installHomeProbe();
    GameData* data = GameData::getInstance();

    data->configChangeCode = 1;
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"queue", "windows", "dialog"}));  // the rest waits
    EXPECT_EQ(data->configChangeCode, 0);
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_EQ(dialogs_->messages[0].title, "系统提示");
    EXPECT_EQ(dialogs_->messages[0].text, "有最新的资源,点击更新");
    EXPECT_EQ(dialogs_->messages[0].style, 1);
    // With the code back at 0 the next frame runs in full, although the dialog has not been
    // answered yet.
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"queue", "windows", "grid", "home", "friends"}));

    // Its button reloads the configuration package with the waiting overlay.
    dialogs_->messages[0].answer(0);
    ASSERT_EQ(downloads_.requests.size(), 1u);
    EXPECT_EQ(downloads_.requests[0].name, "amf/0.amf");
    EXPECT_EQ(downloads_.requests[0].mode, 1);
    EXPECT_TRUE(data->isWaitingShown);
    // No file was written under this name, so the package cannot be loaded and the answer ends in
    // the damaged-data dialog, with the overlay already taken down.
    std::string missing = writablePath() + "nothing.amf";
    downloads_.requests[0].callback(missing, 0, true);
    EXPECT_FALSE(data->isWaitingShown);
    ASSERT_EQ(dialogs_->messages.size(), 2u);
    EXPECT_EQ(dialogs_->messages[1].text, "The game data was damaged. Retry downloads it again");
    EXPECT_EQ(dialogs_->messages[1].style, 5);
    dialogs_->messages[1].answer(1);  // retry: fetched again, with the waiting overlay again
    ASSERT_EQ(downloads_.requests.size(), 2u);
    EXPECT_TRUE(data->isWaitingShown);

    data->configChangeCode = 2;
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"queue", "windows", "dialog"}));
    EXPECT_EQ(dialogs_->messages.back().text, "有最新的资源，点击重启更新");
    EXPECT_EQ(data->configChangeCode, 0);

    data->configChangeCode = 3;
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"queue", "windows", "grid", "home", "friends"}));
    EXPECT_EQ(dialogs_->maintenance, (std::vector<std::string>{"系统维护"}));
    EXPECT_EQ(data->configChangeCode, -1);
    // The -1 keeps the notice from coming back: three more frames leave the count at one.
    stepFrames(3);
    EXPECT_EQ(dialogs_->maintenance.size(), 1u);
}

TEST_F(HelloWorldTest, StringsFileIsFetchedAgainAfter5000Frames) {
    root()->enterGame();
    // Set-up has already stepped a frame, so the count is forced to 0 here to make the boundary
    // below exact.
    root()->checkConfigChange(true);  // counts from 0 from here
    ASSERT_EQ(downloads_.requests.size(), 1u);
    EXPECT_EQ(downloads_.requests[0].name, "en/var/i18/Localizable.strings");
    EXPECT_EQ(downloads_.requests[0].mode, 2);
    EXPECT_EQ(HelloWorld::framesSinceStringsFetch(), 0);

    // The limit itself does not trigger: after 5000 frames there is still one request, and frame
    // 5001 sends the second and sets the count back to 0.
    stepFrames(HelloWorld::kStringsRefetchFrames);
    EXPECT_EQ(downloads_.requests.size(), 1u);
    stepFrames(1);
    ASSERT_EQ(downloads_.requests.size(), 2u);
    EXPECT_EQ(HelloWorld::framesSinceStringsFetch(), 0);

    // An updated file reloads the table; an unchanged one does not.
    writeResource("en/var/i18/Localizable.strings", "\"k\"=\"old\";");
    // This first lookup matters: it loads the packaged table, so the later checks show a reload
    // and not a first load.
    EXPECT_EQ(getLocalizedString("k", ""), "old");
    const std::string fresh = "\"k\"=\"new\";";
    ASSERT_TRUE(velqourn_SaveFile("en/var/i18/Localizable.strings", fresh.data(), fresh.size()));
    std::string path = savePath() + "/en/var/i18/Localizable.strings";
    // The newer copy is already on disk, yet the answer with false keeps the old text. The same
    // callback is then called again with true, so it has to stay usable after its first call.
    downloads_.requests[1].callback(path, 0, false);
    EXPECT_EQ(getLocalizedString("k", ""), "old");
    downloads_.requests[1].callback(path, 0, true);
    EXPECT_EQ(getLocalizedString("k", ""), "new");
}

TEST_F(HelloWorldTest, ReturnDayAnalyticsBoundaries) {
    logIn();
    root()->enterGame();  // the first entry stores the time
    double first = engine::UserDefault::getInstance()->getDoubleForKey("FIRST_ENTER_GAME");
    // No frame is stepped in this test after this point, so the clock stands still and each case
    // is exactly its number of seconds away.
    double now = GameData::getInstance()->secondNow();
    EXPECT_DOUBLE_EQ(first, now);
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"LOADING_SCREEN"}));

    struct Case {
        double away;
        const char* event;
    };
    // Each range excludes its lower end and includes its upper one, in days of 86400 seconds:
    // 172800 is still the next day, 172801 already the third. From 345601, just over four days,
    // nothing is sent, as with 86400 or less.
    const Case cases[] = {
        {86400, nullptr},           {86401, "ReturnOnNextDay"}, {172800, "ReturnOnNextDay"},
        {172801, "ReturnOn3rdDay"}, {259200, "ReturnOn3rdDay"}, {259201, "ReturnOn4thDay"},
        {345600, "ReturnOn4thDay"}, {345601, nullptr},
    };
    for (const Case& c : cases) {
        engine::UserDefault::getInstance()->setDoubleForKey("FIRST_ENTER_GAME", now - c.away);
        // Without this, events of earlier cases would stay in the list and the exact comparison
        // would fail from the second reported event on.
        java_.clear();
        root()->enterGame();
        std::vector<std::string> expected;
        if (c.event)
            expected.push_back(c.event);
        EXPECT_EQ(analyticsEvents(), expected) << c.away;
    }
}

TEST_F(HelloWorldTest, EnteringAfterThreeDaysWithoutPurchaseShowsTheAdvert) {
    auto player = logIn();
    root()->enterGame();
    EXPECT_TRUE(java_.callsOf("thirdpartOpt").empty());
    player->threeDayNoRecharge = true;
    root()->enterGame();
    auto opts = java_.callsOf("thirdpartOpt");
    ASSERT_EQ(opts.size(), 1u);
    EXPECT_EQ(opts[0].code, 202);
    EXPECT_EQ(analyticsEvents().back(), "PLAYER_EARN_DIAMONDS");
}

// Entering shows the poster of a running event, unless the tutorial's check started a script.
TEST_F(HelloWorldTest, EnteringShowsTheRunningEventsPosterOnlyWithNoScriptRunning) {
    // The art has to be in the content folder before entering, so that a missing poster means it
    // was withheld and not that its files were absent.
    ui_test::writePoster(resourceRoot_ + "/");
    auto player = logIn();
    GameView* view = GameView::getInstance();
    struct Case {
        bool eventRunning;
        int subStage;
        bool poster;
    };
    for (const Case& c : {Case{false, 0, false}, Case{true, 0, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(c.subStage);
        player->activityRunning = c.eventRunning;
        view->getTutoLayer()->subStage = c.subStage;
        root()->enterGame();
        EXPECT_EQ(view->getTopLayer()->getPoster() != nullptr, c.poster);
        // Both are undone before the next case. The poster shown in the second case would
        // otherwise still be there in the third, which expects none.
        view->getTutoLayer()->subStage = 0;
        view->getTopLayer()->removeActivityAni(0);
    }
}

TEST_F(HelloWorldTest, AmbientSoundsWithAndWithoutAnimals) {
    auto player = logIn();
    root()->enterGame();
    audio_->clearCalls();
    // 2850 frames are enough for at least one environment sound. The player owns no animals yet,
    // so an animal sound here would be an error.
    stepFrames(95 * 30);
    int environment = 0;
    for (const std::string& call : audio_->calls()) {
        EXPECT_EQ(call.find("Animal_"), std::string::npos) << call;
        if (call.find("sounds/Environment0") != std::string::npos)
            ++environment;
    }
    EXPECT_GE(environment, 1);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled("playAniSound", root()));
    EXPECT_EQ(AudioManager::getInstance()->delayedSoundCount(), 0u);

    player->animalTypes = {4, 6, 3};  // chickens, pigs, and a row without a sound
    // Drops the first stretch's calls, so the searches below see only what was played with animals
    // owned.
    audio_->clearCalls();
    stepFrames(120 * 30);
    auto played = [&](const char* name) {
        // begin() and end() come from two separate calls, which is valid only because calls()
        // refers to one stored list. Were it to return a copy, the iterators would belong to
        // different containers.
        return std::any_of(audio_->calls().begin(), audio_->calls().end(),
                           [&](const std::string& call) { return call.find(name) != std::string::npos; });
    };
    EXPECT_TRUE(played("sounds/Animal_chickens.mp3"));
    EXPECT_TRUE(played("sounds/Animal_pigs.mp3"));
    EXPECT_FALSE(played("sounds/Animal_cows.mp3"));
}

TEST_F(HelloWorldTest, PlatformDialogAnswers) {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->postNotification("NOTIFIC_WAITING");
    EXPECT_TRUE(GameData::getInstance()->isWaitingShown);
    center->postNotification("NOTIFIC_CANCEL_WAITING");
    EXPECT_FALSE(GameData::getInstance()->isWaitingShown);
    auto opts = java_.callsOf("thirdpartOpt");
    // Showing and hiding the overlay make one Java call each, so the indexes below follow the
    // order of the two notifications.
    ASSERT_EQ(opts.size(), 2u);
    EXPECT_EQ(opts[0].text, "|请求中...");
    EXPECT_EQ(opts[1].code, 114);

    // Paused first, so that the answer 0 has something to undo: declining resumes the game and
    // does not exit.
    engine::Director::getInstance()->pause();
    center->postNotification("QUIT_GAME_CONFIRM", engine::Integer::create(0));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(java_.callsOf("exitCurGame").empty());
    center->postNotification("QUIT_GAME_CONFIRM", engine::Integer::create(1));
    center->postNotification("RECONNECT_EVENT", engine::Integer::create(2));
    center->postNotification("QUIT_GAME");
    // The count covers three routes: the confirmed quit, the reconnect answer 2 and the plain
    // quit. The Java side only records the exit, so the test carries on after it.
    EXPECT_EQ(java_.callsOf("exitCurGame").size(), 3u);

    GameData::getInstance()->downloadUrl = "http://127.0.0.1/new-client";
    center->postNotification("NEED_DOWNLOAD_CLIENT_ERROR");
    EXPECT_EQ(java_.callsOf("thirdpartOpt").back().text, "http://127.0.0.1/new-client");

    root()->keyBackClicked();
    // The back key only asks for confirmation through the dialog manager.
    EXPECT_EQ(dialogs_->quitConfirms, 1);
}

}  // namespace
