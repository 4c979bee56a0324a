/*
 * Keeps the process-wide game state and the services that depend on it: save folder, language,
 * server addresses, configuration tables, host and visited players, and the command queue. The
 * instance is made on first use and installs a seam through which lower services read it.
 * initGameInfo and initWithDic have to run before initWithServerSelect, which builds page
 * addresses from the language and the server list. Players come in as models or as facts, and both
 * ways meet in one shared holder. A restart destroys the managers and this object in a fixed
 * order, then rebuilds the root scene.
 */
#include "state/GameData.h"

#include <json/json.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/base/Utf8.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "model/ConfigPackage.h"
#include "model/ConsumeHelper.h"
#include "model/CustomerRandom.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "net/MoxWebSocketManager.h"
#include "net/codec/Xxtea.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "platform/GameStateSeam.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "platform/ThirdPartyManager.h"
#include "state/DataManager.h"
#include "state/PlayerFacts.h"
#include "state/ResourceRequest.h"
#include "state/ScreenSeams.h"

// The label and title names are empty until initGameInfo fills them, so text drawn with them has
// to wait for that call.
std::string FONT_ZH_USE;
std::string FONT_NUM_USE;
std::string LABEL_FNT_FILE;
std::string TITLE_FNT_FILE;

namespace {

// Null before the first getInstance and again after a purge. Static readers test exists first,
// because getInstance would create a new state.
GameData* s_instance = nullptr;

// Octal mode: full access for the owner, read and enter for the group, enter alone for others,
// less whatever the process umask removes.
constexpr mode_t kSaveFolderMode = 0751;
constexpr const char* kLanguageKey = "PLAYER_CURRENT_LANGUAGE";
constexpr int kLastOfferedLanguage = 1;  // the language window offers English and traditional Chinese
// Indexed by languageIndex_, so the order matters. The last folder lies beyond
// kLastOfferedLanguage and is not chosen by initGameInfo.
constexpr const char* kLanguageFolders[] = {"en", "zh-Hant", "zh-Hans"};

// These names serve both as members of the account record and as keys in the user defaults;
// renaming one would orphan accounts already saved.
constexpr const char* kUuidKey = "PLAYER_UUID";
constexpr const char* kServerKeyKey = "PLAYER_SERVER_KEY";
constexpr const char* kPasswordKey = "PLAYER_SERVER_PASSWORD";

// Restart when the app leaves the foreground more than this long after it last came back.
constexpr double kRestartAfterSeconds = 300;
// A foreground time nearer to zero than this counts as not set.
constexpr double kTimeEpsilon = 0.000001;

// The configuration package is fetched when the local copy is stale.
constexpr int kFetchWhenStale = 1;
constexpr int kRetryDialogStyle = 5;
constexpr int kRetryButton = 1;

// The account card.
constexpr const char* kAccountCardImage = "ui/loading/idsc.jpg";
constexpr const char* kAccountCardFile = "accountInfo.jpg";
constexpr const char* kAccountCardTimeFormat = "%a %b %d %H:%M:%S %Y";
constexpr float kAccountCardMargin = 32;
constexpr float kAccountCardLineGap = 5;

constexpr int kSignInFacebook = 1;
constexpr int kSignInGoogle = 2;

// The process-wide device identifier cache: it survives a restart.
std::string& deviceIdCache() {
    static std::string cache;
    return cache;
}

// Server list values may be strings or integers, and both are accepted: the integer 30 reads as
// "30". Null or another type gives an empty text.
std::string textOf(engine::Ref* value) {
    if (auto* s = dynamic_cast<engine::String*>(value))
        return s->getString();
    if (auto* n = dynamic_cast<engine::Integer*>(value))
        return std::to_string(n->getValue());
    return {};
}

// The counterpart of textOf: the string "30" and the integer 30 both give 30, and anything else
// gives 0.
int intOf(engine::Ref* value) {
    if (auto* n = dynamic_cast<engine::Integer*>(value))
        return n->getValue();
    if (auto* s = dynamic_cast<engine::String*>(value))
        return s->intValue();
    return 0;
}

bool ensureFolder(const std::string& path) {
    // An existing entry is no error here, but it could be a plain file, so the check below still
    // has to confirm a directory.
    if (::mkdir(path.c_str(), kSaveFolderMode) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string withoutTrailingSlash(std::string path) {
    // A lone "/" is kept as the root, while "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// One pass of the background notification: which buildings, which time, which text.
struct NotifyPass {
    // The number asked of isNotifyEnable; in the table below the message key is this number plus
    // one.
    int option;
    bool (*matches)(const NotifyBuilding&);
    // Members are named by pointer, so one loop can compare a different timer and print a
    // different name in each pass.
    double NotifyBuilding::*remaining;
    std::string NotifyBuilding::*name;
    const char* key;
    const char* fallback;
};

constexpr int kExploreFirstId = 1011;
constexpr int kExploreLastId = 1099;

// The order is the priority: checkLocalNotification stops at the first pass that finds a running
// timer. A building of kind 5 with id 1050 matches the last two passes, so its construction is
// announced ahead of its exploration.
const NotifyPass kNotifyPasses[] = {
    {0, [](const NotifyBuilding& b) { return b.kind == 0; }, &NotifyBuilding::productLeft,
     &NotifyBuilding::productName, "notify:message:1", "您的%s成熟了"},
    {1, [](const NotifyBuilding& b) { return b.kind == 1; }, &NotifyBuilding::animalFullLeft,
     &NotifyBuilding::animalName, "notify:message:2", "您的%s已经吃饱了，可以收集了"},
    {3, [](const NotifyBuilding& b) { return b.kind == 2 || b.kind == 5; }, &NotifyBuilding::buildLeft,
     &NotifyBuilding::buildingName, "notify:message:4", "您的%s建造完成了"},
    {6,
     [](const NotifyBuilding& b) {
         return b.kind == 5 && b.configId >= kExploreFirstId && b.configId <= kExploreLastId;
     },
     &NotifyBuilding::exploreLeft, &NotifyBuilding::buildingName, "notify:message:7", "您的%s探索完成了"},
};

// The global state as the services below it read it; installed when the global state is first made.
class ServicesView : public GameStateSeam {
public:
    // The overrides that read the state test exists first and answer with an empty value, so a
    // service asking during a purge does not bring a new state to life.
    std::string getSavePath() const override {
        return GameData::exists() ? GameData::getInstance()->getSavePath() : std::string();
    }
    std::string getI18File() const override { return GameData::getI18File(); }
    std::string sessionToken() const override {
        return GameData::exists() ? GameData::getInstance()->sessionToken : std::string();
    }
    int socketTimeout() const override {
        return GameData::exists() ? GameData::getInstance()->socketTimeout : 0;
    }
    void handleSocketReply(mox::MoxASObject* reply) override {
        // Without a queue the reply is dropped.
        if (DataManager* queue = GameData::exists() ? GameData::getInstance()->getDataManager() : nullptr)
            queue->handleSocketReply(reply);
    }
    void showNetWorkError(bool restartOnly, int site) override {
        DialogManagerSeam::get()->showNetWorkError(restartOnly, site);
    }
    void logPlayerOtpInfo(int event, int value) override {
        PlayerManager::getInstance()->logPlayerOtpInfo(event, value);
    }
};

}  // namespace

GameData* GameData::getInstance() {
    if (!s_instance)
        s_instance = new GameData();
    return s_instance;
}

bool GameData::exists() {
    return s_instance != nullptr;
}

GameData::GameData() {
    // The view holds no data and looks the state up at each call, so the one static object serves
    // every later instance after a restart.
    GameStateSeam::install([]() -> GameStateSeam* {
        static ServicesView view;
        return &view;
    });
}

void GameData::installHostLevelSource() {
    // The host is looked up at each call instead of being captured, so the source stays valid when
    // the host changes. No host gives no level rather than level 0.
    GameConfig::setHostLevelSource([]() -> std::optional<int> {
        mox::Player* host = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
        if (host == nullptr)
            return std::nullopt;
        return host->level;
    });
}

GameData::~GameData() {
    // GameConfig is detached before the tables are released, so it is not left pointing at freed
    // ones.
    GameConfig::setCurrentConfig(nullptr);
    GameConfig::setHostLevelSource(nullptr);
    engine::releaseAndClear(configTables_);
    engine::releaseAndClear(rewardList_);
    engine::releaseAndClear(dataManager_);
    engine::releaseAndClear(serverList_);
    engine::releaseAndClear(random_);
    // This pointer was not retained, so it is just forgotten.
    selectedServer_ = nullptr;
}

void GameData::initialize() {
    // A queue put in place by replaceDataManager is kept; initialize runs on it all the same.
    if (!dataManager_)
        dataManager_ = DataManager::create();
    dataManager_->initialize();
}

void GameData::setRewardList(engine::Array* list) {
    engine::assignRetained(rewardList_, list);
}

void GameData::replaceDataManager(DataManager* queue) {
    engine::assignRetained(dataManager_, queue);
}

void GameData::initGameInfo() {
    const GameSettings& settings = GameSettings::current();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string base = settings.saveBase.empty() ? files->getWritablePath() : settings.saveBase;
    base = withoutTrailingSlash(base);
    std::string folder = base + "/" + settings.saveFolderName;
    // A base given by the settings may not exist yet.
    if (!files->createDirectory(base) || !ensureFolder(folder)) {
        engine::log("error create dir--%s", folder.c_str());
        // Without a save folder the game cannot go on, so the process ends here.
        std::exit(1);
    }
    savePath_ = folder;
    files->setSearchPaths({folder});
    // An empty .nomedia file tells Android's media scanner to pass over the folder it lies in.
    velqourn_SaveFile("var/.nomedia", "", 0);

    int language = engine::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, 0);
    // A stored index outside the offered range falls back to 0: with 1 as the last offered
    // language, a saved 2 becomes English.
    languageIndex_ = (language < 0 || language > kLastOfferedLanguage) ? 0 : language;
    LABEL_FNT_FILE = "fnt/labelFnt_Hant.fnt";
    TITLE_FNT_FILE = "fnt/titleFnt_Hant.fnt";
}

void GameData::initWithDic(engine::Dictionary* serverList) {
    if (!serverList)
        return;
    engine::assignRetained(serverList_, serverList);
    cdnUrl = textOf(serverList->objectForKey("cdnurl"));
    // A missing, zero or negative timeout keeps the value already set.
    if (engine::Ref* timeout = serverList->objectForKey("timeout"); timeout && intOf(timeout) > 0) {
        socketTimeout = intOf(timeout);
    }
}

void GameData::initWithServerSelect(engine::Dictionary* server) {
    // Held without a retain, so the dictionary has to outlive its selection. Passing null clears
    // the selection but leaves the addresses as they were.
    selectedServer_ = server;
    if (!server)
        return;
    gameServerUrl = textOf(server->objectForKey("url"));
    chatUrl = textOf(server->objectForKey("chaturl"));
    std::string web = textOf(server->objectForKey("webviewurl"));
    std::string folder = kLanguageFolders[languageIndex_];
    auto page = [&](const char* member) {
        // No separator is put between the web address and the language folder, so the configured
        // address has to end in a slash. Without a server list the page name is empty.
        return web + folder + "/" + (serverList_ ? textOf(serverList_->objectForKey(member)) : std::string());
    };
    helpUrl = page("helpAndSupportUrl");
    privacyUrl = page("privacyPolicyUrl");
    newsUrl = page("lastNewUrl");
    termsUrl = page("term_of_serviceUrl");
}

void GameData::updateGameConfig(bool showWaiting) {
    // Version 12 asks for "amf/12.amf".
    std::string name = "amf/" + std::to_string(configVersion) + ".amf";
    if (showWaiting)
        engine::NotificationCenter::getInstance()->postNotification("NOTIFIC_WAITING");
    // The callback captures by value, since it may run after this method has returned.
    requestResource(name, kFetchWhenStale, [showWaiting, name](const std::string& path, int error, bool) {
        // Posted ahead of the checks, so the waiting display ends on success and on failure alike.
        if (showWaiting)
            engine::NotificationCenter::getInstance()->postNotification("NOTIFIC_CANCEL_WAITING");
        if (error == 0 && GameData::getInstance()->loadConfigPackage(path))
            return;
        // A copy that arrived but cannot be read would be answered again on Retry: it goes, and the
        // retry downloads it afresh.
        const bool damaged = error == 0;
        if (damaged)
            discardResource(name);
        DialogManagerSeam::get()->showCommonMessage(
            "",
            damaged
                ? getLocalizedString("gameDataDamaged", "The game data was damaged. Retry downloads it again")
                : std::string("Network disconnect"),
            [showWaiting](int button) {
                if (button == kRetryButton) {
                    // Fetched anew because a restart may have replaced the object while the dialog
                    // was open. Any button but Retry ends the game.
                    GameData::getInstance()->updateGameConfig(showWaiting);
                } else {
                    engine::Director::getInstance()->end();
                }
            },
            kRetryDialogStyle);
    });
}

bool GameData::loadConfigPackage(const std::string& path) {
    std::vector<std::uint8_t> file;
    if (!engine::FileUtils::getInstance()->getFileData(path, file))
        return false;
    ConfigLoadResult result = ConfigPackage::load(std::move(file));
    // A refused package returns before anything is replaced, so the tables in use stay current.
    if (!result.ok()) {
        engine::log("configuration package refused: %s", result.error.c_str());
        return false;
    }
    // Retained here because result gives up its own hold when the method returns.
    engine::assignRetained(configTables_, result.tables.get());
    GameConfig::setCurrentConfig(configTables_);
    // The queue is told last, once GameConfig already serves the new tables. It may not exist yet
    // at this stage.
    if (dataManager_)
        dataManager_->onConfigReadSucc();
    return true;
}

SystemConfig* GameData::getSystemConfig() {
    return GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
}

namespace {

// A model player held by the shell's facts holder: retained while held.
std::shared_ptr<PlayerFacts> holdModel(mox::Player* player) {
    if (player == nullptr)
        return nullptr;
    player->retain();
    return std::shared_ptr<PlayerFacts>(
        player, [](PlayerFacts* facts) { static_cast<mox::Player*>(facts)->release(); });
}

}  // namespace

void GameData::setHostPlayer(mox::Player* player) {
    // While a rule is acting, no other player is installed and no notification goes out.
    if (actingNow_) {
        // A rule's re-publish of the acting player: only its pending level step.
        if (player != nullptr && player == hostModel_)
            player->validExp();
        return;
    }
    // The current player is republished through its existing holder, which saves a second retain
    // and still runs the level step and the notification.
    if (player != nullptr && player == hostModel_) {
        setHostPlayer(hostPlayer_);
        return;
    }
    setHostPlayer(holdModel(player));
}

void GameData::setHostPlayer(std::shared_ptr<PlayerFacts> player) {
    hostPlayer_ = std::move(player);
    // Null when the facts do not come from a model player; such a host still answers through
    // hostPlayer_.
    hostModel_ = dynamic_cast<mox::Player*>(hostPlayer_.get());
    installHostLevelSource();
    // Clearing the host installs the null but posts nothing.
    if (!hostPlayer_)
        return;
    // The level is settled before the notification, so listeners do not see experience still
    // waiting for its level step.
    if (hostModel_)
        hostModel_->validExp();
    engine::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
}

void GameData::setVisitedPlayer(mox::Player* player) {
    if (player != nullptr && player == visitedModel_)
        return;
    setVisitedPlayer(holdModel(player));
}

void GameData::setVisitedPlayer(std::shared_ptr<PlayerFacts> player) {
    // Replacing the holder drops this object's hold on the previous visitor; the model pointer is
    // then derived afresh so the two agree.
    visitedPlayer_ = std::move(player);
    visitedModel_ = dynamic_cast<mox::Player*>(visitedPlayer_.get());
}

std::string GameData::getPlayerUUID() const {
    return hostPlayer_ ? hostPlayer_->accountName() : std::string();
}

double GameData::secondNow() const {
    // During an action the time stands still at the action's own moment, so each reading within it
    // gives the same value. Otherwise it is the device clock shifted by the server offset, and
    // callers treat the result as seconds.
    if (actingNow_)
        return *actingNow_;
    return millisecondNow() + serverTimeOffset;
}

int GameData::randomValue(int a, int b) {
    // An installed source takes precedence, and the local generator is then neither created nor
    // advanced.
    if (randomSource_)
        return randomSource_(a, b);
    // The local source for cosmetic choices, seeded once with the whole seconds of the server clock.
    if (!random_)
        random_ = new CustomerRandom(static_cast<std::uint32_t>(static_cast<long long>(secondNow())));
    return random_->rand_int(a, b);
}

bool GameData::checkCapacityEnough(int itemId, int count, bool showUi) {
    // No host counts as no capacity, so the window can still open.
    bool enough = hostPlayer_ && hostPlayer_->checkItemsCapacityEnough(itemId, count);
    if (!enough && showUi) {
        // Without a configuration row the kind of storage is unknown, so no window opens, but the
        // answer remains false.
        if (auto* item = GameConfig::getRow<ItemConfig>(itemId)) {
            WindowManagerSeam::get()->showCapacityNoEnough(item->putType);
        }
    }
    return enough;
}

bool GameData::checkMoneyEnough(int n) {
    // Unlike checkCapacityEnough there is no silent mode: a failed check opens the purchase
    // window, also when no host is set.
    bool enough = hostPlayer_ && hostPlayer_->checkEnoughForCID(ItemConfig::kMoney, n);
    if (!enough)
        WindowManagerSeam::get()->showBuyMoneyWindows();
    return enough;
}

bool GameData::checkGoldEnough(int n) {
    bool enough = hostPlayer_ && hostPlayer_->checkEnoughForCID(ItemConfig::kGold, n);
    if (!enough)
        WindowManagerSeam::get()->showBuyGoldWindows();
    return enough;
}

bool GameData::needSecondConfirm() const {
    return hostPlayer_ && hostPlayer_->needSecondConfirm();
}

std::string GameData::getDeviceID() {
    std::string& cache = deviceIdCache();
    // A failed lookup is remembered in the object and not repeated. A restart clears that flag
    // with the object and allows another try, while an identifier once found stays in the process
    // cache.
    if (cache.empty() && !deviceIdUnavailable_)
        cache = uniqueDeviceIdentifier();
    if (!cache.empty())
        return cache;
    deviceIdUnavailable_ = true;
    return {};
}

std::string GameData::getI18File() {
    // Callable before the state exists, with the first folder as default. Index 1 gives
    // "zh-Hant/var/i18/Localizable.strings".
    int index = exists() ? getInstance()->languageIndex_ : 0;
    return std::string(kLanguageFolders[index]) + "/var/i18/Localizable.strings";
}

std::string GameData::getMD5File() {
    int index = exists() ? getInstance()->languageIndex_ : 0;
    return std::string("md5_") + kLanguageFolders[index] + ".txt";
}

void GameData::throwDataNoSync() {
    DialogManagerSeam::get()->throwDataNoSync();
}

std::string GameData::accountRecord(const std::string& uuid, const std::string& serverKey,
                                    const std::string& password) {
    Json::Value record(Json::objectValue);
    record[kUuidKey] = uuid;
    record[kServerKeyKey] = serverKey;
    record[kPasswordKey] = password;
    std::string text = record.toStyledString();
    // beta1 works in place over the whole text. The true here pairs with the false in
    // readAccountRecord, so a change to either must be made to both.
    beta1(text.data(), static_cast<int>(text.size()), true);
    return text;
}

bool GameData::readAccountRecord(std::string record, std::string& uuid, std::string& serverKey,
                                 std::string& password) {
    // The upper bound is there because beta1 takes its length as an int.
    if (record.empty() || record.size() > static_cast<std::size_t>(INT32_MAX))
        return false;
    beta1(record.data(), static_cast<int>(record.size()), false);
    Json::Value fields;
    // A text that is not UTF-8 was never written by the game and would not write back as it reads.
    if (!engine::isValidUtf8(record) || !engine::parseJson(record, fields) || !fields.isObject() ||
        !fields[kUuidKey].isString() || fields[kUuidKey].asString().empty())
        return false;
    // A missing server key or password reads as empty and does not reject the record, unlike a
    // missing uuid.
    auto member = [&](const char* key) {
        return fields[key].isString() ? fields[key].asString() : std::string();
    };
    // The outputs are written after all the checks, so a refused record leaves the caller's
    // strings untouched.
    uuid = member(kUuidKey);
    serverKey = member(kServerKeyKey);
    password = member(kPasswordKey);
    return true;
}

void GameData::savePlayerAccountInfo(const std::string& uuid, const std::string& serverKey,
                                     const std::string& password) {
    const std::string text = accountRecord(uuid, serverKey, password);
    velqourn_SaveFile(playerInfoSaveFile, text.data(), text.size());

    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey(kServerKeyKey, serverKey);
    defaults->setStringForKey(kUuidKey, uuid);
    defaults->flush();
}

void GameData::readPlayerAccountInfo(std::string& uuid, std::string& serverKey, std::string& password) {
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> data = velquorn_ReadFile(playerInfoSaveFile, length);
    // The length is passed explicitly because the stored bytes may contain zeros, which would cut
    // a plain C string short.
    if (data && readAccountRecord(std::string(reinterpret_cast<const char*>(data.get()), length), uuid,
                                  serverKey, password)) {
        return;
    }
    // Reached when the file is absent or its record is refused; the stored defaults then supply
    // all three values.
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    uuid = defaults->getStringForKey(kUuidKey);
    serverKey = defaults->getStringForKey(kServerKeyKey);
    password = defaults->getStringForKey(kPasswordKey);
}

int GameData::thirdPartLoginSucc() {
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    int type = 0;
    // Facebook is asked first, so it wins when both sign-ins are active.
    if (bridge->isThirdPartLogined(kSignInFacebook)) {
        type = kSignInFacebook;
    } else if (bridge->isThirdPartLogined(kSignInGoogle)) {
        type = kSignInGoogle;
    } else {
        return 0;
    }
    std::string id = bridge->getThirdPartUserInfo(0, type);
    if (id.empty() || !hostPlayer_)
        return 0;
    std::string bound = hostPlayer_->boundThirdPartId();
    // An unbound character is bound to this account, one bound to the same id needs nothing, and
    // one bound to another id gets a message. All three cases return 1; 0 means no sign-in, no id
    // or no host.
    if (bound.empty()) {
        PlayerManager::getInstance()->bindPlayerToThirdPartAction(
            type, id, bridge->getThirdPartUserInfo(1, type), bridge->getThirdPartUserInfo(2, type));
    } else if (bound != id) {
        DialogManagerSeam::get()->showCommonMessage(
            getLocalizedString("ALREADY_BIND_THIRD", "改角色已经绑定其他账号！"));
    }
    return 1;
}

bool GameData::saveAccountInfoToImage() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Sprite* card = engine::Sprite::create(files->fullPathForFilename(kAccountCardImage));
    if (!card)
        return false;
    engine::Size size = card->getContentSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target)
        return false;
    // Anchor and position at the origin make the card fill the target, which was created in the
    // card's own size.
    card->setAnchorPoint({0, 0});
    card->setPosition({0, 0});
    std::string font = files->fullPathForFilename(LABEL_FNT_FILE);
    std::vector<engine::LabelBMFont*> labels;
    for (const std::string& text :
         {getLocalizedString("YourAccountID", "Your Account ID is :"), getPlayerUUID(),
          stringFromTime(kAccountCardTimeFormat, static_cast<std::time_t>(millisecondNow()))}) {
        // A label that cannot be made is left out and takes up no space in the column.
        if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, font))
            labels.push_back(label);
    }
    // Each label hangs from its top left corner, the first 32 units in from the card's top left and
    // every other one 5 units under the previous one's bottom.
    float top = size.height - kAccountCardMargin;
    // On a card 400 high the first label starts at 368; if that label is 20 high, the next starts
    // at 368 - 25 = 343.
    for (engine::LabelBMFont* label : labels) {
        label->setAnchorPoint({0, 1});
        label->setPosition({kAccountCardMargin, top});
        top -= label->getContentSize().height + kAccountCardLineGap;
    }
    target->begin();
    // The card is drawn first, as it would otherwise cover the labels.
    target->drawNode(card);
    for (engine::LabelBMFont* label : labels)
        target->drawNode(label);
    target->end();
    return target->saveToFile(savePath_ + "/" + kAccountCardFile);
}

