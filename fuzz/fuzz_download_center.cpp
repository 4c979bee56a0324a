// The download center's own logic against a content server and a save folder the input makes up: the
// resource list (digests that match, differ or are missing; needed and background files), what the
// save folder already holds at each name (the same file, other bytes, nothing, a folder), the modes of
// the requests and the server's faults (404, a cut body, an empty one, a refused connection). Whatever
// the input, every request is answered at most once, a usable answer names a file of the save folder,
// and a file just downloaded holds what the server sent for it.
#include <fuzzer/FuzzedDataProvider.h>
#include <md5.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/ContentServer.h"
#include "devserver/HttpTypes.h"
#include "engine/base/AutoreleasePool.h"
#include "fuzz/FuzzSupport.h"
#include "net/KPResourceCenter.h"
#include "net/KPResourceList.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = devserver::Fault::Kind;

constexpr const char* kListName = "md5_en.txt";
constexpr std::size_t kMaxNames = 4;
constexpr std::size_t kMaxBody = 64;
// How long one input may keep the center busy: retries of failing slots go on for longer, and what is
// unanswered by then is left to the center's destructor.
constexpr auto kRunLimit = 300ms;

// What the input says of one name.
struct Entry {
    std::string name;
    std::string served;       // what the server holds
    bool safe = false;        // a name the cache may hold (others are refused at once)
    bool servedAtAll = true;  // false: 404
    int fault = 0;            // 0 none, else a fault kind + 1
    int mode = 0;
    int answers = 0;
    std::string path;
    int error = -1;
    bool updated = false;
};

std::string md5Hex(const std::string& bytes) {
    char digest[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), digest);
    return digest;
}

