#include "net/KPResourceCenter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/render/TextureCache.h"
#include "net/KPResourceCenterWorker.h"
#include "net/KPResourceList.h"
#include "net/SaveFolderFile.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXPyroOb.h"

namespace {

constexpr int kDefaultPort = 80;
constexpr const char* kTickKey = "KPResourceCenter::tick";
// Waiting status of an entry whose fourth attempt failed is below this.
constexpr int kLastAttemptStatus = -3;
// Failed attempts in a row after which a needed file stops the start-up.
constexpr int kNeededFileAttempts = 4;
// Passes with every slot free after which the resource list is fetched again.
constexpr int kIdlePassesBeforeListRefresh = 5000;
// Background files start only while this many slots are free, leaving room for requests.
constexpr std::size_t kFreeSlotsForBackground = 4;
constexpr mode_t kFolderMode = 0755;
constexpr std::string_view kHttpPrefix = "http://";
constexpr const char* kDefaultListName = "md5_en.txt";

// The center a test or benchmark put in the shared one's place.
KPResourceCenter*& replacement() {
    static KPResourceCenter* center = nullptr;
    return center;
}

}  // namespace

std::mutex KPResourceCenter::s_downloadAllMutex;
std::function<bool()> KPResourceCenter::s_downloadAll;

KPResourceCenter* KPResourceCenter::sharedInstance() {
    if (KPResourceCenter* replaced = replacement())
        return replaced;
    // Lives until the process ends: a game restart keeps it and its thread.
    static KPResourceCenter* const instance = new KPResourceCenter();
    return instance;
}

void KPResourceCenter::replaceSharedInstance(KPResourceCenter* center) {
    if (center)
        center->retain();
    if (KPResourceCenter* previous = std::exchange(replacement(), center))
        previous->release();
}

KPResourceCenter::KPResourceCenter() : KPResourceCenter(Timing{}) {}

KPResourceCenter::KPResourceCenter(Timing timing) : timing_(timing) {
    endpoint_.listName = kDefaultListName;
    for (int i = 0; i < kSlotCount; ++i)
        slots_.push_back(std::make_unique<Worker>(i));
    running_.store(true);
    thread_ = std::thread([this] { runResourceThread(); });
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { tick(); }, this,
                                                              timing_.tickInterval, false, kTickKey);
}

KPResourceCenter::~KPResourceCenter() {
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unschedule(kTickKey, this);
    }
    {
        std::lock_guard lock(sleepMutex_);
        running_.store(false);
    }
    sleepWake_.notify_all();
    thread_.join();
    for (engine::Ref* target : targets_)
        target->release();
}

void KPResourceCenter::runResourceThread() {
    while (running_.load()) {
        handle();
        std::unique_lock lock(sleepMutex_);
        sleepWake_.wait_for(lock, timing_.passInterval, [this] { return !running_.load(); });
    }
}

void KPResourceCenter::init(std::string contentUrl, std::string saveFolder) {
    if (saveFolder.empty() || saveFolder.back() != '/')
        saveFolder += '/';
    ::mkdir(saveFolder.c_str(), kFolderMode);
    if (contentUrl.starts_with(kHttpPrefix))
        contentUrl.erase(0, kHttpPrefix.size());

    std::lock_guard lock(endpointMutex_);
    endpoint_.savePath = saveFolder;
    std::size_t slash = contentUrl.find('/');
    if (slash == std::string::npos)
        return;
    std::string host = contentUrl.substr(0, slash);
    std::string basePath = contentUrl.substr(slash);
    if (basePath.back() != '/')
        basePath += '/';
    int port = kDefaultPort;
    std::size_t colon = host.find(':');
    if (colon != std::string::npos) {
        const char* digits = host.data() + colon + 1;
        auto [end, error] = std::from_chars(digits, host.data() + host.size(), port);
        if (error != std::errc() || port <= 0 || port > 65535)
            port = 0;  // connecting to it fails
        host.erase(colon);
    }
    endpoint_.host = host;
    endpoint_.port = port;
    endpoint_.basePath = basePath;
    resourceState_.store(kStateIdle);
}

