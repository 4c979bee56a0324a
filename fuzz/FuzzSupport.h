#pragma once

// Small helpers the fuzz targets share.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "net/codec/Xxtea.h"

namespace fuzz {

// Readers log what they refuse; under the fuzzer every input is a refusal to log, so the log goes.
inline void quiet() {
    static const bool done = (engine::setLogSink([](std::string_view) {}), true);
    (void)done;
}

// A folder of this process under the temporary folder, ending in "/", for targets whose reader takes
// a file; removed when the run ends (the name is never destroyed, so the exit handler can read it).
inline const std::string& scratchFolder() {
    static const std::string* const path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "farm-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            __builtin_trap();
        auto* made = new std::string(pattern + "/");
        std::atexit([] { std::filesystem::remove_all(scratchFolder()); });
        return made;
    }();
    return *path;
}

// Records of the save folder are enciphered whole, so a mutated record almost never deciphers into
// text. The first byte of the input chooses: even, the rest is the record as it lies on disk; odd, the
// rest is the record's text, enciphered here as the game writes it, so that mutations reach the
// parser behind the cipher.
inline std::string recordFromInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) != 0 && !record.empty())
        beta1(record.data(), static_cast<int>(record.size()), true);
    return record;
}

}  // namespace fuzz
