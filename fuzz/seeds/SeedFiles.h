#pragma once

// What every seed program of fuzz/seeds shares: it is run by the build as
//   NAME_seeds OUTDIR [INPUT]
// (INPUT: the sample content it starts from, a folder) and writes OUTDIR/seed-0, seed-1, ...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ReadFile.h"

namespace seeds {

inline std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The arguments of the run: the output folder and, when asked for, the input folder.
struct Arguments {
    std::string out;
    std::string input;
};

inline Arguments arguments(int argc, char** argv, bool needsInput) {
    if (argc != (needsInput ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s OUTDIR%s\n", argv[0], needsInput ? " INPUT" : "");
        std::exit(2);
    }
    return {argv[1], needsInput ? argv[2] : ""};
}

// A file of the built content, whole; the run fails when it cannot be read.
inline std::string contentFile(const std::string& path) {
    std::string bytes, error;
    if (!engine::readFile(path, bytes, &error)) {
        std::fprintf(stderr, "seeds: %s\n", error.c_str());
        std::exit(1);
    }
    return bytes;
}

// Writes the seeds in order; the exit status of the run.
inline int write(const std::string& folder, const std::vector<std::string>& seeds) {
    engine::AutoreleasePool::current().drain();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = folder + "/seed-" + std::to_string(i);
        if (!engine::FileUtils::getInstance()->writeFile(path, seeds[i])) {
            std::fprintf(stderr, "seeds: %s cannot be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace seeds
