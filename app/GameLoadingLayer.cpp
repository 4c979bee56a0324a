/*
 * Carries the start-up from the first frame into the game: update runs the step of the current
 * state, and a step that must wait parks in a waiting state. Callbacks and observed notifications
 * move some of these on, while resources, configuration and the channel are polled every frame. A
 * failed network step sets the state back before its dialog opens, so the same step runs again
 * afterwards. The saved uuid, server key and password decide which screens are needed, and
 * chosenServer_ and GameData carry results between steps. enterGame comes last because it stops
 * the updates and gives up this layer.
 */
#include "app/GameLoadingLayer.h"

#include "app/HelloWorld.h"
#include "app/VersionCheckAnswer.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/SpriteFrameCache.h"
#include "model/GameError.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "net/KPResourceCenter.h"
#include "net/MoxWebSocketManager.h"
#include "net/codec/MoxASObject.h"
#include "onboarding/ChooseLoginView.h"
#include "onboarding/LoadingView.h"
#include "onboarding/ServerListInfo.h"
#include "onboarding/ServerSelectViewController.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "platform/ThirdPartyManager.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "state/ScreenSeams.h"
#include "ui/DialogManager.h"
#include "ui/GameView.h"

namespace {

constexpr std::string_view kHttpPrefix = "http://";
constexpr int kFetchWhenStale = 1;
constexpr const char* kHomeAtlas = "ui/home.plist";

constexpr const char* kServerListDesc = "Server packs request";
constexpr const char* kConfigDesc = "Config pack loading";
constexpr const char* kPlayerDesc = "User packs gain";
constexpr const char* kUnreadableLogInText = "ERROR";

// Replies observed (command numbers).
constexpr int kVersionCommand = 1000;
constexpr int kLoginCommand = 1001;
constexpr int kCreateGuestCommand = 1002;
constexpr int kCreateThirdPartCommand = 1003;

constexpr const char* kReconnectEvent = "RECONNECT_EVENT";
constexpr const char* kDownloadClientEvent = "NEED_DOWNLOAD_CLIENT_ERROR";
constexpr int kRetryButton = 0;

// The line each state reached is logged with (the headless run prints it; tests read it).
constexpr const char* kStateLine = "start-up state %d at %.2f s";

// The two ready states waitConnect tells apart; any other value counts as a failed connection.
constexpr int kChannelOpen = 1;
constexpr int kChannelConnecting = 0;

// User defaults a new account starts from.
constexpr const char* kZeroedDefaults[] = {"FIRST_ENTER_GAME", "StartPvpSession", "TUTO_TECH_KEY_1",
                                           "TUTO_TECH_KEY_2",  "TUTO_TECH_KEY_3", "TUTO_TECH_KEY_4"};

KPResourceCenter* center() {
    return KPResourceCenter::sharedInstance();
}

std::string listener(int command) {
    return CommandManager::getCommandTypeListner(command);
}

// Gives null for a null object, for another class such as a GameError, and for a reply whose AMF
// type is not an object. The handlers rely on this to treat everything but a real answer as a
// failure.
mox::MoxASObject* asObjectReply(engine::Ref* object) {
    auto* reply = dynamic_cast<mox::MoxASObject*>(object);
    return reply && reply->getType() == mox::kAmfObject ? reply : nullptr;
}

// False for null and for objects that are not an Integer, so a notification without a number never
// matches a button.
bool isInteger(engine::Ref* object, int value) {
    auto* integer = dynamic_cast<engine::Integer*>(object);
    return integer && integer->getValue() == value;
}

}  // namespace

