// The per-language resource list as the content server sends it, read from the file the download
// center saved it to, then each listed file checked as the center checks it (the cached copy's digest
// against the listed one) and the request it builds for it: no listed name may leave the save folder
// or add a line to a request.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileUtils.h"
#include "fuzz/FuzzSupport.h"
#include "net/KPResourceCenterWorker.h"
#include "net/KPResourceList.h"
#include "platform/HelperFunctions.h"

namespace {

// Every line of the request ends in CRLF and no line holds a lone CR or LF.
bool wellFormed(std::string_view request) {
    if (!request.ends_with("\r\n\r\n"))
        return false;
    for (std::size_t at = 0; at < request.size();) {
        const std::size_t end = request.find("\r\n", at);
        if (end == std::string_view::npos)
            return false;
        if (request.substr(at, end - at).find_first_of("\r\n") != std::string_view::npos)
            return false;
        at = end + 2;
    }
    return true;
}

void checkRequest(const std::string& name, const std::string& listedDigest) {
    if (!isSafeResourceName(name))
        __builtin_trap();
    const std::string local = file_md5(fuzz::scratchFolder() + name);
    if (!local.empty() && local == listedDigest)
        return;  // the cached copy is current
    const std::string request =
        KPResourceCenter::Worker::buildRequest("127.0.0.1", 8901, "/res/", name, local);
    if (!request.empty() && !wellFormed(request))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::scratchFolder() + "md5_en.txt";
    if (!engine::FileUtils::getInstance()->writeFile(file, data, size))
        __builtin_trap();
    std::optional<KPResourceList> read = KPResourceList::parseFile(file);
    if (!read)
        __builtin_trap();  // a saved list always reads
    KPResourceList& list = *read;
    for (const auto& [name, digest] : list.digests)
        checkRequest(name, digest);
    for (const auto* names : {&list.asYouCan, &list.need}) {
        for (const std::string& name : *names) {
            auto listed = list.digests.find(name);
            checkRequest(name, listed == list.digests.end() ? std::string() : listed->second);
        }
    }
    return 0;
}
