// Seeds of fuzz_movie_clip: movie-clip files of every version written with the content's clip writer.
//   movie_clip_seeds OUTDIR
#include <string>
#include <vector>

#include "fuzz/seeds/MovieSamples.h"
#include "fuzz/seeds/SeedFiles.h"

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, false);
    std::vector<std::string> seeds;
    for (int version = 0; version <= 3; ++version)
        seeds.push_back(seeds::text(ani::writeAni(seeds::sampleMovie(version, true))));
    ani::Movie implicitRate = seeds::sampleMovie(0, false);
    implicitRate.implicitFrameRate = true;
    seeds.push_back(seeds::text(ani::writeAni(implicitRate)));
    seeds.push_back(seeds::text(ani::writeAni(seeds::sampleMovie(2, false))));
    return seeds::write(args.out, seeds);
}
