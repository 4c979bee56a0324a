#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Array;
class Dictionary;
struct Rect;
}  // namespace engine

namespace mox {
class Player;
}
class CustomerRandom;
class DataManager;
class PlayerFacts;
class SystemConfig;

// TTF font names of texts and numbers (empty: the platform's default font) and the bitmap-font files
// of labels and titles, chosen at start-up.
extern std::string FONT_ZH_USE;
extern std::string FONT_NUM_USE;
extern std::string LABEL_FNT_FILE;
extern std::string TITLE_FNT_FILE;

// The one global state of the client: settings chosen at start-up, the account and session, the
// host and visited players, the configuration, the command queue, the language, the save folder and
// the server clock. Made on first use; destroyed only by restartGame.
class GameData {
public:
    static GameData* getInstance();
    static bool exists();

    // Creates the command queue (once, by the root layer).
    void initialize();

    // Save folder and language: see the .cpp. Ends the process (code 1) without a usable folder.
    void initGameInfo();
    void initWithDic(engine::Dictionary* serverList);
    void initWithServerSelect(engine::Dictionary* server);
    // Fetches and decodes the configuration package "amf/<version>.amf"; on failure a retry dialog
    // whose other answer ends the app.
    void updateGameConfig(bool showWaiting);
    // Deciphers, inflates and decodes a fetched package into the tables; false when it cannot.
    bool loadConfigPackage(const std::string& path);
    // Row 1 of the system settings table of the loaded configuration; null before a load.
    static SystemConfig* getSystemConfig();
    engine::Dictionary* getGameConfig() const { return configTables_; }

    // The host player model; null before log-in (and while the host is only the shell's facts).
    mox::Player* getPlayer() const { return hostModel_; }
    // What the shell reads of the host player.
    PlayerFacts* getPlayerFacts() const { return hostPlayer_.get(); }
    // Publishes the host player: retains a new one, lets it take one pending level step
    // (mox::Player::validExp) and posts "PLAYER_INFO_CHANGE". Publishing the same player again is the
    // re-publish after every change.
    void setHostPlayer(mox::Player* player);
    void setHostPlayer(std::shared_ptr<PlayerFacts> player);
    void setHostPlayer(std::nullptr_t) { setHostPlayer(std::shared_ptr<PlayerFacts>()); }
    // The visited player when there is one, else the host player.
    mox::Player* getCurShowPlayer() const { return visitedModel_ ? visitedModel_ : hostModel_; }
    bool isInVisit() const { return visitedPlayer_ != nullptr; }
    void setVisitedPlayer(mox::Player* player);
    void setVisitedPlayer(std::shared_ptr<PlayerFacts> player);
    void setVisitedPlayer(std::nullptr_t) { setVisitedPlayer(std::shared_ptr<PlayerFacts>()); }
    // The reward letters (Reward) the server mailed, held by the global state; null before any arrived.
    engine::Array* getRewardList() const { return rewardList_; }
    void setRewardList(engine::Array* list);
    DataManager* getDataManager() const { return dataManager_; }
    // Puts another command queue in place (tests drive the tick with a recording one).
    void replaceDataManager(DataManager* queue);
    std::string getPlayerUUID() const;

    // The server clock in seconds: the local wall clock plus the offset from the last reply.
    double secondNow() const;
    // An integer from a up to but not including b (a when a equals b), from the shared random source.
    int randomValue(int a, int b);
    // A source answering randomValue's draws in place of the generator (tests script the cosmetic
    // draws with it); empty restores the generator.
    void setRandomValueSource(std::function<int(int, int)> source) { randomSource_ = std::move(source); }

    // Checks on the host player that open the matching window when they fail (showUi for capacity).
    bool checkCapacityEnough(int itemId, int count, bool showUi);
    bool checkMoneyEnough(int n);
    bool checkGoldEnough(int n);
    bool needSecondConfirm() const;

    static bool isNpcName(const std::string& name) { return name == "SystemNPC"; }
    static bool hasGuildFunc() { return false; }
    static bool hasChatFunc() { return false; }

