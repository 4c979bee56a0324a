// Writes the seeds of fuzz_particle_file: the sample effects' particle files and a few variants.
//   particle_file_seeds OUTDIR
#include <cstdio>
#include <string>

#include "content/ani/AniWriter.h"
#include "content/particles/ParticleWriter.h"
#include "content/particles/SampleEffects.h"

// Collects three emitter lists, turns each into particle file bytes and writes them as seed-0 to
// seed-2. It is a program of its own that stops at the first file it cannot write, returning 1, or
// 2 for wrong arguments.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    // A separate copy of the trail, so that giving its first emitter a PNG texture leaves the
    // plain trail seed unchanged. The picture is 2 x 2 pixels of four bytes, hence 16 bytes, all
    // 255.
    std::vector<PyroParticles::EmitterDef> png = effects::trailEmitters();
    png[0].texture = PyroParticles::TextureKind::Png;
    png[0].png = ani::encodePng(2, 2, std::vector<std::uint8_t>(16, 255));
    const std::vector<std::vector<PyroParticles::EmitterDef>> seeds = {effects::sparkleEmitters(),
                                                                       effects::trailEmitters(), png};
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(i);
        if (!ani::writeFile(path, ppf::writePyroFile(seeds[i]))) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