bool GameData::saveScreenImage(const engine::Rect& rect, const std::string& name, bool png) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // A side below 1 would be cut to 0 in the conversion to whole pixels.
    if (!scene || rect.size.width < 1 || rect.size.height < 1)
        return false;
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
    if (!target)
        return false;
    engine::Point position = scene->getPosition();
    // Shifts the scene so that the rectangle's corner lands on the target's origin: a scene at 0,
    // 0 with a rectangle at 100, 50 moves to -100, -50.
    scene->setPosition({position.x - rect.origin.x, position.y - rect.origin.y});
    target->begin();
    target->drawNode(scene);
    target->end();
    // Put back before saving, so a failed save does not leave the scene displaced.
    scene->setPosition(position);
    // The extension follows the chosen format: "shot.bmp" becomes "shot.png" with png set, and a
    // name without a dot is kept whole.
    std::string file = name.substr(0, name.rfind('.')) + (png ? ".png" : ".jpg");
    if (!target->saveToFile(savePath_ + "/" + file))
        return false;
    TipManagerSeam::get()->showTipInfo(getLocalizedString("saveImageSucc", "截图成功!"));
    return true;
}

void GameData::enterBackground() {
    AudioManager::getInstance()->stopAllEffect();
    // Done before a possible restart, because it needs the host and the configuration that a
    // restart discards.
    checkLocalNotification();
    engine::NotificationCenter::getInstance()->postNotification("APPLICATION_ENTER_BACKGROUP");
    // With no foreground time recorded there is nothing to measure from, so no restart follows.
    if (std::fabs(lastForegroundTime) < kTimeEpsilon)
        return;
    // The fraction is cut off: 300.9 seconds counts as 300 and does not restart, while 301 does.
    auto elapsed = static_cast<long long>(secondNow() - lastForegroundTime);
    if (elapsed > kRestartAfterSeconds)
        restartGame();  // destroys this object: nothing may follow
}

