// Seeds of fuzz_md5_list: resource lists over the built sample content (name and MD5 of each file,
// comments, and the index lines that pick entries).
#include <md5.h>

#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::md5List(const std::string& input) {
    std::string list = "# resources of the sample farm\n";
    for (const char* file : {"amf/1.amf", "players/new.amf", "players/rich.amf"}) {
        const std::string bytes = seeds::contentFile(input + "/" + file);
        char digest[MD5_DIGEST_STRING_LENGTH];
        MD5Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), digest);
        list += std::string(file) + " " + digest + "\n";
    }
    const std::vector<std::string> out = {
        list,
        list + "downasyoucan 0 2\nneedFile 1\n",
        list + "needFile 0 1 2 7\n../escape.png 0123\n",
    };
    return out;
}
