// The local preferences file (XML in the writable folder) may be damaged on disk: any bytes must be
// read as settings or refused, and settings that read must write back into a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> values;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (!engine::UserDefault::readEntries(xml, values)) {
        if (!values.empty())
            __builtin_trap();  // a refused file gives no settings
        return 0;
    }
    std::map<std::string, std::string> again;
    if (!engine::UserDefault::readEntries(engine::UserDefault::entriesText(values), again) || again != values)
        __builtin_trap();
    return 0;
}
