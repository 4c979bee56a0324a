// Seeds of fuzz_map_grid: the farm maps of the sample art, as the grid reads them in place of its map
// file (the written small maps beside them are in fuzz/corpus/fuzz_map_grid).
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::mapGrid(const std::string& served) {
    std::vector<std::string> maps = servedFiles(served, {".tmx"});
    if (maps.empty())
        fail("no map in " + served);
    return maps;
}
