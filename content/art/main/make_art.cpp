// Draws the sample art into the served folder from the recipes.
// Usage: farm-make-art <recipes folder> <tables folder> <served folder> [stamp file]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "content/art/ArtBuilder.h"

#include <stb_image_write.h>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <recipes folder> <tables folder> <served folder> [stamp file]\n",
                     argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    // Plain art of flat colours packs as small without PNG row filters, and trying all five per row is
    // most of the encoder's time.
    stbi_write_force_png_filter = 0;
    art::ArtBuilder builder(argv[2]);
    std::string error;
    int written = 0;
    if (!builder.addFolder(argv[1], error) || !builder.write(argv[3], error, &written)) {
        std::fprintf(stderr, "farm-make-art: %s\n", error.c_str());
        return 1;
    }
    if (argc == 5) {
        std::ofstream stamp(argv[4], std::ios::trunc);
        for (const auto& [name, bytes] : builder.files())
            stamp << name << '\n';
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::printf("farm-make-art: %zu files (%d written) in %lld ms\n", builder.files().size(), written,
                static_cast<long long>(ms));
    return 0;
}
