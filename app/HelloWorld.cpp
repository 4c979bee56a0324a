/*
 * Assembles the running game around one root layer. init wires the presentation, registers the
 * long-lived layers with GameView, subscribes to global notifications and puts up the loading
 * layer. The home layer waits for enterGame, which sets isInGame and takes the loading layer down.
 * Each frame update calls tick, which serves the command queue and the windows, and once in game
 * also looks for configuration changes and steps map, home and friends. Layers find one another
 * through the GameView registry, so each is both added as a child and registered. Dialog answers
 * come back as notifications that resume, restart, reconnect or exit.
 */
#include "app/HelloWorld.h"

#include <string>
#include <vector>

#include "app/GameLoadingLayer.h"
#include "app/PresentationWiring.h"
#include "onboarding/TutoLayer.h"
#include "engine/base/Integer.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "model/PlayerManager.h"
#include "net/MoxWebSocketManager.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "state/PlayerFacts.h"
#include "state/ResourceRequest.h"
#include "ui/DialogLayer.h"
#include "ui/DialogManager.h"
#include "ui/GameView.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"

namespace {

constexpr int kRootUpdatePriority = -1;
constexpr const char* kHomeAtlas = "ui/home.plist";

constexpr const char* kEnvSoundKey = "playEnvSound";
constexpr const char* kAniSoundKey = "playAniSound";
constexpr int kEnvIntervalMin = 20, kEnvIntervalMax = 60;
constexpr int kAniIntervalMin = 30, kAniIntervalMax = 90;
// The gap between two animals within one round, while the ranges above set the wait between
// rounds.
constexpr int kAniGapMin = 3, kAniGapMax = 6;
// Animal sounds by aType - 4, environment sounds by number.
const std::vector<std::string>& animalSounds() {
    // Built on the first call and shared afterwards, so the returned reference outlives every
    // caller's use of it.
    static const std::vector<std::string> sounds = {"Animal_chickens.mp3", "Animal_cows.mp3",
                                                    "Animal_pigs.mp3", "Animal_sheeps.mp3"};
    return sounds;
}
const std::vector<std::string>& environmentSounds() {
    static const std::vector<std::string> sounds = {"Environment01.mp3", "Environment02.mp3"};
    return sounds;
}
constexpr int kFirstAnimalType = 4;

constexpr const char* kFirstEnterKey = "FIRST_ENTER_GAME";
constexpr double kDay = 86400;

// Configuration change codes pushed by the server.
constexpr int kChangeReload = 1;
constexpr int kChangeRestart = 2;
constexpr int kChangeMaintenance = 3;
// Equals none of the change codes, so after the maintenance notice later frames pass it by until a
// new code is stored.
constexpr int kMaintenanceShown = -1;
constexpr int kMessageStyle = 1;

// Download center mode: always ask the server.
constexpr int kAlwaysAskServer = 2;

// Grows only in checkConfigChange, past the reload and restart dialogs. tick gets there only in
// game, so frames spent loading add nothing.
int s_framesSinceStringsFetch = 0;

// Reads a notification's payload as a yes or no. A null object, an object of another type and an
// Integer of 0 all give false, so a missing answer counts as no.
bool isNonZeroInteger(engine::Ref* object) {
    auto* value = dynamic_cast<engine::Integer*>(object);
    return value && value->getValue() != 0;
}

}  // namespace

// Also serves as the root scene maker that installPresentation registers. If the layer cannot be
// created, the scene comes back empty rather than null.
engine::Scene* HelloWorld::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (HelloWorld* layer = HelloWorld::create())
        scene->addChild(layer);
    return scene;
}

