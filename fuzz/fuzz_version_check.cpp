// The game server's answer to the start-up's version check (JSON): never a crash, and a usable
// answer only with the members it needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/VersionCheckAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const VersionCheckAnswer answer =
        VersionCheckAnswer::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (answer.isReady() && (!answer.hasConfigVersion || answer.serverUrl.empty()))
        std::abort();
    if (!answer.isObject && answer.result != -1)
        std::abort();
    return 0;
}