// Subscribes before init runs. The observers capture a bare pointer to this layer, so they must
// not outlive it; the destructor removes them all. Both account-creating commands share one
// handler.
GameLoadingLayer::GameLoadingLayer() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    auto* self = static_cast<engine::Ref*>(this);
    auto observe = [&](const std::string& name, void (GameLoadingLayer::*handler)(engine::Ref*)) {
        center->addObserver(
            self, [this, handler](engine::Ref* object) { (this->*handler)(object); }, name, nullptr);
    };
    observe(listener(kVersionCommand), &GameLoadingLayer::gameConfigVersionresultComeBack);
    observe(listener(kLoginCommand), &GameLoadingLayer::getPlayerInfoResultComeBack);
    observe(listener(kCreateGuestCommand), &GameLoadingLayer::createPlayerInfoResultComeBack);
    observe(listener(kCreateThirdPartCommand), &GameLoadingLayer::createPlayerInfoResultComeBack);
    observe(kReconnectEvent, &GameLoadingLayer::onReconnectAnswer);
    observe(kDownloadClientEvent, &GameLoadingLayer::onDownloadClientAnswer);
}

GameLoadingLayer::~GameLoadingLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(static_cast<engine::Ref*>(this));
}

bool GameLoadingLayer::init() {
    if (!CustomerLayer::init())
        return false;
    startTime_ = engine::Clock::monotonicSeconds();
    // The loading view goes inside this layer, so hiding or showing the one covers both. The
    // screens for choosing a server or an account are added beside it and stay visible while it is
    // hidden.
    loadView_ = engine::Layer::create();
    addChild(loadView_);
    loadingView_ = LoadingView::create(kLoadingViewPriority);
    if (loadingView_) {
        loadingView_->initWithType(0);
        loadView_->addChild(loadingView_);
    }
    scheduleUpdate();
    showLoadView();
    AudioManager::getInstance()->playLoadingMusic();
    // Logged directly, because setState ignores a change to the state already held and the first
    // state is the initial value.
    engine::log(kStateLine, state_, 0.0);
    return true;
}

// Setting the current state again does nothing, so the states polled every frame are logged once
// when reached and not thirty times a second.
void GameLoadingLayer::setState(int state) {
    if (state == state_)
        return;
    state_ = state;
    engine::log(kStateLine, state, engine::Clock::monotonicSeconds() - startTime_);
}

void GameLoadingLayer::update(float /*dt*/) {
    // Entering the game removes this layer from the root layer.
    engine::RefPtr<GameLoadingLayer> self(this);
    switch (state_) {
        case kFetchServerList:
            fetchServerList();
            break;
        case kServerListFailed:
            // Set back before the dialog opens: the next update then fetches the list again, with
            // no need for the dialog's answer to name a step.
            setState(kFetchServerList);
            DialogManagerSeam::get()->showNetWorkError(false, kServerListSite);
            break;
        case kChooseServer:
            GameData::getInstance()->readPlayerAccountInfo(savedUuid_, savedServerKey_, savedPassword_);
            showServerList();
            break;
        // Both states run the same check: the first visit may find everything ready at once, and
        // later visits poll until it is.
        case kCheckResources:
        case kWaitResources:
            checkResources();
            break;
        case kResourcesReady:
            // The downloads may have replaced art loaded at launch (the HUD's atlas and its sheet).
            engine::SpriteFrameCache::getInstance().reloadReplacedAtlases();
            setState(kCheckVersion);
            break;
        case kCheckVersion:
            requestGameConfigVersion();
            break;
        case kVersionReady:
            setState(kLoadConfig);
            break;
        case kVersionFailed:
            // The version request is what gets repeated; the chosen server and the finished
            // downloads are kept.
            setState(kCheckVersion);
            DialogManagerSeam::get()->showNetWorkError(false, kVersionSite);
            break;
        case kLoadConfig:
            loadConfig();
            break;
        case kWaitConfig:
            // Polled, since loadConfig passes no callback. A configuration that is already held
            // moves the start-up on at the next frame.
            if (GameData::getInstance()->getGameConfig())
                setState(kStartStore);
            break;
        case kStartStore:
            MoxGoldManager::getInstance()->initialize();
            setState(kConnect);
            break;
        case kConnect:
            connect();
            break;
        case kWaitConnect:
            waitConnect();
            break;
        case kConnected:
            setState(kReadPlayer);
            break;
        case kConnectFailed:
            setState(kConnect);
            DialogManagerSeam::get()->showNetWorkError(false, kConnectSite);
            break;
        case kReadPlayer:
            if (loadingView_)
                loadingView_->showDesc(kPlayerDesc);
            loadStep_ = kStepPlayer;
            // This may set the waiting state, the no-player state or open the log-in choice, so no
            // state is set here afterwards.
            reqPlayerInfoFromServer();
            break;
        case kPlayerRead:
            setState(kEnterGame);
            break;
        case kNoPlayer:
            setState(kShowChoice);
            break;
        case kShowChoice:
            createChooseLoginView();
            break;
        case kEnterGame:
            enterGame();
            // Returns instead of breaking: the layer has just been removed, and the progress bar
            // below needs no further update.
            return;
        default:
            // The waiting states: a callback moves them on.
            break;
    }
    // Runs after the step, so a load step changed in this frame shows in the same frame.
    if (loadingView_)
        loadingView_->showStep(loadStep_);
}