// A failed init gives up the only reference and returns null. On success the layer is
// autoreleased, so the caller must have a parent retain it, as scene does with addChild.
HelloWorld* HelloWorld::create() {
    auto* layer = new HelloWorld();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

HelloWorld::~HelloWorld() {
    // The observers hold a raw this, so they have to go before the layer does; otherwise a later
    // notification would call into a destroyed object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

int HelloWorld::framesSinceStringsFetch() {
    return s_framesSinceStringsFetch;
}

// The seams are installed first, so that core code run by the later steps already finds the
// presentation. The stacking follows the z constants and not the order of creation: the top layer
// is added second but, at 100010000, lies above the dialogs at 2200000. The loading layer comes
// last, from startInit, once the registry is filled.
bool HelloWorld::init() {
    if (!engine::Layer::init())
        return false;
    setKeypadEnabled(true);
    installPresentation();
    GameData::getInstance()->initGameInfo();
    GameView* view = GameView::getInstance();
    view->setRootLayer(this);
    managerInit();
    setTouchEnabled(true);

    mox::GridLayer* grid = mox::GridLayer::create();
    addChild(grid, kGridZ);
    view->setGridLayer(grid);
    TopLayer* top = TopLayer::create(kTopPriority);
    addChild(top, kTopZ);
    view->setTopLayer(top);
    WindowLayer* windows = WindowLayer::create(kWindowLayerPriority);
    addChild(windows, kWindowLayerZ);
    view->setWindowLayer(windows);
    TutoLayer* tuto = TutoLayer::create(kTutoPriority);
    addChild(tuto, kTutoZ);
    view->setTutoLayer(tuto);
    DialogLayer* dialogs = DialogLayer::create(kDialogPriority);
    addChild(dialogs, kDialogZ);
    view->setDialogLayer(dialogs);

    observeGlobalEvents();
    startInit();
    return true;
}

// Scheduling starts here, before the child layers exist, which is why tick tests the grid and home
// pointers it gets from the registry.
void HelloWorld::managerInit() {
    GameData::getInstance()->initialize();
    scheduleUpdateWithPriority(kRootUpdatePriority);
}

// Puts the loading layer up before reading the home atlas, whose frames are loaded well ahead of
// the home layer that enterGame creates.
void HelloWorld::startInit() {
    MoxGoldManager::getInstance();
    ThirdPartyManager::getInstance()->logFlurryEvent("LOADING_SCREEN");
    showGameLoadLayer(0, 0);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kHomeAtlas);
}

void HelloWorld::observeGlobalEvents() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    auto observe = [&](const char* name, void (HelloWorld::*handler)(engine::Ref*)) {
        // The stored closure copies the handler pointer because it outlives this function. The
        // observer is registered under this, the same target the destructor removes.
        center->addObserver(
            static_cast<engine::Ref*>(this),
            [this, handler](engine::Ref* object) { (this->*handler)(object); }, name, nullptr);
    };
    observe("NEED_DOWNLOAD_CLIENT_ERROR", &HelloWorld::download_newClient);
    observe("NOTIFIC_WAITING", &HelloWorld::network_ing);
    observe("NOTIFIC_CANCEL_WAITING", &HelloWorld::network_cancel);
    observe("GAME_RESTART_EVENT", &HelloWorld::reEnterGame);
    observe("RECONNECT_EVENT", &HelloWorld::reConnection);
    observe("QUIT_GAME", &HelloWorld::quitGame);
    observe("QUIT_GAME_CONFIRM", &HelloWorld::quitGameConfirm);
    observe("NAVITE_DIALOG_CALLBACK", &HelloWorld::dialogNaviteCallBack);
}

// Takes down any current loading layer first, so there is at most one. A non-zero keepNone stops
// after that removal; startInit passes 0 and gets a fresh layer.
void HelloWorld::showGameLoadLayer(int /*unused*/, int keepNone) {
    removeGameLoadLayer();
    if (keepNone != 0)
        return;
    GameLoadingLayer* loading = GameLoadingLayer::create(kLoadingPriority);
    if (!loading)
        return;
    addChild(loading, kLoadingZ);
    GameView::getInstance()->setLoadingLayer(loading);
}

void HelloWorld::removeGameLoadLayer() {
    GameView* view = GameView::getInstance();
    GameLoadingLayer* loading = view->getLoadingLayer();
    if (!loading)
        return;
    // The registry entry is cleared before the layer is detached, so that nobody can fetch a
    // pointer to a layer that is going away. With no entry the method returns early, which makes
    // repeated calls harmless.
    view->setLoadingLayer(nullptr);
    loading->removeFromParentAndCleanup(true);
}

