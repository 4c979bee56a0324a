// Seeds of fuzz_zip_movie_clip: movie-clip packages as the content's clip writer packs them (a
// texture and an animation of each version), and the sample art's packages (first byte 0); and the
// animations alone, which the target packs itself (first byte 1).
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileUtils.h"
#include "fuzz/seeds/MovieSamples.h"
#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::zipMovieClip(const std::string& served) {
    const std::vector<std::uint8_t> texture = ani::encodePng(8, 8, std::vector<std::uint8_t>(256, 90));
    std::vector<std::string> out;
    // The writer packs into a file: a scratch one of this run.
    std::string scratch = (std::filesystem::temp_directory_path() / "farm-seed-XXXXXX").string();
    const int descriptor = ::mkstemp(scratch.data());
    if (descriptor < 0)
        seeds::fail("no scratch file for the packages");
    ::close(descriptor);
    for (int version = 0; version <= 2; ++version) {
        std::string error;
        if (!ani::writeZip(scratch, texture, ani::writeAni(seeds::sampleMovie(version, false)), &error)) {
            engine::FileUtils::getInstance()->removeFile(scratch);
            seeds::fail(error);
        }
        out.push_back('\0' + seeds::contentFile(scratch));
        out.push_back('\1' + seeds::text(ani::writeAni(seeds::sampleMovie(version, false))));
    }
    engine::FileUtils::getInstance()->removeFile(scratch);
    for (std::string& file : servedFiles(served, {".zip"}))
        out.push_back('\0' + file);
    return out;
}