// --- Server list ------------------------------------------------------------------------------------

void GameLoadingLayer::fetchServerList() {
    // The server list's address, cut after its last "/" into the content address and the file name.
    std::string url = GameSettings::current().serverListUrl;
    if (url.starts_with(kHttpPrefix))
        url.erase(0, kHttpPrefix.size());
    // With the prefix gone, "host/dir/list.xml" splits into "host/dir/" and "list.xml". The slash
    // stays with the first part. An address without a slash is taken whole as the content address,
    // and the file name is empty.
    const std::size_t slash = url.rfind('/');
    const std::string host = slash == std::string::npos ? url : url.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? std::string() : url.substr(slash + 1);
    const std::string& savePath = GameData::getInstance()->getSavePath();
    KPResourceCenter* resources = center();
    // The center first works from the address of the server list; onServerList initialises it
    // again with the content address held by GameData.
    resources->init(host, savePath);
    resources->setResourceListName(GameData::getMD5File());
    // Installed before the first request so that a failure of that request can already be
    // reported.
    resources->setNetworkErrorHandler(&GameLoadingLayer::onResourceNetworkError);
    loadStep_ = kStepServerList;
    if (loadingView_)
        loadingView_->showDesc(kServerListDesc);
    // Before the request: a current local copy answers inside it.
    setState(kWaitServerList);
    resources->loadResource(
        file, kFetchWhenStale,
        [this](const std::string& path, int error, bool /*updated*/) { onServerList(path, error); }, this);
}

void GameLoadingLayer::onServerList(const std::string& path, int error) {
    // A download error skips the reading and leaves the list null, so the check below handles a
    // failed download and an unreadable file alike.
    engine::Dictionary* list =
        error == 0 ? engine::PropertyList::dictionaryWithContentsOfFile(path) : nullptr;
    // A list without a server to choose is no list.
    if (!ServerListInfo::gameServers(list)) {
        engine::log("server list unusable (download result %d)", error);
        setState(kServerListFailed);
        return;
    }
    GameData* data = GameData::getInstance();
    // Must precede the second init of the center, which takes cdnUrl from the global state this
    // call fills.
    data->initWithDic(list);
    KPResourceCenter* resources = center();
    resources->init(data->cdnUrl, data->getSavePath());
    // Asks for the resource list now, while the server is still being chosen; checkResources later
    // waits for the outcome.
    resources->setResourceState(KPResourceCenter::kStateListWanted);
    KPResourceCenter::setDownloadAll([] { return true; });
    setState(kChooseServer);
}