    // The device identifier, computed once; empty (and remembered as unavailable) when there is none.
    std::string getDeviceID();
    static std::string getI18File();
    static std::string getMD5File();

    void throwDataNoSync();

    // The account record "mydata1.bin": enciphered JSON; the user defaults mirror id and server.
    void savePlayerAccountInfo(const std::string& uuid, const std::string& serverKey,
                               const std::string& password);
    void readPlayerAccountInfo(std::string& uuid, std::string& serverKey, std::string& password);
    // The record file's bytes, and the fields of such bytes (false, fields untouched, when they are
    // not a readable record with an account id).
    static std::string accountRecord(const std::string& uuid, const std::string& serverKey,
                                     const std::string& password);
    static bool readAccountRecord(std::string record, std::string& uuid, std::string& serverKey,
                                  std::string& password);
    int thirdPartLoginSucc();
    // Draws the account card (the card image, "your account id" and the account name and the local
    // time) into "accountInfo.jpg" in the save folder; false when it cannot be drawn or saved.
    bool saveAccountInfoToImage();
    // Saves the part of the running scene inside the rectangle as name (its extension replaced by
    // ".png" or ".jpg") in the save folder and shows the "saved" tip; false when it cannot.
    bool saveScreenImage(const engine::Rect& rect, const std::string& name, bool png);

    // Life cycle, from the application delegate.
    void enterBackground();
    void enterForeground();
    void cancelLocalNotificationIfNeed();
    void checkLocalNotification();
    // Tears the client down and builds a fresh root scene (see the .cpp for what survives).
    static void restartGame();
    // The teardown half of restartGame: the command queue, the managers and the global state go,
    // in that order, and the layer registry is forgotten; the scene stays as it is.
    static void purgeGameState();

    const std::string& getSavePath() const { return savePath_; }
    int getLanguageIndex() const { return languageIndex_; }

    // Settings and state other parts read and write.
    int configVersion = 0;
    std::string sessionToken;
    std::string password;
    std::string pushToken;
    std::string downloadUrl;
    int socketTimeout = 0;  // 0: not set by the server list
    bool isSwitchingFarms = false;
    int paperPage = 0;
    int shopFocus = 0;
    // The animal building's tile that an animal bought in the shop goes to; (0, 0): none chosen.
    int animalBuildTileX = 0;
    int animalBuildTileY = 0;
    int configChangeCode = 0;     // 1 reload, 2 restart, 3 maintenance, -1 maintenance notice shown
    double serverTimeOffset = 0;  // seconds; a float would lose whole seconds of an epoch time
    bool isInGame = false;
    std::string cdnUrl;
    std::string chatUrl;
    std::string helpUrl;
    std::string privacyUrl;
    std::string newsUrl;
    std::string termsUrl;
    bool isLevelUpShown = false;
    std::string socketUrl;
    std::string gameServerUrl;
    bool isWaitingShown = false;
    double lastForegroundTime = 0;
    bool storePricesReceived = false;  // the store's price list has arrived

    engine::Dictionary* getServerList() const { return serverList_; }
    engine::Dictionary* getSelectedServer() const { return selectedServer_; }

private:
    friend class ActingPlayer;
    GameData();
    ~GameData();
    // The tables' source of the host's level: the host model's.
    static void installHostLevelSource();

    std::string savePath_;
    int languageIndex_ = 0;
    bool deviceIdUnavailable_ = false;
    engine::Dictionary* serverList_ = nullptr;
    engine::Dictionary* selectedServer_ = nullptr;  // lives inside the server list
    std::shared_ptr<PlayerFacts> hostPlayer_;
    std::shared_ptr<PlayerFacts> visitedPlayer_;
    mox::Player* hostModel_ = nullptr;     // the host as a model, held by hostPlayer_
    mox::Player* visitedModel_ = nullptr;  // held by visitedPlayer_
    DataManager* dataManager_ = nullptr;
    engine::Dictionary* configTables_ = nullptr;  // retained
    engine::Array* rewardList_ = nullptr;         // retained
    CustomerRandom* random_ = nullptr;            // owned
    std::function<int(int, int)> randomSource_;
    std::optional<double> actingNow_;  // the clock while an ActingPlayer lives
};
