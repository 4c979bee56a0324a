#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

class KPXMovieClipStage;

// The download center: a local cache of the content server's files under the save folder, kept in
// step with the per-language resource list of MD5 digests. Game code asks for a file by its relative
// name and is answered at once from a current copy, or later on the main thread (tick) once a worker
// thread with five download slots has fetched it. Besides these requests it fetches the files that
// the list marks as needed before the game may start, then the ones to fetch when slots are free,
// then the rest of the list.
class KPResourceCenter : public engine::Ref {
public:
    // (local path, error code, updated): 0 = usable copy at the path (updated when it was just
    // downloaded); 1 = the transfer finished without a usable file; 2 = four attempts failed.
    using Callback = std::function<void(const std::string& path, int error, bool updated)>;
    // (paths of the answers with error 0 so far, answers before this one, number of names, this
    // answer's error code).
    using GroupCallback =
        std::function<void(const std::vector<std::string>& paths, int answered, int count, int error)>;
    // Why a needed file kept failing: the server could not be reached (or sent nothing usable), or
    // something in the save folder that cannot be removed stands where the file belongs.
    enum class NetworkError { Unreachable, SaveFolderBlocked };
    // Called on the main thread when the start-up cannot go on: the resource list could not be fetched
    // or read, or a needed file kept failing. The center then waits in state 2 until set to 1 again.
    using NetworkErrorHandler = std::function<void(const std::string& name, NetworkError cause)>;

    enum State {
        kStateIdle = 0,
        kStateListWanted = 1,
        kStateListRequested = 2,
        kStateListParsed = 3,
        kStateReady = 4,  // every needed file is current
    };
    static constexpr int kSlotCount = 5;

    struct Timing {
        // The worker services its slots once per interval.
        std::chrono::milliseconds passInterval{1000};
        // Reads without data tolerated in a row before a transfer is given up.
        int idleReadLimit = 11;
        // The main thread's tick answers the waiters once per interval (engine seconds).
        float tickInterval = 1.0f;
        // A slot whose connection is not up within this time (a host that drops packets, a listener
        // that never accepts) ends as a failed attempt; the other slots go on.
        std::chrono::milliseconds connectTimeout{5000};
    };

    class Worker;
    struct Waiting {
        engine::Ref* target = nullptr;
        Callback callback;
    };

    static KPResourceCenter* sharedInstance();
    // Puts another center in the shared one's place (held until replaced; null restores the shared
    // one): tests and benchmarks run the start-up against a center of their own timing.
    static void replaceSharedInstance(KPResourceCenter* center);

    KPResourceCenter();
    explicit KPResourceCenter(Timing timing);
    ~KPResourceCenter() override;

    // Sets the save folder (created when missing) and the content address "[http://]host[:port]/path";
    // an address without "/" changes only the save folder.
    void init(std::string contentUrl, std::string saveFolder);
    // Fetches a file into the cache. Mode 0: a local copy is used even when stale (and refreshed in the
    // background); 1: a stale copy is fetched first; 2: the server is always asked. The callback runs
    // exactly once (in this call when a local copy is used, else from tick), unless the target is held
    // by nobody but the center by then. Names that are absolute or contain ".." are refused at once
    // with ("", 1, false).
    void loadResource(const std::string& name, int mode, Callback callback, engine::Ref* target);
    // Loads every name as above; the group callback hears each answer while the target is null or
    // held by someone besides this request. The target is held until the last answer.
    void loadResource(const std::vector<std::string>& names, int mode, GroupCallback callback,
                      engine::Ref* target);

    // Forgets the cached copy of a name that proved damaged and removes it from the save folder, so
    // that the next request downloads it afresh.
    void discardLocalCopy(const std::string& name);

    // A movie-clip stage (auto-released, or null) from the cached name + ".ani" and name + ".png",
    // found by the engine's file lookup; nothing is downloaded. Without keepTexture the image leaves
    // the texture cache again (the stage keeps its own reference).
    KPXMovieClipStage* loadKpxAniNode(const std::string& name, bool keepTexture);

    // Main thread, every second from the director's scheduler: answers the waiters of finished and
    // failed requests.
    void tick();