// A static function, so it finds the layer through GameView and only logs when there is no loading
// layer. The state is left alone: the start-up keeps waiting where it was, and the flag marks that
// the next retry belongs to the center.
void GameLoadingLayer::onResourceNetworkError(const std::string& name, KPResourceCenter::NetworkError cause) {
    engine::log("needed download failed: %s", name.c_str());
    GameLoadingLayer* layer = GameView::exists() ? GameView::getInstance()->getLoadingLayer() : nullptr;
    if (!layer)
        return;
    layer->resourceRetryPending_ = true;
    if (cause == KPResourceCenter::NetworkError::SaveFolderBlocked) {
        DialogManagerSeam::get()->showSaveFolderBlocked(kServerListSite, name);
    } else {
        DialogManagerSeam::get()->showNetWorkError(false, kServerListSite);
    }
}

void GameLoadingLayer::onReconnectAnswer(engine::Ref* object) {
    // Other connection dialogs may be answered with the same event, and their steps have already
    // set their own state back. Without the flag, their retry would restart the center's list as
    // well.
    if (!resourceRetryPending_ || !isInteger(object, kRetryButton))
        return;
    resourceRetryPending_ = false;
    center()->setResourceState(KPResourceCenter::kStateListWanted);
}

// --- Server choice ----------------------------------------------------------------------------------

void GameLoadingLayer::showServerList() {
    GameData* data = GameData::getInstance();
    engine::Dictionary* list = data->getServerList();
    // Worked out afresh on every call, since the player can come back here from the log-in choice.
    chosenServer_ = nullptr;
    bool screenNeeded = false;
    // With one server or none there is nothing to choose, so the saved key is not looked up here;
    // reqPlayerInfoFromServer compares it later.
    if (ServerListInfo::count(list) > 1) {
        if (savedUuid_.empty() || savedServerKey_.empty()) {
            screenNeeded = true;
        } else {
            for (int row = 0; row < ServerListInfo::count(list); ++row) {
                engine::Dictionary* entry = ServerListInfo::serverAt(list, row);
                if (ServerListInfo::text(entry, "id") == savedServerKey_) {
                    chosenServer_ = entry;
                    break;
                }
            }
            // The saved server is no longer in the list, so its account is of no use; clearing
            // both texts makes the next pass treat the device as one without an account.
            if (!chosenServer_) {
                savedUuid_.clear();
                savedServerKey_.clear();
            }
            // A saved server with status 0 also brings up the screen. With saved key "2" and a row
            // of id "2" and status 1, the screen is skipped and that row is used.
            screenNeeded = !chosenServer_ || ServerListInfo::status(chosenServer_) < 1;
        }
    }
    serverListShown_ = screenNeeded;
    if (!screenNeeded) {
        // Still null here when the list has at most one server, because the lookup above was
        // skipped.
        chosenServer_ = chosenServer_ ? chosenServer_ : getHotServer();
        data->initWithServerSelect(chosenServer_);
        setState(kCheckResources);
        return;
    }
    // A server found above but with a status below 1 must not remain chosen while the player
    // decides; the global state is cleared to match.
    chosenServer_ = nullptr;
    data->initWithServerSelect(nullptr);
    hideLoadView();
    ServerSelectViewController* screen =
        ServerSelectViewController::create(getTouchPriority() - kChildPriorityOffset);
    if (screen) {
        screen->initWithView();
        addChild(screen, kServerListZ);
    }
    ThirdPartyManager::getInstance()->logFlurryEvent("SELECT_SERVER");
    // No step runs in this state; serverSelect moves the start-up on.
    setState(kWaitServerChoice);
}

// Picks the first row with a status above 0: statuses 0, 2, 1 give row 1. When no row qualifies it
// falls back to row 0, so the start-up can go on with a server that is not marked open.
engine::Dictionary* GameLoadingLayer::getHotServer() const {
    engine::Dictionary* list = GameData::getInstance()->getServerList();
    for (int row = 0; row < ServerListInfo::count(list); ++row) {
        engine::Dictionary* entry = ServerListInfo::serverAt(list, row);
        if (ServerListInfo::status(entry) > 0)
            return entry;
    }
    return ServerListInfo::serverAt(list, 0);
}