void GameData::enterForeground() {
    cancelLocalNotificationIfNeed();
    // Taken from the same clock that enterBackground reads, so the difference includes no offset
    // between clocks.
    lastForegroundTime = secondNow();
}

void GameData::cancelLocalNotificationIfNeed() {
    ThirdPartyManager::getInstance()->cancelLocalNotificationIfNeed();
}

void GameData::checkLocalNotification() {
    SystemConfig* system = getSystemConfig();
    // Reminders need the configuration loaded, its switch set to 1 and a host to inspect.
    if (!system || system->needLocalNotification != 1 || !hostPlayer_)
        return;
    // Zero doubles as "nothing found yet", which works because timers at or below zero are
    // skipped.
    double shortest = 0;
    std::string text;
    for (const NotifyPass& pass : kNotifyPasses) {
        const std::vector<NotifyBuilding>* buildings = hostPlayer_->notifyBuildings();
        if (!hostPlayer_->isNotifyEnable(pass.option) || !buildings)
            continue;
        const NotifyBuilding* subject = nullptr;
        for (const NotifyBuilding& building : *buildings) {
            if (!pass.matches(building))
                continue;
            double left = building.*pass.remaining;
            // Picks the nearest finish still ahead: with 120, 0 and 45 seconds left, the choice is
            // 45.
            if (left > 0 && (shortest == 0 || left < shortest)) {
                shortest = left;
                subject = &building;
            }
        }
        if (subject) {
            text = formatLocalized(getLocalizedString(pass.key, pass.fallback), pass.fallback,
                                   {subject->*pass.name});
            // The first pass with a result settles the text, even if a later pass holds a shorter
            // timer.
            break;
        }
    }
    if (!text.empty() && shortest != 0) {
        // Rounded up so that the reminder does not come early: 44.2 seconds becomes 45.
        ThirdPartyManager::getInstance()->sendLocalNotification(text, static_cast<int>(std::ceil(shortest)));
    }
}

void GameData::restartGame() {
    engine::log("GameData::restartGame==== ");
    // The purge comes first so that the rebuilt scene starts from a new state instead of picking
    // up the old one.
    purgeGameState();
    RestartSeam::get()->rebuildRootScene();
}

// The presentation's managers go through the restart seam at their places in the order. The download center,
// the purchase manager, the web-view holder, the particle context, the path finder and the sound
// manager live on until the process ends.
void GameData::purgeGameState() {
    // The queue goes first, while the managers it may call still exist. The state itself stays
    // until they are gone, so the seam can still answer them.
    if (s_instance)
        engine::releaseAndClear(s_instance->dataManager_);
    RestartSeam* screens = RestartSeam::get();
    screens->destroyWindowManagers();
    mox::I18nLocal::Destory();
    ConsumeHelper::Destory();
    MoxWebSocketManager::Destory();
    screens->destroyMoveAbleManager();
    PlayerManager::Destory();
    screens->destroyFeatureManagers();
    ThirdPartyManager::Destroy();
    AudioManager::Destroy();
    delete s_instance;
    // Cleared after the delete, so that exists turns false and the next getInstance builds a new
    // state.
    s_instance = nullptr;
    screens->forgetLayers();
}
