// Seeds of fuzz_md5_list: resource lists over the built sample content (name and MD5 of each file,
// comments, and the index lines that pick entries).
//   md5_list_seeds OUTDIR SERVED
#include <md5.h>

#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, true);
    std::string list = "# resources of the sample farm\n";
    for (const char* file : {"amf/1.amf", "players/new.amf", "players/rich.amf"}) {
        const std::string bytes = seeds::contentFile(args.input + "/" + file);
        char digest[MD5_DIGEST_STRING_LENGTH];
        MD5Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), digest);
        list += std::string(file) + " " + digest + "\n";
    }
    const std::vector<std::string> seeds = {
        list,
        list + "downasyoucan 0 2\nneedFile 1\n",
        list + "needFile 0 1 2 7\n../escape.png 0123\n",
    };
    return seeds::write(args.out, seeds);
}