    int getResourceState() const { return resourceState_.load(); }
    void setResourceState(int state) { resourceState_.store(state); }
    // The resource list of the current language ("md5_en.txt", ...), set by the start-up.
    void setResourceListName(const std::string& name);
    void setNetworkErrorHandler(NetworkErrorHandler handler);
    // When set and answering true, every listed file whose digest differs is fetched in the background.
    static void setDownloadAll(std::function<bool()> predicate);

    std::string getSavePath() const;

private:
    struct WaitingEntry {
        int status = 0;  // 0 queued, -n after n failed attempts, 200/304 done, 2 failed transfer
        std::vector<Waiting> waiters;
    };
    struct Endpoint {
        std::string host;
        int port = 80;
        std::string basePath;
        std::string savePath;
        std::string listName;
    };
    enum class Outcome { Success, FailedAttempt, FailedFinish };

    struct Pass;

    void runResourceThread();
    // One pass of the worker thread over its slots (worker thread only), in the steps below.
    void handle();
    void serviceSlots(Pass& pass);
    void assignRequests(Pass& pass);
    void requestList(Pass& pass);
    void assignNeededFiles(Pass& pass);
    void assignBackgroundFiles(Pass& pass);
    void startTransfers(Pass& pass);
    void countIdlePass();
    void take(Pass& pass, const std::string& name, std::function<void(const std::string&)> completion);
    bool fetchDiffering(Pass& pass, const std::vector<std::string>& names, std::size_t minimumFree,
                        bool& sawWork);
    std::vector<std::string> copyLocked(const std::vector<std::string>& list);
    // Connects the slot and sends its request; false when it did not get out.
    bool sendRequest(Worker& worker, const Endpoint& where, bool& hostUnresolved);
    Endpoint endpoint() const;
    std::string localDigestLocked(const std::string& name, const std::string& path);
    bool differsFromRemoteLocked(const std::string& name, const std::string& savePath);
    Outcome judgeTransfer(Worker& worker, const Endpoint& where, std::string& digest);
    Outcome writeBody(Worker& worker, const Endpoint& where, std::string& digest);
    void finishWorker(Worker& worker, const Endpoint& where, Outcome outcome, const std::string& digest = {});
    void parseResourceList(const std::string& path);
    void reportNetworkError(const std::string& name);
    void queueLocked(const std::string& name, Callback callback, engine::Ref* target);

    // Guards the endpoint, which init changes on the main thread while the worker reads it.
    mutable std::mutex endpointMutex_;
    Endpoint endpoint_;

    // Lock order: waiting-table mutex, then md5-table mutex.
    std::mutex md5Mutex_;
    std::map<std::string, std::string> localDigests_;
    std::vector<std::string> staleList_;
    std::map<std::string, std::string> remoteDigests_;
    // Digests as the last parsed list gave them: what a downloaded file must match.
    std::map<std::string, std::string> listedDigests_;
    std::vector<std::string> asYouCanList_;
    std::vector<std::string> needList_;
    std::atomic<int> resourceState_{kStateIdle};

    std::mutex waitingMutex_;
    std::map<std::string, WaitingEntry> waitingTable_;
    std::set<engine::Ref*> targets_;
    std::vector<std::string> replacedPaths_;
    std::vector<std::pair<std::string, NetworkError>> networkErrors_;

    NetworkErrorHandler networkErrorHandler_;  // main thread only

    // Worker thread only.
    std::vector<std::unique_ptr<Worker>> slots_;
    int idlePasses_ = 0;
    bool listForStartUp_ = false;
    std::map<std::string, int> neededFailures_;
    // Names whose last download could not replace what stands in their place in the save folder.
    std::set<std::string> blockedNames_;
    // A download did not match its listed digest: the list is fetched again, and these names wait
    // for it. refreshedFor_ holds, by name, the digest for which that was done (once per digest).
    bool listRefreshWanted_ = false;
    std::set<std::string> heldForList_;
    std::map<std::string, std::string> refreshedFor_;

    const Timing timing_;
    std::atomic<bool> running_{false};
    std::mutex sleepMutex_;
    std::condition_variable sleepWake_;
    std::thread thread_;

    static std::mutex s_downloadAllMutex;
    static std::function<bool()> s_downloadAll;
};