void GameLoadingLayer::serverSelect(int index) {
    engine::Dictionary* entry = ServerListInfo::serverAt(GameData::getInstance()->getServerList(), index);
    // A row outside the list changes nothing: the screen stays and the state keeps waiting for
    // another choice.
    if (!entry) {
        engine::log("serverSelect: no server at row %d", index);
        return;
    }
    showLoadView();
    chosenServer_ = entry;
    GameData::getInstance()->initWithServerSelect(entry);
    // From here the path is the same as for a server picked without the screen.
    setState(kCheckResources);
}

// The log-in choice is removed before the servers are gone through again, so the two screens do
// not overlap. The saved account still counts in that pass.
void GameLoadingLayer::backToSerVerList() {
    hideLoadView();
    removeChooseLoginView();
    showServerList();
}

// --- Downloads, version, configuration, channel -----------------------------------------------------

void GameLoadingLayer::checkResources() {
    loadStep_ = kStepResources;
    // Any state of the center other than ready means waiting, including a failed one, which the
    // network error handler reports separately.
    setState(center()->getResourceState() == KPResourceCenter::kStateReady ? kResourcesReady
                                                                           : kWaitResources);
}

void GameLoadingLayer::requestGameConfigVersion() {
    if (loadingView_)
        loadingView_->showDesc(kConfigDesc);
    loadStep_ = kStepConfig;
    const GameSettings& settings = GameSettings::current();
    // Version "1.2" and locale "en" give "clientV=1.2&clientLoacal=en". The values are joined as
    // they are, without escaping.
    const std::string body = "clientV=" + settings.gameVersion + "&clientLoacal=" + settings.locale;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(GameData::getInstance()->gameServerUrl);
    request->setHeaders({kVersionHeader});
    request->setRequestData(body.data(), body.size());
    request->setTag(kVersionTag);
    request->setResponseCallback(this, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        onVersionCheck(client, response);
    });
    // Set before sending, so that an answer delivered during the send is not overwritten by the
    // waiting state.
    setState(kWaitVersion);
    engine::HttpClient::getInstance()->send(request);
}

// Sorts the answer in stages: no response, a failed transfer and an unreadable body all end in the
// failed state, which offers a retry. Only then does the result code decide.
void GameLoadingLayer::onVersionCheck(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response) {
        setState(kVersionFailed);
        return;
    }
    engine::log("response code: %d", response->getResponseCode());
    if (!response->isSucceed()) {
        engine::log("response failed error buffer: %s", response->getErrorBuffer().c_str());
        setState(kVersionFailed);
        return;
    }
    const std::vector<char>& bytes = response->getResponseData();
    VersionCheckAnswer answer = VersionCheckAnswer::parse(std::string_view(bytes.data(), bytes.size()));
    if (!answer.isObject) {
        engine::log("json parse error %s", answer.error.c_str());
        setState(kVersionFailed);
        return;
    }
    GameData* data = GameData::getInstance();
    switch (answer.result) {
        // Returns without a state change, so the start-up stays in the waiting state behind the
        // download dialog. Maintenance is handled the same way.
        case VersionCheckAnswer::kNewClient:
            data->downloadUrl = answer.downloadUrl;
            DialogManagerSeam::get()->showNeedDownloadNewClient(answer.downloadUrl);
            return;
        case VersionCheckAnswer::kReady:
            // A ready code whose contents fail the answer's own check leaves the switch and is
            // treated as a failed version check.
            if (!answer.isReady())
                break;
            data->configVersion = answer.gameConfigVersion;
            // connect uses this address later, so it must be stored before the state moves on.
            data->socketUrl = answer.serverUrl;
            setState(kVersionReady);
            return;
        case VersionCheckAnswer::kMaintenance:
            DialogManagerSeam::get()->showSystemInRemian(answer.remainMessage);
            return;
        case VersionCheckAnswer::kChangeEdition:
            data->downloadUrl = answer.downloadUrl;
            // Remembers that the page on screen is the edition page, as onDownloadClientAnswer is
            // called for the same event from elsewhere too.
            editionChangeShown_ = true;
            DialogManager::getInstance()->showNeedChangeGameSku(answer.downloadUrl);
            setState(kVersionFailed);
            return;
        default:
            break;
    }
    engine::log("get Config error %d", answer.result);
    setState(kVersionFailed);
}