KPResourceCenter::Endpoint KPResourceCenter::endpoint() const {
    std::lock_guard lock(endpointMutex_);
    return endpoint_;
}

std::string KPResourceCenter::getSavePath() const {
    return endpoint().savePath;
}

void KPResourceCenter::setResourceListName(const std::string& name) {
    std::lock_guard lock(endpointMutex_);
    endpoint_.listName = name;
}

void KPResourceCenter::setNetworkErrorHandler(NetworkErrorHandler handler) {
    networkErrorHandler_ = std::move(handler);
}

void KPResourceCenter::setDownloadAll(std::function<bool()> predicate) {
    std::lock_guard lock(s_downloadAllMutex);
    s_downloadAll = std::move(predicate);
}

std::string KPResourceCenter::localDigestLocked(const std::string& name, const std::string& path) {
    auto known = localDigests_.find(name);
    if (known != localDigests_.end())
        return known->second;
    std::string digest = file_md5(path);
    if (!digest.empty())
        localDigests_[name] = digest;
    return digest;
}

bool KPResourceCenter::differsFromRemoteLocked(const std::string& name, const std::string& savePath) {
    auto remote = remoteDigests_.find(name);
    std::string remoteDigest = remote == remoteDigests_.end() ? std::string() : remote->second;
    return localDigestLocked(name, savePath + name) != remoteDigest;
}

void KPResourceCenter::loadResource(const std::string& name, int mode, Callback callback,
                                    engine::Ref* target) {
    if (!isSafeResourceName(name)) {
        if (callback)
            callback(std::string(), 1, false);
        return;
    }
    const std::string found = engine::FileUtils::getInstance()->fullPathForFilename(name);
    bool answerNow = false;
    {
        std::lock_guard waitingLock(waitingMutex_);
        std::lock_guard md5Lock(md5Mutex_);
        if (found != name && mode != 2) {
            std::string local = localDigestLocked(name, found);
            auto remote = remoteDigests_.find(name);
            bool current = resourceState_.load() > kStateListRequested &&
                           (remote == remoteDigests_.end() || remote->second == local);
            if (current) {
                answerNow = true;
            } else if (mode == 0) {
                if (std::find(staleList_.begin(), staleList_.end(), name) == staleList_.end()) {
                    staleList_.push_back(name);
                }
                answerNow = true;
            }
        }
        if (!answerNow)
            queueLocked(name, std::move(callback), target);
    }
    // Answered outside the locks, so that the callback may ask for further files.
    if (answerNow && callback)
        callback(found, 0, false);
}

void KPResourceCenter::loadResource(const std::vector<std::string>& names, int mode, GroupCallback callback,
                                    engine::Ref* target) {
    if (names.empty())
        return;
    struct Group {
        int answered = 0;
        std::vector<std::string> paths;
    };
    auto group = std::make_shared<Group>();
    const int count = static_cast<int>(names.size());
    if (target)
        target->retain();
    for (const std::string& name : names) {
        loadResource(
            name, mode,
            [group, callback, target, count](const std::string& path, int error, bool) {
                if (error == 0)
                    group->paths.push_back(path);
                // The group's own hold does not count as someone wanting the answer.
                if (callback && (!target || target->getReferenceCount() > 1)) {
                    callback(group->paths, group->answered, count, error);
                }
                if (++group->answered == count && target)
                    target->release();
            },
            nullptr);
    }
}

KPXMovieClipStage* KPResourceCenter::loadKpxAniNode(const std::string& name, bool keepTexture) {
    const std::string image = name + ".png";
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    const std::string imagePath = engine::FileUtils::getInstance()->fullPathForFilename(image);
    textures.addImage(imagePath);
    KPXMovieClipStage* stage =
        KPXMovieClipStage::createWithANIFileAndTextureFile(name + ".ani", image.c_str());
    if (stage)
        stage->addMovieClipInstanceLifeOb(KPXPyroOb::create(stage));
    if (!keepTexture)
        textures.removeTextureForKey(imagePath);
    return stage;
}