// Turns the loaded state into a running game. Setting isInGame opens the second half of tick. The
// home layer is built while the loading layer, at the higher z of 801000 against 1000, still
// covers it. Without a player record the visit tracking, tutorial, offers and ambient sounds are
// all skipped, but the loading layer still comes down.
void HelloWorld::enterGame() {
    GameData* data = GameData::getInstance();
    GameView* view = GameView::getInstance();
    AudioManager::getInstance()->playBackgroundMusic();
    data->isInGame = true;
    if (TopLayer* top = view->getTopLayer())
        top->startCalTime();
    PlayerManager::getInstance()->getRewardListAction();
    HomeLayer* home = HomeLayer::create(kHomePriority);
    if (home) {
        addChild(home, kHomeZ);
        view->setHomeLayer(home);
    }

    if (PlayerFacts* player = data->getPlayerFacts()) {
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        // The default of 0 doubles as the mark for a first visit. The time is written once and
        // never moved forward here, so the return events count from the very first entry and not
        // from the last one.
        double firstEnter = defaults->getDoubleForKey(kFirstEnterKey, 0);
        if (firstEnter == 0) {
            defaults->setDoubleForKey(kFirstEnterKey, data->secondNow());
            defaults->flush();
        } else {
            // For example, 100000 seconds is over 86400 and not over 172800, so it logs
            // ReturnOnNextDay. Anything up to one day or beyond four days logs nothing, and a
            // second entry within the same window logs the event again.
            double away = data->secondNow() - firstEnter;
            const char* event = nullptr;
            if (away > kDay && away <= 2 * kDay) {
                event = "ReturnOnNextDay";
            } else if (away > 2 * kDay && away <= 3 * kDay) {
                event = "ReturnOn3rdDay";
            } else if (away > 3 * kDay && away <= 4 * kDay) {
                event = "ReturnOn4thDay";
            }
            if (event)
                ThirdPartyManager::getInstance()->logEvent(event);
        }
        TutoLayer* tuto = view->getTutoLayer();
        if (tuto)
            tuto->checkTuto(false);
        // Read after checkTuto has run. The activity animation is held back while the tutorial's
        // subStage is 1 or more; with no tutorial layer it may show.
        if (player->isActivityRunning() && (!tuto || tuto->subStage < 1)) {
            if (TopLayer* top = view->getTopLayer())
                top->showHasNewActivityAni();
        }
        MoxGoldManager::checkNeedComitBuyIngot();
        if (player->isThreeDayNoRecharge())
            ThirdPartyManager::getInstance()->showFullScreenAD();
        schedule([this](float dt) { playEnvSound(dt); },
                 static_cast<float>(data->randomValue(kEnvIntervalMin, kEnvIntervalMax)), kEnvSoundKey);
        schedule([this](float dt) { playAniSound(dt); },
                 static_cast<float>(data->randomValue(kAniIntervalMin, kAniIntervalMax)), kAniSoundKey);
    }
    // Kept as the last step, so the player does not see the home layer and the tutorial being set
    // up.
    removeGameLoadLayer();
}

void HelloWorld::update(float dt) {
    tick(dt);
}

// Commands and windows are served even before the game is entered, since loading needs them as
// well. Everything below the isInGame test belongs to the running game.
void HelloWorld::tick(float dt) {
    GameData* data = GameData::getInstance();
    if (DataManager* queue = data->getDataManager())
        queue->tickForSubmitCommand();
    WindowManager::getInstance()->tick(dt);
    if (!data->isInGame)
        return;
    // A reload or restart dialog opened in this frame ends it here, so map, home and friends are
    // not stepped.
    if (checkConfigChange(false) == 1)
        return;
    GameView* view = GameView::getInstance();
    if (mox::GridLayer* grid = view->getGridLayer())
        grid->tick(dt);
    if (HomeLayer* home = view->getHomeLayer())
        home->tick(dt);
    FriendManager::getInstance()->checkNeedReq();
}

int HelloWorld::checkConfigChange(bool force) {
    GameData* data = GameData::getInstance();
    if (data->configChangeCode == kChangeReload) {
        // Cleared before the dialog opens; otherwise the next frame would find the same code and
        // open another one. The restart case does the same.
        data->configChangeCode = 0;
        DialogManager::getInstance()->showCommonMessage(
            getLocalizedString("SYS_SystemTipMsg", "系统提示"),
            getLocalizedString("SYS_LatestResourcesForUpdate", "有最新的资源,点击更新"),
            [](int) { GameData::getInstance()->updateGameConfig(true); }, kMessageStyle);
        return 1;
    }
    if (data->configChangeCode == kChangeRestart) {
        data->configChangeCode = 0;
        DialogManager::getInstance()->showCommonMessage(
            getLocalizedString("SYS_SystemTipMsg", "系统提示"),
            getLocalizedString("SYS_LatestResourcesForUpdate2", "有最新的资源，点击重启更新"),
            [](int) {
                engine::log("restartGameComfirm exit");
                GameData::restartGame();
            },
            kMessageStyle);
        return 1;
    }
    if (data->configChangeCode == kChangeMaintenance) {
        // Unlike the two cases above, this one does not return: the notice is shown once, the
        // strings countdown goes on and the caller sees 0, so the game keeps ticking.
        data->configChangeCode = kMaintenanceShown;
        DialogManager::getInstance()->showSystemInRemian(getLocalizedString("SYS_ISINREMAIN", "系统维护"));
    }
    ++s_framesSinceStringsFetch;
    // With the limit at 5000 the fetch starts on the 5001st counted call; force starts it at once,
    // unless a reload or restart dialog has already returned.
    if (s_framesSinceStringsFetch > kStringsRefetchFrames || force) {
        // The current language's file: fetched into the save folder, which the file lookup searches
        // first, so the reloaded table reads the fresh copy.
        requestResource(GameData::getI18File(), kAlwaysAskServer,
                        [](const std::string&, int error, bool updated) {
                            if (error == 0 && updated)
                                mox::I18nLocal::instance()->initialize();
                        });
        // Reset when the request goes out and not when it is answered, so a slow or failed fetch
        // is not repeated on the next frame but waits for a full new count.
        s_framesSinceStringsFetch = 0;
    }
    return 0;
}

