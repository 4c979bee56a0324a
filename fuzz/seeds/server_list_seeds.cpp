// Seeds of fuzz_server_list: those of fuzz_property_list, a server list as the content server
// publishes it first.
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::serverList(const std::string& served) {
    return propertyList(served);
}