void KPResourceCenter::queueLocked(const std::string& name, Callback callback, engine::Ref* target) {
    WaitingEntry& entry = waitingTable_[name];
    if (!callback)
        return;
    entry.waiters.push_back(Waiting{target, std::move(callback)});
    if (target && targets_.insert(target).second)
        target->retain();
}

void KPResourceCenter::tick() {
    struct Answer {
        Waiting waiter;
        std::string name;
        int status;
    };
    std::vector<Answer> answers;
    std::vector<std::string> replaced;
    std::vector<std::pair<std::string, NetworkError>> errors;
    {
        std::lock_guard lock(waitingMutex_);
        replaced.swap(replacedPaths_);
        errors.swap(networkErrors_);
        for (auto it = waitingTable_.begin(); it != waitingTable_.end();) {
            WaitingEntry& entry = it->second;
            std::erase_if(entry.waiters, [](const Waiting& waiter) {
                return waiter.target && waiter.target->getReferenceCount() <= 1;
            });
            if (entry.status > 0 || entry.status < kLastAttemptStatus) {
                for (Waiting& waiter : entry.waiters)
                    answers.push_back({std::move(waiter), it->first, entry.status});
                it = waitingTable_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The texture cache belongs to the main thread: replaced images are dropped here, before their
    // waiters run.
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    for (const std::string& path : replaced)
        textures.removeTextureForKey(path);
    const std::string savePath = getSavePath();
    for (Answer& answer : answers) {
        // A callback before this one may have let go of the last outside hold on this target.
        if (answer.waiter.target && answer.waiter.target->getReferenceCount() <= 1)
            continue;
        if (answer.status == 200) {
            answer.waiter.callback(savePath + answer.name, 0, true);
        } else if (answer.status == 304) {
            // The copy that was current: under the save folder, or where the lookup finds it.
            std::string path = engine::FileUtils::getInstance()->fullPathForFilename(answer.name);
            answer.waiter.callback(path == answer.name ? savePath + answer.name : path, 0, false);
        } else if (answer.status > 0) {
            answer.waiter.callback(savePath + answer.name, 1, false);
        } else {
            answer.waiter.callback(std::string(), 2, false);
        }
    }
    std::vector<engine::Ref*> unneeded;
    {
        std::lock_guard lock(waitingMutex_);
        std::set<engine::Ref*> named;
        for (const auto& [name, entry] : waitingTable_) {
            for (const Waiting& waiter : entry.waiters)
                named.insert(waiter.target);
        }
        for (auto it = targets_.begin(); it != targets_.end();) {
            if (named.count(*it)) {
                ++it;
            } else {
                unneeded.push_back(*it);
                it = targets_.erase(it);
            }
        }
    }
    for (engine::Ref* target : unneeded)
        target->release();
    if (networkErrorHandler_) {
        for (const auto& [name, cause] : errors)
            networkErrorHandler_(name, cause);
    }
}

// What one worker pass knows about its slots.
struct KPResourceCenter::Pass {
    Endpoint where;
    std::set<std::string> inProgress;  // names of running slots and of slots given out in this pass
    std::vector<int> freeSlots;        // a slot taken is the last free one
    std::vector<int> started;          // slots given out in this pass, in order
};

void KPResourceCenter::handle() {
    Pass pass{endpoint(), {}, {}, {}};
    serviceSlots(pass);
    assignRequests(pass);
    requestList(pass);
    assignNeededFiles(pass);
    assignBackgroundFiles(pass);
    startTransfers(pass);
    countIdlePass();
}

void KPResourceCenter::take(Pass& pass, const std::string& name,
                            std::function<void(const std::string&)> completion) {
    int index = pass.freeSlots.back();
    pass.freeSlots.pop_back();
    slots_[index]->setName(name);
    slots_[index]->setCompletion(std::move(completion));
    pass.started.push_back(index);
    pass.inProgress.insert(name);
}

// 1. Running slots receive what has arrived; finished ones hand in their result and become free.
void KPResourceCenter::serviceSlots(Pass& pass) {
    for (auto& slot : slots_) {
        Worker& worker = *slot;
        if (worker.requestSent() && worker.socket() >= 0) {
            std::string digest;
            switch (worker.receive(timing_.idleReadLimit)) {
                case Worker::ReadResult::Pending:
                    pass.inProgress.insert(worker.name());
                    continue;
                case Worker::ReadResult::Complete: {
                    Outcome outcome = judgeTransfer(worker, pass.where, digest);
                    finishWorker(worker, pass.where, outcome, digest);
                    break;
                }
                case Worker::ReadResult::Failed:
                    finishWorker(worker, pass.where, Outcome::FailedAttempt);
                    break;
                case Worker::ReadResult::ClosedEarly:
                    finishWorker(worker, pass.where, Outcome::FailedFinish);
                    break;
            }
            worker.closeSocket();
        }
        worker.reset();
        pass.freeSlots.push_back(worker.index());
    }
}

// 2. Requests waiting for a transfer; a name whose download must wait for a new list stays queued.
void KPResourceCenter::assignRequests(Pass& pass) {
    std::lock_guard lock(waitingMutex_);
    for (const auto& [name, entry] : waitingTable_) {
        if (pass.freeSlots.empty())
            break;
        if (entry.status < kLastAttemptStatus || entry.status > 0 || pass.inProgress.count(name) ||
            heldForList_.count(name)) {
            continue;
        }
        take(pass, name, nullptr);
    }
}

// 3. The resource list, when the start-up wants it, after a long quiet time, or when a download did
// not match its digest. The digests in force stay until the new list is parsed.
void KPResourceCenter::requestList(Pass& pass) {
    int state = resourceState_.load();
    if (state == kStateListWanted || state == kStateListRequested)
        listRefreshWanted_ = false;  // a list is on its way anyway
    bool refresh =
        state > kStateListRequested && (idlePasses_ > kIdlePassesBeforeListRefresh || listRefreshWanted_);
    if (pass.freeSlots.empty() || !(state == kStateListWanted || refresh))
        return;
    listForStartUp_ = state == kStateListWanted;
    listRefreshWanted_ = false;
    resourceState_.store(kStateListRequested);
    neededFailures_.clear();
    take(pass, pass.where.listName, [this](const std::string& path) { parseResourceList(path); });
}

// Gives a slot to each name whose local copy differs from the list, while at least `minimumFree`
// slots are free; false when it stopped for want of slots. sawWork tells whether a name was found
// in progress or given a slot.
bool KPResourceCenter::fetchDiffering(Pass& pass, const std::vector<std::string>& names,
                                      std::size_t minimumFree, bool& sawWork) {
    for (const std::string& name : names) {
        if (pass.freeSlots.size() < minimumFree)
            return false;
        if (pass.inProgress.count(name) || heldForList_.count(name)) {
            sawWork = true;
            continue;
        }
        bool differs;
        {
            std::lock_guard lock(md5Mutex_);
            differs = differsFromRemoteLocked(name, pass.where.savePath);
        }
        if (differs) {
            take(pass, name, nullptr);
            sawWork = true;
        }
    }
    return true;
}

std::vector<std::string> KPResourceCenter::copyLocked(const std::vector<std::string>& list) {
    std::lock_guard lock(md5Mutex_);
    return list;
}

// 4. Files the game needs before it may start; once all are current the start-up may go on.
void KPResourceCenter::assignNeededFiles(Pass& pass) {
    if (resourceState_.load() != kStateListParsed)
        return;
    bool sawWork = false;
    bool fullScan = fetchDiffering(pass, copyLocked(needList_), 1, sawWork);
    if (fullScan && !sawWork)
        resourceState_.store(kStateReady);
}

// 5. Background files, leaving room for requests.
void KPResourceCenter::assignBackgroundFiles(Pass& pass) {
    if (resourceState_.load() != kStateReady)
        return;
    bool sawWork = false;
    fetchDiffering(pass, copyLocked(asYouCanList_), kFreeSlotsForBackground, sawWork);
    {
        std::lock_guard lock(md5Mutex_);
        std::size_t visited = 0;
        for (; visited < staleList_.size() && pass.freeSlots.size() >= kFreeSlotsForBackground; ++visited) {
            if (!pass.inProgress.count(staleList_[visited]))
                take(pass, staleList_[visited], nullptr);
        }
        staleList_.erase(staleList_.begin(), staleList_.begin() + static_cast<std::ptrdiff_t>(visited));
    }
    std::function<bool()> downloadAll;
    {
        std::lock_guard lock(s_downloadAllMutex);
        downloadAll = s_downloadAll;
    }
    if (downloadAll && downloadAll()) {
        std::vector<std::string> names;
        {
            std::lock_guard lock(md5Mutex_);
            for (const auto& [name, digest] : remoteDigests_)
                names.push_back(name);
        }
        fetchDiffering(pass, names, kFreeSlotsForBackground, sawWork);
    }
}

// 6. The slots given out above connect and send their requests. A slot that does not get its request
// out ends here as a failed attempt, so that its waiters (or the start-up, for the list) hear of it;
// after a host that cannot be resolved, no later slot of the pass tries.
void KPResourceCenter::startTransfers(Pass& pass) {
    bool hostUnresolved = false;
    for (int index : pass.started) {
        Worker& worker = *slots_[index];
        if (!hostUnresolved && sendRequest(worker, pass.where, hostUnresolved))
            continue;
        worker.closeSocket();
        finishWorker(worker, pass.where, Outcome::FailedAttempt);
        worker.reset();
    }
}

bool KPResourceCenter::sendRequest(Worker& worker, const Endpoint& where, bool& hostUnresolved) {
    std::string error;
    int errorNumber = 0;
    Worker::OpenResult opened =
        worker.open(where.host, where.port, timing_.connectTimeout, error, errorNumber);
    if (opened == Worker::OpenResult::Unresolved) {
        std::fprintf(stderr, "%s:host %d''%s/n", error.c_str(), errorNumber, where.host.c_str());
        hostUnresolved = true;
    }
    if (opened != Worker::OpenResult::Opened)
        return false;
    std::string digest;
    {
        std::lock_guard lock(md5Mutex_);
        digest = localDigestLocked(worker.name(), where.savePath + worker.name());
    }
    std::string request = Worker::buildRequest(where.host, where.port, where.basePath, worker.name(), digest);
    return !request.empty() && worker.send(request);
}

// 7. Count quiet passes; free slots keep no socket.
void KPResourceCenter::countIdlePass() {
    int freeCount = 0;
    for (auto& slot : slots_) {
        if (slot->requestSent())
            continue;
        ++freeCount;
        slot->closeSocket();
    }
    idlePasses_ = freeCount == kSlotCount ? idlePasses_ + 1 : 0;
}

KPResourceCenter::Outcome KPResourceCenter::judgeTransfer(Worker& worker, const Endpoint& where,
                                                          std::string& digest) {
    bool complete = static_cast<long long>(worker.receivedLength()) == worker.contentLength();
    if (!complete || (worker.status() != 200 && worker.status() != 304))
        return Outcome::FailedFinish;
    if (worker.status() == 200 && worker.contentLength() > 0)
        return writeBody(worker, where, digest);
    digest = file_md5(where.savePath + worker.name());
    return Outcome::Success;
}

KPResourceCenter::Outcome KPResourceCenter::writeBody(Worker& worker, const Endpoint& where,
                                                      std::string& digest) {
    const std::string& name = worker.name();
    std::string_view body = worker.body();
    digest = stringFromMD5(body.data(), body.size());
    std::string expected;
    {
        std::lock_guard lock(md5Mutex_);
        auto listed = listedDigests_.find(name);
        if (listed != listedDigests_.end())
            expected = listed->second;
    }
    // A body that is not what the list announced never replaces the cached copy. The file may have
    // changed on the server since the list was fetched: the list is fetched again once, and the
    // file waits for it before it is fetched and checked again.
    if (!expected.empty() && expected != digest) {
        auto refreshed = refreshedFor_.find(name);
        if (resourceState_.load() != kStateIdle &&
            (refreshed == refreshedFor_.end() || refreshed->second != expected)) {
            refreshedFor_[name] = expected;
            heldForList_.insert(name);
            listRefreshWanted_ = true;
        }
        return Outcome::FailedAttempt;
    }
    if (!isSafeResourceName(name))
        return Outcome::FailedFinish;
    const SaveFolderFile::Result written = SaveFolderFile::replace(where.savePath, name, body);
    if (written == SaveFolderFile::Result::Blocked) {
        blockedNames_.insert(name);
    } else {
        blockedNames_.erase(name);
    }
    return written == SaveFolderFile::Result::Written ? Outcome::Success : Outcome::FailedAttempt;
}

void KPResourceCenter::finishWorker(Worker& worker, const Endpoint& where, Outcome outcome,
                                    const std::string& digest) {
    const std::string& name = worker.name();
    const std::string path = where.savePath + name;
    const bool isList = static_cast<bool>(worker.completion());
    bool needed = false;
    {
        std::scoped_lock both(waitingMutex_, md5Mutex_);
        if (outcome == Outcome::Success) {
            std::string current = digest;
            auto known = localDigests_.find(name);
            if (current.empty() && known != localDigests_.end())
                current = known->second;
            if (!current.empty()) {
                localDigests_[name] = current;
                remoteDigests_[name] = current;
            }
            std::erase(staleList_, name);
            if (worker.status() == 200)
                replacedPaths_.push_back(path);
        }
        auto entry = waitingTable_.find(name);
        if (entry != waitingTable_.end() && entry->second.status <= 0) {
            if (outcome == Outcome::Success) {
                entry->second.status = worker.status();
            } else if (outcome == Outcome::FailedFinish) {
                entry->second.status = 2;
            } else {
                entry->second.status -= 1;
            }
        }
        if (outcome == Outcome::Success && isList)
            worker.completion()(path);
        needed = resourceState_.load() == kStateListParsed &&
                 std::find(needList_.begin(), needList_.end(), name) != needList_.end();
    }
    worker.setFinished();

    if (outcome == Outcome::Success)
        refreshedFor_.erase(name);
    if (isList) {
        // Whatever became of the list, the downloads that waited for it go on.
        heldForList_.clear();
        if (resourceState_.load() == kStateListRequested) {
            if (listForStartUp_) {
                listForStartUp_ = false;
                reportNetworkError(name);
            } else {
                // A refresh that failed: the list parsed before stays in force.
                resourceState_.store(kStateListParsed);
            }
        }
    }
    if (!needed)
        return;
    if (outcome == Outcome::Success) {
        neededFailures_.erase(name);
    } else if (++neededFailures_[name] >= kNeededFileAttempts) {
        // The start-up would wait forever: hand the failure to it and wait for a new list request.
        neededFailures_.clear();
        resourceState_.store(kStateListRequested);
        reportNetworkError(name);
    }
}

void KPResourceCenter::parseResourceList(const std::string& path) {
    std::optional<KPResourceList> list = KPResourceList::parseFile(path);
    if (!list)
        return;  // the state stays at 2
    // The new list replaces the digests of the previous one only now that it has been read.
    remoteDigests_ = list->digests;
    listedDigests_ = std::move(list->digests);
    asYouCanList_ = std::move(list->asYouCan);
    needList_ = std::move(list->need);
    resourceState_.store(kStateListParsed);
}

void KPResourceCenter::reportNetworkError(const std::string& name) {
    const NetworkError cause =
        blockedNames_.count(name) ? NetworkError::SaveFolderBlocked : NetworkError::Unreachable;
    std::lock_guard lock(waitingMutex_);
    networkErrors_.push_back({name, cause});
}

void KPResourceCenter::discardLocalCopy(const std::string& name) {
    if (!isSafeResourceName(name))
        return;
    const std::string savePath = getSavePath();
    std::lock_guard lock(md5Mutex_);
    localDigests_.erase(name);
    std::erase(staleList_, name);
    if (savePath != "/")
        SaveFolderFile::remove(savePath, name);
}