// Queues one random environment sound, then schedules itself again under the same key that
// enterGame used, with a newly drawn interval, so the sounds do not fall into a fixed rhythm.
void HelloWorld::playEnvSound(float /*dt*/) {
    GameData* data = GameData::getInstance();
    AudioManager::getInstance()->addSoundToList(environmentSounds()[data->randomValue(0, 2)]);
    schedule([this](float step) { playEnvSound(step); },
             static_cast<float>(data->randomValue(kEnvIntervalMin, kEnvIntervalMax)), kEnvSoundKey);
}

// Plays one round with a sound for each owned animal type, spread out by a growing delay. With
// types 4, 9 and 6 and draws of 3, 5 and 4, the chickens sound at 3, type 9 stays silent at 8 and
// the pigs sound at 12. With no player the list is empty, and only the next round is scheduled.
void HelloWorld::playAniSound(float /*dt*/) {
    GameData* data = GameData::getInstance();
    std::vector<int> types;
    if (PlayerFacts* player = data->getPlayerFacts())
        types = player->ownedAnimalTypes();
    float delay = static_cast<float>(data->randomValue(kAniGapMin, kAniGapMax));
    const std::vector<std::string>& sounds = animalSounds();
    for (int type : types) {
        int index = type - kFirstAnimalType;
        // A row without a sound of its own (aType outside 4 to 7) plays nothing.
        if (index >= 0 && index < static_cast<int>(sounds.size())) {
            AudioManager::getInstance()->playSoundWithDelay(sounds[index], delay);
        }
        // Added for silent types too, so such a type leaves a longer pause before the next sound.
        delay += static_cast<float>(data->randomValue(kAniGapMin, kAniGapMax));
    }
    schedule([this](float step) { playAniSound(step); },
             static_cast<float>(data->randomValue(kAniIntervalMin, kAniIntervalMax)), kAniSoundKey);
}

void HelloWorld::backKeyPressed() {
    DialogManager::getInstance()->showConfirmQuitDialog();
}

void HelloWorld::download_newClient(engine::Ref*) {
    ThirdPartyManager::getInstance()->openDownLoadClientWeb(GameData::getInstance()->downloadUrl);
}

void HelloWorld::network_ing(engine::Ref*) {
    ThirdPartyManager::getInstance()->showSystemLoadingView("",
                                                            getLocalizedString("IN_REQUESTING", "请求中..."));
    // Kept in step with the native waiting view; network_cancel clears it again.
    GameData::getInstance()->isWaitingShown = true;
}

void HelloWorld::network_cancel(engine::Ref*) {
    GameData::getInstance()->isWaitingShown = false;
    ThirdPartyManager::getInstance()->closeSystemLoadingView();
}

void HelloWorld::reEnterGame(engine::Ref*) {
    // Resumed first, so that a paused director does not carry its pause into the restarted game.
    engine::Director::getInstance()->resume();
    GameData::restartGame();
}

// Here a non-zero Integer means leave the game. Any other payload, null included, resumes the
// director and reopens the channel.
void HelloWorld::reConnection(engine::Ref* object) {
    if (isNonZeroInteger(object)) {
        ThirdPartyManager::getInstance()->exitGame();
        return;
    }
    engine::Director::getInstance()->resume();
    MoxWebSocketManager::getInstance()->reConnect();
}

void HelloWorld::quitGame(engine::Ref*) {
    ThirdPartyManager::getInstance()->exitGame();
}

// Exits only on a non-zero Integer; any other payload keeps the player in the game and lifts the
// pause.
void HelloWorld::quitGameConfirm(engine::Ref* object) {
    if (isNonZeroInteger(object)) {
        ThirdPartyManager::getInstance()->exitGame();
    } else {
        engine::Director::getInstance()->resume();
    }
}

void HelloWorld::dialogNaviteCallBack(engine::Ref*) {
    engine::Director::getInstance()->resume();
}
