// The per-language resource list as the content server sends it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/KPResourceList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KPResourceList list = KPResourceList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [name, digest] : list.digests) {
        if (!isSafeResourceName(name))
            __builtin_trap();
    }
    return 0;
}
