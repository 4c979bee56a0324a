// Seeds of fuzz_zip_movie_clip: movie-clip packages as the content's clip writer packs them (a
// texture and an animation of each version).
//   zip_movie_clip_seeds OUTDIR
#include <string>
#include <vector>

#include "fuzz/seeds/MovieSamples.h"
#include "fuzz/seeds/SeedFiles.h"

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, false);
    const std::vector<std::uint8_t> texture = ani::encodePng(8, 8, std::vector<std::uint8_t>(256, 90));
    std::vector<std::string> seeds;
    const std::string scratch = args.out + "/package.zip.part";
    for (int version = 0; version <= 2; ++version) {
        std::string error;
        if (!ani::writeZip(scratch, texture, ani::writeAni(seeds::sampleMovie(version, false)), &error)) {
            std::fprintf(stderr, "zip_movie_clip_seeds: %s\n", error.c_str());
            return 1;
        }
        seeds.push_back(seeds::contentFile(scratch));
    }
    engine::FileUtils::getInstance()->removeFile(scratch);
    return seeds::write(args.out, seeds);
}
