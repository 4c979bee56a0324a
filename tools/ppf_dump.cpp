// farm-ppf-dump: prints a particle file's emitters, or why the file is refused.
//   farm-ppf-dump FILE.ppf
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "particles/PyroFileFormat.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.ppf\n", argv[0]);
        return 2;
    }
    // Binary mode keeps the bytes as they are; in text mode some platforms would alter line ends.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. An empty file gives an empty vector, which goes on to the reader like any
    // other.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<PyroParticles::EmitterDef> emitters;
    std::string error;
    // The file is accepted or refused as a whole: a refusal prints the reason and no emitters,
    // even if some were already decoded.
    if (!PyroParticles::readPyroFile(bytes.data(), bytes.size(), emitters, error)) {
        std::fprintf(stderr, "%s: refused: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("%s: %zu emitter(s)\n", argv[1], emitters.size());
    for (const PyroParticles::EmitterDef& e : emitters) {
        std::printf("emitter \"%s\"\n", e.name.c_str());
        std::printf("  emission  burst %d, then %g/s for %g s\n", e.burst, e.rate, e.duration);
        std::printf("  life      %g to %g s\n", e.lifeMin, e.lifeMax);
        std::printf("  speed     %g to %g, direction %g, spread %g\n", e.speedMin, e.speedMax, e.direction,
                    e.spread);
        std::printf("  gravity   %g, %g\n", e.gravityX, e.gravityY);
        std::printf("  size      %g to %g\n", e.sizeStart, e.sizeEnd);
        std::printf("  colour    %d %d %d %d to %d %d %d %d\n", e.colourStart[0], e.colourStart[1],
                    e.colourStart[2], e.colourStart[3], e.colourEnd[0], e.colourEnd[1], e.colourEnd[2],
                    e.colourEnd[3]);
        // Only Additive is told apart; another blend value prints as normal.
        std::printf("  blending  %s\n", e.blend == PyroParticles::Blend::Additive ? "additive" : "normal");
        // The png bytes are looked at only for the Png kind; another kind prints as the built-in
        // dot.
        if (e.texture == PyroParticles::TextureKind::Png)
            std::printf("  texture   embedded PNG, %zu bytes\n", e.png.size());
        else
            std::printf("  texture   built-in dot\n");
    }
    return 0;
}
