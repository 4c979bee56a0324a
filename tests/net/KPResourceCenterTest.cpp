/*
 * Runs the resource center against a local HTTP server and checks what its callers, its save
 * folder and the server see. A test puts files under the temporary server folder or the save
 * folder, may inject faults into replies, and then asks for names in mode 0, 1 or 2. Transfers are
 * done by a worker, while waiting callers hear their answers from tick, so the helpers keep
 * ticking until a condition holds or ten seconds pass. Results are judged by the recorded answers,
 * the bytes on disk, the request log and the network-error handler. The server must be running
 * before init because its port is part of the base address, and a list must be served before the
 * list state is requested.
 */
#include "net/KPResourceCenter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/ani/AniWriter.h"
#include "devserver/ContentServer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/support/SilentHost.h"

namespace {

namespace fs = std::filesystem;
using devserver::Fault;
using Kind = devserver::Fault::Kind;
using namespace std::chrono_literals;

// One callback's arguments as a comparable value. In these tests error 0 means a usable file, 1 a
// failed transfer or refused name, and 2 that the attempts are used up.
struct Answer {
    std::string path;
    // No expected result uses -1, so a default Answer, which load returns after a time-out, cannot
    // match one by accident.
    int error = -1;
    bool updated = false;
    bool operator==(const Answer&) const = default;
};

// GoogleTest picks this up when a comparison fails and prints, for example, "(, 2, 0)" for an
// empty path, error 2 and no update.
std::ostream& operator<<(std::ostream& out, const Answer& a) {
    return out << "(" << a.path << ", " << a.error << ", " << a.updated << ")";
}

// A reference-counted target for callbacks. Its destructor sets the given flag, which lets a test
// notice the release without touching a dead object; the flag must outlive the holder.
struct Holder : engine::Ref {
    explicit Holder(bool* gone = nullptr) : gone_(gone) {}
    ~Holder() override {
        if (gone_)
            *gone_ = true;
    }
    bool* gone_;
};

// The same digest text serves as the second column of a list line and as the expected
// If-None-Match value.
std::string digestOf(const std::string& text) {
    return stringFromMD5(text.data(), text.size());
}

class KPResourceCenterTest : public ::testing::Test {
protected:
    // Reads without data before a transfer is given up: enough for a loaded machine to answer in
    // time, short enough for the stalled-body case.
    static constexpr int kIdleReads = 100;

    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kpresource-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "server");
        // The server gets a folder that already exists, and it starts before init needs its port.
        server_ = std::make_unique<devserver::ContentServer>(root_ / "server");
        // As the start-up does: the save folder is the engine's search path.
        engine::FileUtils::getInstance()->setSearchPaths({(root_ / "save").string()});
        // The worker runs a pass every 2 ms.
        center_ = new KPResourceCenter(KPResourceCenter::Timing{2ms, kIdleReads});
        center_->init("http://127.0.0.1:" + std::to_string(server_->port()) + "/", (root_ / "save").string());
        center_->setNetworkErrorHandler(
            [this](const std::string& name, KPResourceCenter::NetworkError cause) {
                // The two vectors grow together: entry i of errorCauses_ belongs to entry i of
                // networkErrors_.
                networkErrors_.push_back(name);
                errorCauses_.push_back(cause);
            });
    }
    void TearDown() override {
        // The center goes first, while the server, the folders and this fixture, which its error
        // handler captures, still exist.
        center_->release();
        server_.reset();
        engine::FileUtils::getInstance()->setSearchPaths({});
        fs::remove_all(root_);
    }

    void serve(const std::string& name, const std::string& text) { write(root_ / "server" / name, text); }
    void cache(const std::string& name, const std::string& text) { write(root_ / "save" / name, text); }
    // Creates missing parent folders first. The stream is a temporary, so the text is flushed and
    // the file closed when the statement ends, before the code under test looks at it.
    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, just like an empty one. Tests that care about
    // absence therefore ask fs::exists instead.
    std::string cached(const std::string& name) const {
        std::ifstream file(root_ / "save" / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    std::string savePath(const std::string& name) const { return (root_ / "save" / name).string(); }
    // A folder at the cached name, nested deeper than the center takes apart.
    void plantUnremovableFolder(const std::string& name) const {
        fs::path deep = root_ / "save" / name;
        for (int level = 0; level < 40; ++level)
            deep /= "d";
        fs::create_directories(deep);
    }

    // Ticks the center (as the scheduler does) until the condition holds; false after a time-out.
    bool tickUntil(const std::function<bool()>& done) {
        // The deadline uses the real steady clock. The condition is checked right after a tick, so
        // an answer delivered by that tick is seen without another sleep.
        for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
            center_->tick();
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Loads the name and waits for its one answer.
    Answer load(const std::string& name, int mode) {
        // Collecting into a vector instead of one variable makes a second answer visible to the
        // size check below.
        std::vector<Answer> answers;
        center_->loadResource(
            name, mode,
            [&](const std::string& path, int error, bool updated) {
                answers.push_back({path, error, updated});
            },
            nullptr);
        EXPECT_TRUE(tickUntil([&] { return !answers.empty(); })) << name;
        EXPECT_LE(answers.size(), 1u);
        // After a time-out the caller gets the default Answer with error -1, and its own
        // comparison fails as well.
        return answers.empty() ? Answer{} : answers.front();
    }
    // Serves a list with the given entries and lines, runs the start-up's list request and waits for 4.
    void startWithList(const std::string& listText) {
        // The list must be in place before the state changes, since that change starts the
        // request. Ready is reached after the list is parsed and its needed files have arrived.
        serve("md5_en.txt", listText);
        center_->setResourceState(KPResourceCenter::kStateListWanted);
        // A failed ASSERT returns from this helper alone, so the calling test carries on.
        ASSERT_TRUE(tickUntil([&] { return center_->getResourceState() == KPResourceCenter::kStateReady; }));
    }

    fs::path root_;
    // The requests the server received for a path ("/name").
    std::vector<devserver::Request> requestsFor(const std::string& path) const {
        // Keeps the requests in the order of the server's log. Paths start with a slash, so
        // "a.txt" is looked up as "/a.txt".
        std::vector<devserver::Request> found;
        for (const devserver::Request& request : server_->requests()) {
            if (request.path() == path)
                found.push_back(request);
        }
        return found;
    }

    std::unique_ptr<devserver::ContentServer> server_;
    KPResourceCenter* center_ = nullptr;
    std::vector<std::string> networkErrors_;
    std::vector<KPResourceCenter::NetworkError> errorCauses_;
};

TEST_F(KPResourceCenterTest, AnswersByServerReply) {
    struct Case {
        const char* what;
        // Without a value the server gives its ordinary reply: 304 if the validator matches the
        // file, otherwise 200 with the body.
        std::optional<Kind> fault;
        bool cachedCopy;  // the save folder already holds the served file
        int mode;
        int error;
        bool updated;
        bool fileAfter;
    };
    const Case cases[] = {
        {"304 keeps the copy", std::nullopt, true, 2, 0, false, true},
        {"200 writes the file", std::nullopt, false, 1, 0, true, true},
        {"404 fails the transfer", Kind::NotFound, false, 1, 1, false, false},
        {"closed before the body ends", Kind::Truncate, false, 1, 1, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh folder per case, "dir0/file.txt" and so on, keeps faults and request counts
        // apart and makes the center create the folder when there is no cached copy.
        std::string name = "dir" + std::to_string(n++) + "/file.txt";
        serve(name, "content of " + name);
        if (c.cachedCopy)
            cache(name, "content of " + name);
        if (c.fault)
            server_->injectFault("/" + name, Fault::of(*c.fault));
        Answer answer = load(name, c.mode);
        // An error 1 answer for a failed transfer still carries the save path, unlike error 2,
        // whose path is empty.
        EXPECT_EQ(answer, (Answer{savePath(name), c.error, c.updated})) << c.what;
        EXPECT_EQ(fs::exists(savePath(name)), c.fileAfter) << c.what;
        if (c.fileAfter) {
            EXPECT_EQ(cached(name), "content of " + name) << c.what;
        }
        // The validator is the local copy's digest, only when there is a copy.
        std::vector<devserver::Request> requests = requestsFor("/" + name);
        // One request also for the 404 and the cut-off body: these failures are answered straight
        // away and are not retried.
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].header("If-None-Match"), c.cachedCopy ? digestOf("content of " + name) : "")
            << c.what;
        EXPECT_EQ(requests[0].header("Host"), "127.0.0.1:" + std::to_string(server_->port()));
    }
}

TEST_F(KPResourceCenterTest, FourFailedAttemptsAnswerErrorTwoAndANewRequestStartsAfresh) {
    serve("empty.txt", "body");
    serve("stalled.txt", "body");
    serve("overlong.txt", "body");
    server_->injectFault("/empty.txt", Fault::of(Kind::EmptyBody));  // Content-Length 0
    server_->injectFault("/stalled.txt", Fault::stall(2s));          // nothing after the header for 2 s
    server_->injectFault("/overlong.txt", Fault::of(Kind::OverlongHeader));
    // None of these replies yields a usable body, so the center tries again. The fourth failure
    // ends it with error 2 and an empty path, which is why the server logs four requests for the
    // name.
    for (const char* name : {"empty.txt", "stalled.txt", "overlong.txt"}) {
        EXPECT_EQ(load(name, 1), (Answer{"", 2, false})) << name;
        EXPECT_FALSE(fs::exists(savePath(name))) << name;
        EXPECT_EQ(requestsFor(std::string("/") + name).size(), 4u) << name;
    }

    // A file that cannot be written is a failed attempt too, never a success.
    serve("blocked/a.txt", "body");
    plantUnremovableFolder("blocked/a.txt");
    // Here the transfer itself succeeds and the write fails, because the folder at the target name
    // is nested too deep to be removed.
    EXPECT_EQ(load("blocked/a.txt", 1), (Answer{"", 2, false}));

    server_->clearFaults();
    EXPECT_EQ(load("empty.txt", 1), (Answer{savePath("empty.txt"), 0, true}));
    // Four failed requests plus one good one. The earlier failures do not count against the new
    // request, or it would have been refused without a fifth.
    EXPECT_EQ(requestsFor("/empty.txt").size(), 5u);
}

TEST_F(KPResourceCenterTest, RefusedConnectionCountsAttempts) {
    server_->stop();
    // A stopped server logs nothing, so the error code is the evidence: 2 shows that refused
    // connections went through the repeated attempts, where a single failed transfer would give 1.
    EXPECT_EQ(load("a.txt", 1), (Answer{"", 2, false}));
}

// A content host that drops connection attempts, and one that lets them up and never answers: each
// attempt ends within its wait, the waiter hears error 2 after the four attempts and the start-up's
// list request reaches the network-error handler.
TEST_F(KPResourceCenterTest, SilentHostsEndInFailedAttemptsWithinTheirWaits) {
    for (auto mode :
         {testsupport::SilentHost::Mode::NeverAccepts, testsupport::SilentHost::Mode::NeverAnswers}) {
        // Declared before the center, so the host is still there when the center is released at
        // the end of the pass.
        testsupport::SilentHost host(mode);
        ASSERT_NE(host.port(), 0);
        // A separate center with shorter waits than the fixture's lets four silent attempts finish
        // well inside the ten-second limit.
        KPResourceCenter* center = new KPResourceCenter(KPResourceCenter::Timing{2ms, 3, 1.0f, 200ms});
        center->init("http://127.0.0.1:" + std::to_string(host.port()) + "/", (root_ / "save").string());
        std::vector<std::string> errors;
        center->setNetworkErrorHandler(
            [&errors](const std::string& name, KPResourceCenter::NetworkError) { errors.push_back(name); });
        std::vector<Answer> answers;
        center->loadResource(
            "a.txt", 1,
            [&](const std::string& p, int e, bool u) {
                answers.push_back({p, e, u});
            },
            nullptr);
        center->setResourceState(KPResourceCenter::kStateListWanted);
        // tickUntil drives the fixture's center, so this one needs its own loop. It goes on until
        // both the waiter and the error handler have been heard.
        for (auto until = std::chrono::steady_clock::now() + 10s;
             (answers.empty() || errors.empty()) && std::chrono::steady_clock::now() < until;) {
            center->tick();
            std::this_thread::sleep_for(1ms);
        }
        // Comparing whole vectors also catches a second answer or a repeated error report.
        EXPECT_EQ(answers, (std::vector<Answer>{{"", 2, false}})) << static_cast<int>(mode);
        EXPECT_EQ(errors, std::vector<std::string>{"md5_en.txt"}) << static_cast<int>(mode);
        center->release();
    }
}

TEST_F(KPResourceCenterTest, StartUpListGoesFromZeroToFourAndFetchesNeededFiles) {
    serve("ui/need.png", "needed");
    serve("ui/later.png", "later");
    // List lines are "name digest", and needFile gives zero-based positions among them. "needFile
    // 0 2" thus asks for ui/need.png and for the name that climbs out of the save folder;
    // ui/later.png at position 1 is listed but not needed.
    serve("md5_en.txt", "ui/need.png " + digestOf("needed") + "\nui/later.png " + digestOf("later") +
                            "\n../escape.txt " + digestOf("x") + "\nneedFile 0 2\n");
    // Slow answers (within the idle limit) hold states 2 and 3 long enough to be seen.
    server_->injectFault("/md5_en.txt", Fault::stall(30ms, 1 << 20));
    server_->injectFault("/ui/need.png", Fault::stall(30ms, 1 << 20));
    EXPECT_EQ(center_->getResourceState(), KPResourceCenter::kStateIdle);
    center_->setResourceState(KPResourceCenter::kStateListWanted);
    // Seeding with the current state records the 1 before the first tick and gives back() an
    // element to compare with.
    std::vector<int> seen{center_->getResourceState()};
    ASSERT_TRUE(tickUntil([&] {
        int state = center_->getResourceState();
        if (state != seen.back())
            seen.push_back(state);
        return state == KPResourceCenter::kStateReady;
    }));
    // Reaching 4 also shows that the refused entry at position 2 does not hold up the start,
    // although needFile names it.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(cached("ui/need.png"), "needed");
    EXPECT_FALSE(fs::exists(root_ / "escape.txt"));  // the listed name would land beside the save folder
    EXPECT_TRUE(requestsFor("/../escape.txt").empty());
    EXPECT_TRUE(networkErrors_.empty());

    // Once started, a current copy answers at once in the caller's thread.
    std::vector<Answer> answers;
    center_->loadResource(
        "ui/need.png", 1,
        [&](const std::string& p, int e, bool u) {
            answers.push_back({p, e, u});
        },
        nullptr);
    // No tick runs between the request and this check, so the answer must have come from inside
    // loadResource.
    EXPECT_EQ(answers, (std::vector<Answer>{{savePath("ui/need.png"), 0, false}}));
}

TEST_F(KPResourceCenterTest, CorruptedBodyNeverReplacesTheCachedCopy) {
    cache("a.txt", "good");
    serve("a.txt", "good");
    startWithList("a.txt " + digestOf("good") + "\n");
    // From here the body disagrees with both the list in memory and the one on the server, so
    // refreshing the list cannot help.
    serve("a.txt", "tampered");  // the server's file no longer matches the list, nor the list again
    // The digest is checked before the saved file is replaced. Each of the four downloads fails
    // that check, and the old copy stays readable throughout.
    EXPECT_EQ(load("a.txt", 2), (Answer{"", 2, false}));
    EXPECT_EQ(cached("a.txt"), "good");
    EXPECT_EQ(requestsFor("/a.txt").size(), 4u);
    // One request comes from the start-up and one from the mismatch. Without this limit a file
    // that stays wrong would fetch the list again on each attempt.
    EXPECT_EQ(requestsFor("/md5_en.txt").size(), 2u);  // fetched again once, after the first mismatch
    // The list said the same again: a later request does not fetch it once more.
    EXPECT_EQ(load("a.txt", 2), (Answer{"", 2, false}));
    EXPECT_EQ(requestsFor("/md5_en.txt").size(), 2u);
}

TEST_F(KPResourceCenterTest, FileChangedOnTheServerIsFetchedOnceMoreWithTheNewListAndUsed) {
    const std::string name = "en/var/i18/Localizable.strings";
    serve(name, "\"hello\"=\"Hello\";");
    startWithList(name + " " + digestOf("\"hello\"=\"Hello\";") + "\n");
    // Before the change the file matches the list, so this first load costs one request and stores
    // the old text.
    EXPECT_EQ(load(name, 1), (Answer{savePath(name), 0, true}));
    // Mid-session the server gets a new strings file and a new list.
    const std::string updated = "\"hello\"=\"Hello again\";";
    serve(name, updated);
    serve("md5_en.txt", name + " " + digestOf(updated) + "\n");
    // The new body first fails against the old digest. That mismatch fetches the list again, and
    // the next download passes against the new digest.
    EXPECT_EQ(load(name, 2), (Answer{savePath(name), 0, true}));
    EXPECT_EQ(cached(name), updated);
    // The initial load, the download rejected by the old list and the one accepted by the new list
    // make three.
    EXPECT_EQ(requestsFor("/" + name).size(), 3u);
    EXPECT_EQ(requestsFor("/md5_en.txt").size(), 2u);
    // A refresh in mid-session leaves the center ready, so later requests can still be answered
    // from the save folder.
    EXPECT_EQ(center_->getResourceState(), KPResourceCenter::kStateReady);
}

TEST_F(KPResourceCenterTest, DigestsOfThePreviousListStayInForceUntilANewListIsParsed) {
    cache("a.txt", "good");
    serve("a.txt", "good");
    startWithList("a.txt " + digestOf("good") + "\n");
    // The refresh that a mismatch asks for fails: the list read before still checks every download.
    server_->injectFault("/md5_en.txt", Fault::of(Kind::NotFound));
    serve("a.txt", "tampered");
    // Had the failed refresh emptied the digests, "tampered" would have passed unchecked and
    // replaced the good copy.
    EXPECT_EQ(load("a.txt", 2), (Answer{"", 2, false}));
    EXPECT_EQ(cached("a.txt"), "good");
    EXPECT_EQ(requestsFor("/md5_en.txt").size(), 2u);
    // The waiter's answer and the end of the list refresh are separate events, so the state is
    // awaited here and not read once.
    EXPECT_TRUE(tickUntil([&] { return center_->getResourceState() == KPResourceCenter::kStateReady; }));
    EXPECT_TRUE(networkErrors_.empty());  // not the start-up's list
}

TEST_F(KPResourceCenterTest, UnresolvableHostEndsEveryStartedSlotAsAFailedAttemptAndTellsItsWaiters) {
    // As the start-up begins: the server list is asked for and the resource list is wanted, from a
    // host that no resolver knows (an empty label fails without asking a name server).
    center_->init("http://unresolvable..invalid/", (root_ / "save").string());
    std::vector<Answer> answers;
    for (const char* name : {"server.plist", "other.plist"}) {
        center_->loadResource(
            name, 1,
            [&](const std::string& p, int e, bool u) {
                answers.push_back({p, e, u});
            },
            nullptr);
    }
    center_->setResourceState(KPResourceCenter::kStateListWanted);
    // Waits for both answers and the handler, since the two files and the list fail independently
    // of each other.
    ASSERT_TRUE(tickUntil([&] { return answers.size() == 2 && !networkErrors_.empty(); }));
    EXPECT_EQ(answers, (std::vector<Answer>{{"", 2, false}, {"", 2, false}}));
    EXPECT_EQ(networkErrors_, std::vector<std::string>{"md5_en.txt"});
    // A failed list request leaves the state at 2. It does not start over by itself; setting the
    // wanted state again does that.
    EXPECT_EQ(center_->getResourceState(), KPResourceCenter::kStateListRequested);
}

TEST_F(KPResourceCenterTest, NamesOutsideTheSaveFolderAreRefused) {
    // The three shapes are a direct climb, a climb hidden behind a folder (a/../.. ends one level
    // above the save folder) and an absolute path.
    for (const char* name : {"../outside.txt", "a/../../outside.txt", "/tmp/outside.txt"}) {
        std::vector<Answer> answers;
        center_->loadResource(
            name, 2,
            [&](const std::string& p, int e, bool u) {
                answers.push_back({p, e, u});
            },
            nullptr);
        // Refused inside the call, before a tick and without a transfer. An error of 2 would mean
        // that attempts had been made.
        EXPECT_EQ(answers, (std::vector<Answer>{{"", 1, false}})) << name;
    }
    // Gives a wrongly queued request a chance to be acted on before the folder is checked.
    center_->tick();
    EXPECT_FALSE(fs::exists(root_ / "outside.txt"));
}

TEST_F(KPResourceCenterTest, ModeZeroAnswersAStaleCopyAtOnceAndRefreshesItLater) {
    cache("strings.txt", "old");
    serve("strings.txt", "new");
    startWithList("strings.txt " + digestOf("new") + "\n");
    std::vector<Answer> answers;
    center_->loadResource(
        "strings.txt", 0,
        [&](const std::string& p, int e, bool u) {
            answers.push_back({p, e, u});
        },
        nullptr);
    // Mode 0 prefers speed: the outdated copy is handed out within the call and marked as not
    // updated.
    EXPECT_EQ(answers, (std::vector<Answer>{{savePath("strings.txt"), 0, false}}));
    EXPECT_TRUE(tickUntil([&] { return cached("strings.txt") == "new"; }));
    // The refresh replaces the file silently; the caller is not called a second time with the new
    // content.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(KPResourceCenterTest, ModeOneWithACachedCopyAsksTheServerBeforeTheListIsParsed) {
    struct Case {
        // The text expected in the save folder after the load, whether it was downloaded or kept.
        const char* served;
        Answer answer;
    };
    cache("a.txt", "old");
    cache("b.txt", "same");
    serve("a.txt", "new");
    serve("b.txt", "same");
    // No list has been read, so a local digest cannot be judged stale or current. The center asks
    // the server: "old" differs and brings a download, "same" matches and is kept with updated
    // false.
    for (auto [name, c] : {std::pair{"a.txt", Case{"new", {savePath("a.txt"), 0, true}}},
                           std::pair{"b.txt", Case{"same", {savePath("b.txt"), 0, false}}}}) {
        EXPECT_EQ(load(name, 1), c.answer) << name;
        EXPECT_EQ(cached(name), c.served) << name;
        std::vector<devserver::Request> requests = requestsFor(std::string("/") + name);
        ASSERT_EQ(requests.size(), 1u) << name;
        EXPECT_EQ(requests[0].header("If-None-Match"),
                  digestOf(name == std::string("a.txt") ? "old" : "same"));
    }
    // Loading files does not start the list request; that takes an explicit state change.
    EXPECT_EQ(center_->getResourceState(), KPResourceCenter::kStateIdle);
}

TEST_F(KPResourceCenterTest, ModeOneWithAStaleCopyDownloadsAndModeTwoAlwaysAsks) {
    cache("s.txt", "old");
    serve("s.txt", "new");
    startWithList("s.txt " + digestOf("new") + "\n");
    // The listed digest is that of "new", so the cached "old" counts as stale and mode 1 downloads
    // it.
    EXPECT_EQ(load("s.txt", 1), (Answer{savePath("s.txt"), 0, true}));
    EXPECT_EQ(cached("s.txt"), "new");
    // Current now: mode 1 answers at once without asking, mode 2 asks and gets 304.
    std::size_t asked = requestsFor("/s.txt").size();
    std::vector<Answer> answers;
    center_->loadResource(
        "s.txt", 1,
        [&](const std::string& p, int e, bool u) {
            answers.push_back({p, e, u});
        },
        nullptr);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(load("s.txt", 2), (Answer{savePath("s.txt"), 0, false}));
    // The mode 1 call adds no request and the mode 2 call adds one, so the count rises from 1 to
    // 2.
    EXPECT_EQ(requestsFor("/s.txt").size(), asked + 1);
}

TEST_F(KPResourceCenterTest, WaiterWhoseTargetNobodyElseHoldsIsDroppedAndTheTargetReleased) {
    serve("a.txt", "a");
    // A new holder starts with one reference, the test's own. Passing it as a target makes the
    // center take a second one.
    auto* kept = new Holder;
    auto* dropped = new Holder;
    int keptCalls = 0;
    int droppedCalls = 0;
    center_->loadResource(
        "a.txt", 1, [&](const std::string&, int, bool) { ++keptCalls; }, kept);
    center_->loadResource(
        "a.txt", 1, [&](const std::string&, int, bool) { ++droppedCalls; }, dropped);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    EXPECT_EQ(dropped->getReferenceCount(), 2u);
    // The count goes 2, 3, 2, 1. The extra retain and release change nothing; the last release
    // gives up the test's reference.
    dropped->retain();
    dropped->release();
    dropped->release();  // only the center holds it now
    // Both waiters hang on the same transfer, so when the kept one has been called, the finished
    // download has been delivered.
    ASSERT_TRUE(tickUntil([&] { return keptCalls == 1; }));
    EXPECT_EQ(droppedCalls, 0);
    EXPECT_EQ(kept->getReferenceCount(), 1u);  // released by the center once answered
    kept->release();
    EXPECT_EQ(requestsFor("/a.txt").size(), 1u);  // two requests, one transfer
}

TEST_F(KPResourceCenterTest, CallbackReleasingAnotherWaitersTargetStopsThatCall) {
    serve("a.txt", "a");
    auto* second = new Holder;
    int secondCalls = 0;
    // This waiter is answered first and drops the test's reference to the next waiter's target.
    // The center must therefore check a target right before its call; a check made once for the
    // whole batch would still find it held.
    center_->loadResource(
        "a.txt", 1, [&](const std::string&, int, bool) { second->release(); }, nullptr);
    center_->loadResource(
        "a.txt", 1, [&](const std::string&, int, bool) { ++secondCalls; }, second);
    int firstDone = 0;
    // Registered last, so its call shows that delivery went past the dropped waiter and did not
    // stop there.
    center_->loadResource(
        "a.txt", 1, [&](const std::string&, int, bool) { ++firstDone; }, nullptr);
    ASSERT_TRUE(tickUntil([&] { return firstDone == 1; }));
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(KPResourceCenterTest, CallbacksMayAskForMoreResources) {
    serve("first.txt", "1");
    serve("second.txt", "2");
    cache("local.txt", "l");
    std::vector<std::string> order;
    center_->loadResource(
        "first.txt", 1,
        [&](const std::string&, int, bool) {
            // The nested request is made while answers are being delivered, so the center's list
            // of waiters can change under that delivery.
            order.push_back("first");
            center_->loadResource(
                "second.txt", 1, [&](const std::string&, int, bool) { order.push_back("second"); }, nullptr);
        },
        nullptr);
    // An answer given at once may ask for another file too (no lock is held while it runs).
    center_->setResourceState(KPResourceCenter::kStateReady);
    center_->loadResource(
        "local.txt", 1,
        [&](const std::string&, int, bool) {
            order.push_back("local");
            center_->loadResource(
                "local.txt", 1, [&](const std::string&, int, bool) { order.push_back("again"); }, nullptr);
        },
        nullptr);
    ASSERT_TRUE(tickUntil([&] { return order.size() == 4; }));
    // "local" and "again" are recorded before the first tick. "first" was asked for earlier but
    // needs a transfer, and "second" is requested from its callback.
    EXPECT_EQ(order, (std::vector<std::string>{"local", "again", "first", "second"}));
}

TEST_F(KPResourceCenterTest, StartUpFailuresReachTheNetworkErrorHandler) {
    center_->setResourceState(KPResourceCenter::kStateListWanted);  // no list on the server: 404
    ASSERT_TRUE(tickUntil([&] { return !networkErrors_.empty(); }));
    EXPECT_EQ(networkErrors_, (std::vector<std::string>{"md5_en.txt"}));
    // The failure is reported without moving on, so whoever handles it can set the wanted state
    // again, as the second half does.
    EXPECT_EQ(center_->getResourceState(), KPResourceCenter::kStateListRequested);

    // A needed file that keeps failing ends the wait the same way.
    networkErrors_.clear();
    serve("md5_en.txt", "need.png " + digestOf("expected") + "\nneedFile 0\n");
    // The body does not match the listed digest, so the list request succeeds and the needed file
    // is what fails.
    serve("need.png", "something else");
    center_->setResourceState(KPResourceCenter::kStateListWanted);
    ASSERT_TRUE(tickUntil([&] { return !networkErrors_.empty(); }));
    EXPECT_EQ(networkErrors_, (std::vector<std::string>{"need.png"}));
    // Although the list was read this time, the missing needed file keeps the center from becoming
    // ready.
    EXPECT_EQ(center_->getResourceState(), KPResourceCenter::kStateListRequested);
    EXPECT_FALSE(fs::exists(savePath("need.png")));
}

// Plants a different obstacle at the place of each needed file, some of them pointing outside.
// Start-up must clear them and save the real file, and the outside folder must come through
// unchanged.
TEST_F(KPResourceCenterTest, WhatStandsWhereANeededFileBelongsIsReplacedWithinTheSaveFolder) {
    const fs::path outside = root_ / "outside";
    write(outside / "kept.txt", "kept");
    const fs::path save = root_ / "save";
    struct Case {
        const char* name;
        // Receives the full save path of the needed file and puts something unsuitable there or at
        // its parent.
        std::function<void(const fs::path&)> plant;
    };
    // The pipe could block a reader that opens it with no writer. The link to a file would let a
    // plain write overwrite kept.txt, and the linked parent folder would let home.png land
    // outside.
    const Case cases[] = {
        {"folder/home.png",
         [&](const fs::path& at) {
             write(at / "inner" / "file.txt", "x");
             // Removing the folder must delete this link itself. Following it would empty the
             // outside folder.
             fs::create_directory_symlink(outside, at / "link");
         }},
        {"empty/home.png", [](const fs::path& at) { fs::create_directories(at); }},
        {"pipe/home.png", [](const fs::path& at) { EXPECT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"huge/home.png",
         [](const fs::path& at) {
             std::ofstream(at, std::ios::binary).close();
             // Grows the file to 1 GiB without writing data, so planting it is cheap while reading
             // it whole would not be.
             fs::resize_file(at, std::uintmax_t{1} << 30);
         }},
        {"link/home.png", [&](const fs::path& at) { fs::create_symlink(outside / "kept.txt", at); }},
        {"file-for-folder/ui/home.png", [](const fs::path& at) { write(at.parent_path(), "a file"); }},
        {"linked-folder/ui/home.png",
         [&](const fs::path& at) { fs::create_directory_symlink(outside, at.parent_path()); }},
    };
    std::string list, need = "needFile";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = cases[i].name;
        serve(name, name);
        // Creates the first path component alone. For "linked-folder/ui/home.png" that is
        // "linked-folder", which leaves "ui" free for the planted link.
        fs::create_directories(save / name.substr(0, name.find('/')));
        cases[i].plant(save / name);
        // The file's content is its own name, and its position in the list is i, so the needFile
        // line ends up as "needFile 0 1 2 3 4 5 6".
        list += name + " " + digestOf(name) + "\n";
        need += " " + std::to_string(i);
    }
    // Being ready requires the needed files, so one obstacle left in place would make this wait
    // time out.
    startWithList(list + need + "\n");
    for (const Case& c : cases)
        EXPECT_EQ(cached(c.name), c.name) << c.name;
    EXPECT_TRUE(networkErrors_.empty());
    // Nothing outside the save folder was written or removed.
    std::vector<fs::path> outsideFiles(fs::recursive_directory_iterator(outside), {});
    // An extra entry would mean a write went through a link, and a missing one that a removal did.
    EXPECT_EQ(outsideFiles, (std::vector<fs::path>{outside / "kept.txt"}));
    std::ifstream kept(outside / "kept.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(KPResourceCenterTest, AnObstacleThatCannotBeRemovedIsReportedAndARetryGoesOnOnceItIsGone) {
    serve("ui/home.png", "home");
    serve("md5_en.txt", "ui/home.png " + digestOf("home") + "\nneedFile 0\n");
    // Deep nesting makes the center give up on removing the folder, which turns a download problem
    // into a local one.
    plantUnremovableFolder("ui/home.png");
    center_->setResourceState(KPResourceCenter::kStateListWanted);
    ASSERT_TRUE(tickUntil([&] { return !networkErrors_.empty(); }));
    EXPECT_EQ(networkErrors_, (std::vector<std::string>{"ui/home.png"}));
    // The cause lets the handler tell a blocked save folder from a network failure; the name alone
    // would not show it.
    EXPECT_EQ(errorCauses_, (std::vector{KPResourceCenter::NetworkError::SaveFolderBlocked}));

    fs::remove_all(root_ / "save" / "ui" / "home.png");
    center_->setResourceState(KPResourceCenter::kStateListWanted);  // the dialog's Retry
    ASSERT_TRUE(tickUntil([&] { return center_->getResourceState() == KPResourceCenter::kStateReady; }));
    EXPECT_EQ(cached("ui/home.png"), "home");
    // Still the one report from before the retry; the second start added none.
    EXPECT_EQ(networkErrors_.size(), 1u);
}

TEST_F(KPResourceCenterTest, ADiscardedCopyIsDownloadedAgain) {
    cache("amf/1.amf", "damaged");
    serve("amf/1.amf", "whole");
    startWithList("other.txt " + digestOf("x") + "\n");  // not listed: any local copy counts as current
    // With no listed digest the damage goes unnoticed: the copy is answered with error 0 and
    // updated false.
    EXPECT_EQ(load("amf/1.amf", 1), (Answer{savePath("amf/1.amf"), 0, false}));
    center_->discardLocalCopy("amf/1.amf");
    EXPECT_FALSE(fs::exists(savePath("amf/1.amf")));
    // Mode 1 finds no local file now and has to download, so the same request that returned the
    // damaged copy brings the whole one.
    EXPECT_EQ(load("amf/1.amf", 1), (Answer{savePath("amf/1.amf"), 0, true}));
    EXPECT_EQ(cached("amf/1.amf"), "whole");
    center_->discardLocalCopy("../outside");  // names outside the save folder are left alone
}

TEST_F(KPResourceCenterTest, DirectorFramesRunTheTickEverySecond) {
    serve("a.txt", "a");
    engine::VirtualClock clock;
    // Frame time comes from the virtual clock from here on. It is a local object, so it must be
    // uninstalled before the test returns.
    engine::Clock::install(&clock);
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    std::vector<Answer> answers;
    center_->loadResource(
        "a.txt", 1,
        [&](const std::string& p, int e, bool u) {
            answers.push_back({p, e, u});
        },
        nullptr);
    // Frames at 30 per second, with real time for the worker between them: the answer comes with a
    // tick, and ticks come once every 30 frames.
    int frames = 0;
    // The center is not ticked by hand here; the answer depends on the director's scheduler. The
    // cap of 3000 frames, 100 virtual seconds, ends the loop if no tick comes.
    while (answers.empty() && frames < 3000) {
        clock.advance(engine::Director::kDefaultAnimationInterval);
        director->mainLoop();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    engine::Clock::install(nullptr);
    EXPECT_EQ(answers, (std::vector<Answer>{{savePath("a.txt"), 0, true}}));
    // Answers at frame 29, 30 or 31 give 0, 1 or 2, and so do 59, 60 and 61. Frame 28 would give
    // 29 and fail.
    int fromTick = (frames + 1) % 30;  // 0 to 2 when within a frame of a whole second
    EXPECT_LE(fromTick, 2) << frames;
    // Rules out a tick in the first frames, before a full second of virtual time has passed.
    EXPECT_GE(frames, 29);
}

TEST_F(KPResourceCenterTest, GroupAnswersEachNameWhileItsTargetIsWanted) {
    serve("a.txt", "a");
    cache("c.txt", "c");
    center_->setResourceState(KPResourceCenter::kStateReady);
    // One group callback: how many paths are usable so far, the index of this answer, the size of
    // the group and this name's error.
    struct Call {
        std::size_t paths;
        int answered;
        int count;
        int error;
    };
    std::vector<Call> calls;
    auto* holder = new Holder;
    center_->loadResource(
        std::vector<std::string>{"c.txt", "a.txt", "missing.txt"}, 1,
        [&](const std::vector<std::string>& paths, int answered, int count, int error) {
            calls.push_back({paths.size(), answered, count, error});
        },
        holder);
    ASSERT_TRUE(tickUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls[0].paths, 1u);  // the cached copy answered at once
    EXPECT_EQ(calls[0].error, 0);
    int errors = 0;
    // The index runs 0, 1, 2 in order of arrival. Errors are summed because a.txt and missing.txt
    // may finish in either order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].answered, i);
        EXPECT_EQ(calls[i].count, 3);
        errors += calls[i].error;
    }
    EXPECT_EQ(errors, 1);  // the missing file: 404
    // A failed name adds no path. The sizes run 1, 2, 2 or 1, 1, 2 depending on which transfer
    // ends first, and the last is 2 both ways.
    EXPECT_EQ(calls.back().paths, 2u);
    EXPECT_EQ(holder->getReferenceCount(), 1u);
    holder->release();

    // A target that nobody else holds hears nothing and is let go after the last answer.
    bool gone = false;
    auto* dropped = new Holder(&gone);
    int droppedCalls = 0;
    // Mode 2 goes to the server even for the cached c.txt. In mode 1 that copy would be answered
    // inside this call, while the test still holds the target.
    center_->loadResource(
        std::vector<std::string>{"a.txt", "c.txt"}, 2,
        [&](const std::vector<std::string>&, int, int, int) { ++droppedCalls; }, dropped);
    dropped->release();
    // The flag is the one way to observe this, since the center's last release destroys the
    // holder.
    ASSERT_TRUE(tickUntil([&] { return gone; }));
    EXPECT_EQ(droppedCalls, 0);
}

TEST_F(KPResourceCenterTest, MovieClipStageFromCachedFilesWithoutDownloading) {
    ani::Movie movie;
    ani::Clip clip;
    clip.name = "box";
    clip.frames = {{ani::Quad::rect(0, 0, 10, 10)}};
    movie.clips = {clip};
    // Four pixels of four bytes each, all opaque white.
    std::vector<std::uint8_t> rgba(2 * 2 * 4, 255);
    fs::create_directories(root_ / "save/ui/animation");
    ASSERT_TRUE(ani::writeFile(savePath("ui/animation/letter.ani"), ani::writeAni(movie)));
    ASSERT_TRUE(ani::writeFile(savePath("ui/animation/letter.png"), ani::encodePng(2, 2, rgba)));
    engine::TextureCache& textures = engine::TextureCache::getInstance();

    // False comes first on purpose: a texture kept by the true pass would still be in the shared
    // cache and spoil the check for false.
    for (bool keepTexture : {false, true}) {
        // The name has no extension; the center finds letter.ani and letter.png beside each other
        // in the save folder.
        engine::RefPtr<KPXMovieClipStage> stage = center_->loadKpxAniNode("ui/animation/letter", keepTexture);
        ASSERT_TRUE(stage) << keepTexture;
        EXPECT_NE(stage->getMovieClipByName("box"), nullptr);
        EXPECT_NE(stage->getTexture(), nullptr);
        // With false the stage still owns a texture, but the cache no longer finds one under the
        // file's path.
        EXPECT_EQ(textures.textureForKey(savePath("ui/animation/letter.png")) != nullptr, keepTexture);
    }
    // The cache is a process-wide singleton, so the kept texture is removed before other tests
    // run.
    textures.removeTextureForKey(savePath("ui/animation/letter.png"));
    EXPECT_EQ(center_->loadKpxAniNode("ui/animation/absent", true), nullptr);
    // The absent movie was looked for locally too; a missing file does not start a download here.
    EXPECT_TRUE(server_->requests().empty());
    engine::AutoreleasePool::current().drain();
}

TEST_F(KPResourceCenterTest, BackgroundFetchesAsYouCanFilesThenEveryListedFileWhenAskedTo) {
    serve("soon.png", "soon");
    serve("other.png", "other");
    // "downasyoucan 0" marks soon.png for fetching without a request. Being listed is not enough
    // for other.png.
    startWithList("soon.png " + digestOf("soon") + "\nother.png " + digestOf("other") + "\ndownasyoucan 0\n");
    ASSERT_TRUE(tickUntil([&] { return cached("soon.png") == "soon"; }));
    EXPECT_FALSE(fs::exists(savePath("other.png")));

    // This is a static setting, so it applies beyond the fixture's center and has to be cleared
    // afterwards.
    KPResourceCenter::setDownloadAll([] { return true; });
    // EXPECT instead of ASSERT, so that the reset below runs even if the wait times out.
    EXPECT_TRUE(tickUntil([&] { return cached("other.png") == "other"; }));
    KPResourceCenter::setDownloadAll(nullptr);
}

TEST_F(KPResourceCenterTest, BackgroundFilesLeaveFourSlotsFree) {
    // Three files to fetch when slots are free, each dribbled in over about half a second: with five
    // slots free, two may start (each start must leave four free before it), the third only when one
    // of them is done.
    std::string list;
    for (int i = 0; i < 3; ++i) {
        std::string name = "bg" + std::to_string(i) + ".png";
        serve(name, "0123456789");
        server_->injectFault("/" + name, Fault::stall(50ms));
        list += name + " " + digestOf("0123456789") + "\n";
    }
    startWithList(list + "downasyoucan 0 1 2\n");
    // Counts transfers that reached the server, finished or not, while done counts the files
    // saved.
    auto background = [&] {
        std::size_t n = 0;
        for (int i = 0; i < 3; ++i)
            n += requestsFor("/bg" + std::to_string(i) + ".png").size();
        return n;
    };
    auto done = [&] {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += fs::exists(savePath("bg" + std::to_string(i) + ".png"));
        return n;
    };
    // The first start sees five free slots and the second four. The third would see three and has
    // to wait.
    ASSERT_TRUE(tickUntil([&] { return background() >= 2; }));
    // Shorter than the half second a transfer takes, so a third request in this time could not be
    // explained by a slot becoming free.
    std::this_thread::sleep_for(150ms);  // many passes, none of the transfers done
    EXPECT_EQ(done(), 0);
    EXPECT_EQ(background(), 2u);
    // The held-back file starts once a slot is free again, so the limit delays it without dropping
    // it.
    EXPECT_TRUE(tickUntil([&] { return done() == 3; }));
}

}  // namespace