void write(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The faults a test can inject, but the dribbled body (it only makes an input slow).
const Kind kFaults[] = {Kind::NotFound, Kind::Truncate, Kind::EmptyBody, Kind::OverlongHeader, Kind::Refuse};

struct Stage {
    fs::path root = fs::path(fuzz::scratchFolder()) / "download-center";
    std::unique_ptr<devserver::ContentServer> server;

    Stage() {
        fs::create_directories(root / "server");
        server = std::make_unique<devserver::ContentServer>(root / "server");
    }
};

Stage& stage() {
    static Stage* const made = new Stage();  // lives for the run: the server's thread outlasts inputs
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    engine::AutoreleasePool::LocalScope pool;
    Stage& s = stage();
    FuzzedDataProvider input(data, size);
    std::error_code error;
    fs::remove_all(s.root / "server", error);
    fs::remove_all(s.root / "save", error);
    fs::create_directories(s.root / "server", error);
    s.server->clearFaults();

    std::vector<Entry> entries(input.ConsumeIntegralInRange<std::size_t>(1, kMaxNames));
    std::string list = input.ConsumeBool() ? "# resources\n" : "";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        // Mostly names the cache may hold; sometimes any text, which the center must refuse or keep in.
        e.name = input.ConsumeBool() ? input.ConsumeRandomLengthString(24)
                                     : "d" + std::to_string(i % 2) + "/f" + std::to_string(i) + ".bin";
        e.served = input.ConsumeRandomLengthString(kMaxBody);
        e.servedAtAll = input.ConsumeIntegralInRange(0, 7) != 0;
        e.fault = input.ConsumeIntegralInRange<int>(0, 2 * static_cast<int>(std::size(kFaults)));
        e.fault = e.fault > static_cast<int>(std::size(kFaults)) ? 0 : e.fault;  // about half without
        e.mode = input.ConsumeIntegralInRange(0, 2);
        e.safe = isSafeResourceName(e.name) && !e.name.empty() && e.name.back() != '/';
        const bool safe = e.safe;
        if (safe && e.servedAtAll)
            write(s.root / "server" / e.name, e.served);
        if (safe && e.fault > 0)
            s.server->injectFault("/" + e.name, devserver::Fault::of(kFaults[e.fault - 1]));
        // What the save folder holds at the name before the center starts.
        switch (safe ? input.ConsumeIntegralInRange(0, 4) : 0) {
            case 1:
                write(s.root / "save" / e.name, e.served);
                break;
            case 2:
                write(s.root / "save" / e.name, e.served + "stale");
                break;
            case 3:
                write(s.root / "save" / e.name, "");
                break;
            case 4:
                fs::create_directories(s.root / "save" / e.name / "inside", error);
                break;
            default:
                break;
        }
        // Its line in the list: the served digest, another one, none, or any text.
        switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0:
                list += e.name + " " + md5Hex(e.served) + "\n";
                break;
            case 1:
                list += e.name + " " + md5Hex(e.served + "other") + "\n";
                break;
            case 2:
                break;
            default:
                list += e.name + " " + input.ConsumeRandomLengthString(40) + "\n";
                break;
        }
    }
    std::string indexes;
    for (std::size_t i = 0; i < entries.size(); ++i)
        indexes += input.ConsumeBool() ? " " + std::to_string(i) : "";
    if (!indexes.empty())
        list += (input.ConsumeBool() ? "needFile" : "downasyoucan") + indexes + "\n";
    list += input.ConsumeRandomLengthString(64);  // whatever else the list may carry
    write(s.root / "server" / kListName, list);
    // Names that clash (twice the same, a file where another needs a folder, the list's own name)
    // leave the server holding something else: such an entry is judged as not served.
    for (Entry& e : entries) {
        const fs::path served = s.root / "server" / e.name;
        e.servedAtAll =
            e.servedAtAll && e.safe && fs::is_regular_file(served, error) && read(served) == e.served;
    }
    if (input.ConsumeIntegralInRange(0, 5) == 0)
        s.server->injectFault(
            std::string("/") + kListName,
            devserver::Fault::of(
                kFaults[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kFaults) - 1)]));

    KPResourceCenter::Timing timing;
    timing.passInterval = 1ms;
    timing.idleReadLimit = 20;
    timing.connectTimeout = 100ms;
    auto* center = new KPResourceCenter(timing);
    center->init("http://127.0.0.1:" + std::to_string(s.server->port()) + "/", (s.root / "save").string());
    center->setResourceListName(kListName);
    center->setNetworkErrorHandler([](const std::string&, KPResourceCenter::NetworkError) {});
    if (input.ConsumeBool())
        center->setResourceState(KPResourceCenter::kStateListWanted);
    for (Entry& e : entries) {
        center->loadResource(
            e.name, e.mode,
            [&e](const std::string& path, int answer, bool updated) {
                ++e.answers;
                e.path = path;
                e.error = answer;
                e.updated = updated;
            },
            nullptr);
    }
    const auto until = std::chrono::steady_clock::now() + kRunLimit;
    auto answered = [&] {
        for (const Entry& e : entries) {
            if (e.answers == 0)
                return false;
        }
        return true;
    };
    while (!answered() && std::chrono::steady_clock::now() < until) {
        center->tick();
        std::this_thread::sleep_for(1ms);
    }
    center->tick();

    const std::string saveFolder = (s.root / "save").string() + "/";
    for (const Entry& e : entries) {
        if (e.answers > 1)
            __builtin_trap();  // a request answered twice
        if (e.answers == 0 || e.error != 0)
            continue;
        // A usable copy lies in the save folder under the name asked for.
        if (e.path != saveFolder + e.name || !fs::is_regular_file(e.path, error))
            __builtin_trap();
        // What was just downloaded is what the server sent, never a cut or foreign body.
        const bool plainReply = e.servedAtAll && e.fault == 0;
        if (e.updated && plainReply && read(e.path) != e.served)
            __builtin_trap();
        if (e.updated && e.fault > 0 && kFaults[e.fault - 1] == Kind::Truncate && !e.served.empty())
            __builtin_trap();
    }
    center->release();
    return 0;
}
