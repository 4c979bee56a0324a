// farm-pack-effects: writes the sample particle files and effect clips under the served folder.
//   farm-pack-effects SERVED_DIR
#include <cstdio>
#include <string>

#include "content/particles/SampleEffects.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SERVED_DIR\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!effects::writeSampleEffects(argv[1], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
