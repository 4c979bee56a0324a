// Seeds of fuzz_strings_file: the strings files the content server serves, one per language.
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::stringsFile(const std::string& served) {
    return servedFiles(served, {".strings"});
}
