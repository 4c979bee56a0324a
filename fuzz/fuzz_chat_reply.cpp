// The chat service's reply (JSON) as the home screen reads it: never a crash, and nothing read
// from a reply that is no JSON object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "views/social/ChatReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ChatReply reply = ChatReply::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply.isObject && (reply.curId || !reply.lines.empty()))
        std::abort();
    if (reply.isObject && !reply.error.empty())
        std::abort();
    return 0;
}
