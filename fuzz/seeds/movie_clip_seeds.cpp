// Seeds of fuzz_movie_clip: movie-clip files of every version written with the content's clip writer.
#include <string>
#include <vector>

#include "fuzz/seeds/MovieSamples.h"
#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::movieClip(const std::string&) {
    std::vector<std::string> out;
    for (int version = 0; version <= 3; ++version)
        out.push_back(seeds::text(ani::writeAni(seeds::sampleMovie(version, true))));
    ani::Movie implicitRate = seeds::sampleMovie(0, false);
    implicitRate.implicitFrameRate = true;
    out.push_back(seeds::text(ani::writeAni(implicitRate)));
    out.push_back(seeds::text(ani::writeAni(seeds::sampleMovie(2, false))));
    return out;
}
