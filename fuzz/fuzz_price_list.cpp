// The store's price list comes from the Java side: every piece is split exactly, and a piece that is
// not "id:price" is skipped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "state/MoxGoldManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t length = 0;
    for (const auto& [id, price] : MoxGoldManager::parsePriceList(text)) {
        if (id.find_first_of(";:") != std::string::npos || price.find_first_of(";:") != std::string::npos)
            __builtin_trap();
        length += id.size() + price.size() + 1;
    }
    if (length > text.size())
        __builtin_trap();
    return 0;
}