void GameLoadingLayer::onDownloadClientAnswer(engine::Ref* /*object*/) {
    // After the other edition's page, the connection dialog of the version check follows; the
    // dialog's pause would otherwise hold the start-up behind the page for good.
    if (std::exchange(editionChangeShown_, false))
        engine::Director::getInstance()->resume();
}

// The command-channel form of the version answer. It stores the configuration version alone,
// taking 0 when the key is absent, and leaves the socket address as it was.
void GameLoadingLayer::gameConfigVersionresultComeBack(engine::Ref* object) {
    mox::MoxASObject* reply = asObjectReply(object);
    if (!reply) {
        setState(kVersionFailed);
        return;
    }
    GameData::getInstance()->configVersion =
        reply->valueForKey("gameConfigVersion") ? reply->valueForKey("gameConfigVersion")->getIntValue() : 0;
    setState(kVersionReady);
}

void GameLoadingLayer::loadConfig() {
    if (loadingView_)
        loadingView_->showDesc(kConfigDesc);
    loadStep_ = kStepConfig;
    // Set before the update starts, so nothing that happens inside that call is undone by it.
    setState(kWaitConfig);
    GameData::getInstance()->updateGameConfig(false);
}

void GameLoadingLayer::connect() {
    MoxWebSocketManager::getInstance()->startConnect(GameData::getInstance()->socketUrl.c_str());
    setState(kWaitConnect);
}

// Polled each frame. Ready state 1 moves on and 0 keeps waiting; any other value, such as 3, is
// logged and leads to the connection dialog, after which connect runs again.
void GameLoadingLayer::waitConnect() {
    const int ready = MoxWebSocketManager::getInstance()->getReadyState();
    if (ready == kChannelOpen) {
        setState(kConnected);
    } else if (ready != kChannelConnecting) {
        engine::log("%d", ready);
        setState(kConnectFailed);
    }
}

// --- The player -------------------------------------------------------------------------------------

void GameLoadingLayer::reqPlayerInfoFromServer() {
    // A saved account belongs to one server. If the saved key is "1" and server "2" was chosen,
    // the password is not tried there and the log-in choice opens instead. A device with nothing
    // saved takes the same way when the server has an id.
    if (ServerListInfo::text(chosenServer_, "id") != savedServerKey_) {
        createChooseLoginView();
        return;
    }
    // Must come before the request: that function may set the no-player state itself, and a later
    // change to waiting would leave the start-up stuck.
    setState(kWaitPlayer);
    getPlayerInfoByLocalUUID(savedUuid_);
}

// Makes an otherwise empty host player carrying the uuid, which the log-in reply is to fill.
// Without a saved password no request goes out, and the no-player state leads to the log-in
// choice.
void GameLoadingLayer::getPlayerInfoByLocalUUID(const std::string& uuid) {
    removeChooseLoginView();
    engine::RefPtr<mox::Player> player(mox::Player::create());
    player->uuid = uuid;
    GameData* data = GameData::getInstance();
    data->setHostPlayer(player.get());
    if (savedPassword_.empty()) {
        setState(kNoPlayer);
        return;
    }
    data->password = savedPassword_;
    // A saved account that cannot go into a command (a separator in it) is no account to log in with.
    if (PlayerManager::getInstance()->requestPlayerInfoAction(uuid, savedPassword_) != PlayerManager::kDone)
        setState(kNoPlayer);
}

