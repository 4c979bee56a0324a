// Strings files are downloaded content: any bytes must parse without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/I18nLocal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mox::I18nLocal::Table table;
    mox::I18nLocal::parseStrings(std::string_view(reinterpret_cast<const char*>(data), size), table);
    return 0;
}
