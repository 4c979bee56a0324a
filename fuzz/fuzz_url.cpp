// Addresses come from the server list, replies and settings: any text must be refused or split into
// parts the network clients can use (no line break or control character in a part that goes into a
// request), the same way again from the address it gives back; and the old HTTP client's own split
// must hold for any text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/Url.h"
#include "net/MoxHttpClient.h"

namespace {

bool hasControl(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::optional<engine::Url> url = engine::Url::parse(text)) {
        if (url->host.empty() || url->port.empty() || url->target.empty() || url->target[0] != '/' ||
            hasControl(url->host) || hasControl(url->port) || hasControl(url->target)) {
            __builtin_trap();
        }
        const std::string again = url->scheme + "://" + url->hostHeader() + url->target;
        std::optional<engine::Url> reread = engine::Url::parse(again);
        if (!reread || reread->host != url->host || reread->port != url->port ||
            reread->target != url->target)
            __builtin_trap();
    }
    std::unique_ptr<mox::MoxHttpClient> client(mox::MoxHttpClient::httpClientWithUrl(text));
    (void)client->getPath();
    return 0;
}