void GameLoadingLayer::getPlayerInfoResultComeBack(engine::Ref* object) {
    mox::MoxASObject* reply = asObjectReply(object);
    if (!reply) {
        // A server error (or nothing): the account cannot be read, another one is chosen.
        setState(kNoPlayer);
        return;
    }
    // Reading the reply has already set the enter-game state; this steps back to the player-read
    // state, which leads there one frame later. After a failed read the state belongs to the
    // log-in choice and must not be touched.
    if (onPlayerInfoReadSucc(reply))
        setState(kPlayerRead);
}

// The shared end of every log-in and account creation. On success it clears the screens and sets
// the enter-game state; on failure the log-in choice is already open again, so callers must check
// the result before changing the state.
bool GameLoadingLayer::onPlayerInfoReadSucc(mox::MoxASObject* reply) {
    if (!DataManager::onPlayerInfoRead(reply)) {
        // Never into the game with the empty player made for the request: the player hears of it and
        // chooses again (so the message only closes; it does not end the app).
        engine::log("log-in reply without a readable player");
        DialogManagerSeam::get()->showCommonMessage(kUnreadableLogInText);
        createChooseLoginView();
        return false;
    }
    showLoadView();
    removeChooseLoginView();
    setState(kEnterGame);
    return true;
}

// The commit flag is kept until enterGame, where it decides whether this account is saved on the
// device and its push token registered.
void GameLoadingLayer::loginPlayerSucc(mox::MoxASObject* reply, bool commit) {
    commitOnEnter_ = commit;
    onPlayerInfoReadSucc(reply);
}

void GameLoadingLayer::loginPlayerSuccByThirdPart(mox::MoxASObject* reply) {
    commitOnEnter_ = true;
    if (onPlayerInfoReadSucc(reply))
        setState(kPlayerRead);
}

// The old host player is dropped first, so a new account does not start from its data. A
// successful call only means that the request went out; the reply arrives in
// createPlayerInfoResultComeBack.
void GameLoadingLayer::createPlayer() {
    GameData* data = GameData::getInstance();
    data->setHostPlayer(nullptr);
    if (PlayerManager::getInstance()->createPlayerAction("Guest", data->getDeviceID()) !=
        PlayerManager::kDone)
        return;  // refused (a separator in the device id): the choice stays
    accountRequested("Guest");
}

// Differs from the guest path in the profile texts sent along and in the name given to the
// analytics event; the reply is handled by the same function.
void GameLoadingLayer::createPlayerByThirdPartInfo(int kind, const std::string& item0,
                                                   const std::string& item1, const std::string& item2) {
    GameData* data = GameData::getInstance();
    data->setHostPlayer(nullptr);
    if (PlayerManager::getInstance()->createPlayerWithThirdPartAction(
            kind, "Guest", data->getDeviceID(), item0, item1, item2) != PlayerManager::kDone) {
        return;  // refused (a separator in a profile text): the choice stays
    }
    accountRequested("FBGuest");
}

// Leaves the state at waiting for a choice, where update runs no step, until the reply opens the
// game or the choice again.
void GameLoadingLayer::accountRequested(const char* inputName) {
    engine::Dictionary* parameters = engine::Dictionary::create();
    parameters->setObject(engine::String::create(inputName), "inputName");
    ThirdPartyManager::getInstance()->logEvent("BUTTON_NAME", parameters);
    removeChooseLoginView();
    showLoadView();
}

void GameLoadingLayer::createPlayerInfoResultComeBack(engine::Ref* object) {
    if (mox::MoxASObject* reply = asObjectReply(object)) {
        createPlayerSucc(reply);
        return;
    }
    // The object may be null or of another class; the message is then empty, but the log-in choice
    // still comes back so that the player can try again.
    auto* error = dynamic_cast<mox::GameError*>(object);
    DialogManagerSeam::get()->showMessageFromServer(error ? error->errorMessage : std::string(), 0, 0);
    createChooseLoginView();
}

