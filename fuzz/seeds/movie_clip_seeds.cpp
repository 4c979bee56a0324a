// Seeds of fuzz_movie_clip: movie-clip files of every version written with the content's clip writer,
// and the sample art's clips.
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/MovieSamples.h"
#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::movieClip(const std::string& served) {
    std::vector<std::string> out;
    for (int version = 0; version <= 3; ++version)
        out.push_back(seeds::text(ani::writeAni(seeds::sampleMovie(version, true))));
    ani::Movie implicitRate = seeds::sampleMovie(0, false);
    implicitRate.implicitFrameRate = true;
    out.push_back(seeds::text(ani::writeAni(implicitRate)));
    out.push_back(seeds::text(ani::writeAni(seeds::sampleMovie(2, false))));
    for (std::string& file : servedFiles(served, {".ani"}))
        out.push_back(std::move(file));
    return out;
}
