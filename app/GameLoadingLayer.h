#pragma once

#include <string>

#include "net/KPResourceCenter.h"
#include "onboarding/GameLoadingLayerSeam.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Dictionary;
class HttpClient;
class HttpResponse;
class Layer;
class Ref;
}  // namespace engine
namespace mox {
class MoxASObject;
}
class ChooseLoginView;
class LoadingView;

// The start-up screen and its state machine, one step per frame: the server list, the server of this
// run, the resource downloads, the version check, the configuration package, the command channel,
// and the player of this device, or the log-in screens to create or find one; then the game. Every
// failure opens a connection dialog and repeats the failed step on retry. Each state reached is logged
// with the seconds since the screen was made.
class GameLoadingLayer : public CustomerLayer, public GameLoadingLayerSeam {
public:
    enum State {
        kFetchServerList = 0,
        kWaitServerList = 1,
        kServerListFailed = 3,
        kChooseServer = 4,
        kCheckResources = 5,
        kWaitResources = 6,
        kResourcesReady = 7,
        kCheckVersion = 9,
        kWaitVersion = 10,
        kVersionReady = 11,
        kVersionFailed = 12,
        kLoadConfig = 13,
        kWaitConfig = 14,
        kStartStore = 15,
        kConnect = 17,
        kWaitConnect = 18,
        kConnected = 19,
        kConnectFailed = 20,
        kReadPlayer = 21,
        kWaitPlayer = 22,
        kPlayerRead = 23,
        kNoPlayer = 24,
        kShowChoice = 25,
        kWaitChoice = 26,
        kWaitServerChoice = 29,
        kEnterGame = 30,
    };
    // Load steps shown on the bar.
    static constexpr int kStepServerList = 1;
    static constexpr int kStepResources = 2;
    static constexpr int kStepConfig = 3;
    static constexpr int kStepPlayer = 4;
    // Connection dialog sites.
    static constexpr int kServerListSite = 1;
    static constexpr int kConnectSite = 3;
    static constexpr int kVersionSite = 4;
    static constexpr int kLoadingViewPriority = -301000;
    static constexpr int kChildPriorityOffset = 1000;
    static constexpr int kServerListZ = 1000;
    static constexpr const char* kVersionTag = "getGameConfigVersion";
    static constexpr const char* kVersionHeader = "Content-Type: application/json; charset=utf-8";

    static GameLoadingLayer* create(int priority) { return createWithPriority<GameLoadingLayer>(priority); }
    ~GameLoadingLayer() override;

    bool init() override;
    void update(float dt) override;

    // The screens' ways out.
    void serverSelect(int index) override;
    void backToSerVerList() override;
    void createPlayer() override;
    void createPlayerByThirdPartInfo(int kind, const std::string& item0, const std::string& item1,
                                     const std::string& item2) override;
    void loginPlayerSucc(mox::MoxASObject* reply, bool commit) override;
    void loginPlayerSuccByThirdPart(mox::MoxASObject* reply) override;

    void removeChooseLoginView();
    void showLoadView();
    void hideLoadView();

    int getState() const { return state_; }
    LoadingView* getLoadingView() const { return loadingView_; }
    engine::Layer* getLoadView() const { return loadView_; }
    ChooseLoginView* getChooseLoginView() const { return chooseLoginView_; }
    bool isServerListShown() const { return serverListShown_; }

    // What the download center reports when the start-up cannot go on: the server-list dialog, whose
    // retry asks the center for its resource list again.
    static void onResourceNetworkError(const std::string& name, KPResourceCenter::NetworkError cause);

protected:
    GameLoadingLayer();
    friend class engine::Layer;

private:
    void setState(int state);
    // One function per state that acts.
    void fetchServerList();
    void checkResources();
    void requestGameConfigVersion();
    void loadConfig();
    void connect();
    void waitConnect();
    void enterGame();

    void onServerList(const std::string& path, int error);
    void onVersionCheck(engine::HttpClient* client, engine::HttpResponse* response);
    void showServerList();
    engine::Dictionary* getHotServer() const;
    void reqPlayerInfoFromServer();
    void getPlayerInfoByLocalUUID(const std::string& uuid);
    // Reads a log-in reply into the host player; false (the "ERROR" message, then the log-in choice
    // again) when it holds none.
    bool onPlayerInfoReadSucc(mox::MoxASObject* reply);
    void createPlayerSucc(mox::MoxASObject* reply);
    // The account record of the host player on the chosen server, with the password in use.
    void saveAccount();
    void createChooseLoginView();
    // An account request went out: the analytics event, the loading screen in place of the choice.
    void accountRequested(const char* inputName);

    // Replies observed.
    void gameConfigVersionresultComeBack(engine::Ref* object);
    void getPlayerInfoResultComeBack(engine::Ref* object);
    void createPlayerInfoResultComeBack(engine::Ref* object);
    // Dialog answers observed: the center's retry, and the change-of-edition answer.
    void onReconnectAnswer(engine::Ref* object);
    void onDownloadClientAnswer(engine::Ref* object);

    int state_ = kFetchServerList;
    double startTime_ = 0;
    std::string savedUuid_;
    std::string savedServerKey_;
    std::string savedPassword_;
    engine::Dictionary* chosenServer_ = nullptr;  // lives in the global state's server list
    bool serverListShown_ = false;
    bool commitOnEnter_ = true;
    bool resourceRetryPending_ = false;
    bool editionChangeShown_ = false;
    ChooseLoginView* chooseLoginView_ = nullptr;  // a child while shown
    engine::Layer* loadView_ = nullptr;           // a child
    LoadingView* loadingView_ = nullptr;          // in the load view
    int loadStep_ = 0;
};