void GameLoadingLayer::createPlayerSucc(mox::MoxASObject* reply) {
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    bridge->logFlurryEvent("PLAYER_FIRST_ENTER");
    // These values are kept per device, not per account, so marks left by an earlier account are
    // reset for the new one and flushed to storage together.
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey("NotifyNewBuild", "");
    for (const char* key : kZeroedDefaults)
        defaults->setIntegerForKey(key, 0);
    defaults->flush();
    bridge->logFlurryEvent("PLAYER_START_TUTORIAL");
    // A new account is always committed, whatever an earlier log-in left in the flag.
    commitOnEnter_ = true;
    if (!onPlayerInfoReadSucc(reply))
        return;
    // Kept at once: a connection lost before the game is entered must not orphan the new account.
    saveAccount();
    GameData::getInstance()->saveAccountInfoToImage();
}

// Needs a host player, which it uses unchecked: createPlayerSucc calls it after a successful read
// and enterGame after testing the pointer. The server's id is stored beside the uuid, and
// reqPlayerInfoFromServer compares it at the next start.
void GameLoadingLayer::saveAccount() {
    GameData* data = GameData::getInstance();
    data->savePlayerAccountInfo(data->getPlayer()->uuid, ServerListInfo::text(chosenServer_, "id"),
                                data->password);
}

// --- Screens ----------------------------------------------------------------------------------------

void GameLoadingLayer::createChooseLoginView() {
    // Removing first keeps at most one choice view, so this can be called repeatedly, for instance
    // after each refused account.
    removeChooseLoginView();
    hideLoadView();
    // Set even if the view cannot be made, so the caller's state does not run its step again every
    // frame.
    setState(kWaitChoice);
    chooseLoginView_ = ChooseLoginView::create(getTouchPriority() - kChildPriorityOffset);
    if (!chooseLoginView_)
        return;
    addChild(chooseLoginView_);
    chooseLoginView_->refreshPosition(ServerListInfo::status(chosenServer_), serverListShown_);
}

// The pointer is cleared before the view leaves its parent, as the removal may destroy it. Calling
// this with no view shown does nothing.
void GameLoadingLayer::removeChooseLoginView() {
    if (ChooseLoginView* view = std::exchange(chooseLoginView_, nullptr))
        view->removeFromParent();
}

void GameLoadingLayer::showLoadView() {
    if (loadView_)
        loadView_->setVisible(true);
}

void GameLoadingLayer::hideLoadView() {
    if (loadView_)
        loadView_->setVisible(false);
}

// --- Into the game ----------------------------------------------------------------------------------

void GameLoadingLayer::enterGame() {
    GameData* data = GameData::getInstance();
    mox::Player* player = data->getPlayer();
    // Skipped for a log-in that is not to be kept, and when there is no host player; the game is
    // entered either way.
    if (commitOnEnter_ && player) {
        ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
        // A token from the device replaces the stored one, while an empty one leaves it in place.
        // Registration follows only if the result differs from the player's: stored "A" against
        // "B" is sent, "A" against "A" is not.
        const std::string token = bridge->getDeviceToken();
        if (!token.empty())
            data->pushToken = token;
        if (!data->pushToken.empty() && data->pushToken != player->cDeviceToken)
            PlayerManager::getInstance()->regeditTokenAction(data->pushToken);
        saveAccount();
        bridge->onPlayLoginSucc(player->uuid);
    }
    // No further step may run once the game is being built, or the enter-game state would repeat
    // all this on the next frame.
    unscheduleUpdate();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kHomeAtlas);
    GridLayerSeam* grid = GridLayerSeam::get();
    // The grid gets its basic set-up before the buildings, and both before the root layer switches
    // to the game. Without a player the building list is null.
    grid->initInfo();
    grid->initBuildList(player ? player->buildList.get() : nullptr);
    if (HelloWorld* root = GameView::getInstance()->getRootLayer())
        root->enterGame();
}
