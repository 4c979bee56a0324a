#pragma once

// Small helpers the fuzz targets share.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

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

}  // namespace fuzz
