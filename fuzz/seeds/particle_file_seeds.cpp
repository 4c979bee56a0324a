// Seeds of fuzz_particle_file: the sample effects' particle files and a few variants, and the particle
// files of the served content.
#include <string>
#include <utility>
#include <vector>

#include "content/ani/AniWriter.h"
#include "content/particles/ParticleWriter.h"
#include "content/particles/SampleEffects.h"
#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::particleFile(const std::string& served) {
    std::vector<PyroParticles::EmitterDef> png = effects::trailEmitters();
    png[0].texture = PyroParticles::TextureKind::Png;
    png[0].png = ani::encodePng(2, 2, std::vector<std::uint8_t>(16, 255));
    std::vector<std::string> out;
    for (const auto& emitters : {effects::sparkleEmitters(), effects::trailEmitters(), png})
        out.push_back(text(ppf::writePyroFile(emitters)));
    for (std::string& file : servedFiles(served, {".ppf"}))
        out.push_back(std::move(file));
    return out;
}
