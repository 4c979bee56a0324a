// Packs the JSON table sources into the served configuration package.
// Usage: farm-pack-tables <tables folder> <output file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/tools/TablePacker.h"
#include "engine/base/AutoreleasePool.h"
#include "model/ConfigPackage.h"

// Reads the tables, encodes their tree into one package in memory, writes that beside the target
// under a temporary name and renames it into place. The order matters: an existing package is
// touched only by the final rename, so a failed read or a reported write error leaves it as it
// was.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <tables folder> <output file>\n", argv[0]);
        return 2;
    }
    TablePacker packer;
    std::string error;
    if (!packer.readFolder(argv[1], error)) {
        std::fprintf(stderr, "farm-pack-tables: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> package = ConfigPackage::pack(packer.root());
    // The tree is packed: free it before anything else can fail.
    engine::AutoreleasePool::current().drain();
    std::filesystem::path out(argv[2]);
    std::error_code ec;
    // The result is not looked at here: if the folder cannot be made, opening the file below fails
    // and is reported. The rename sets ec afresh.
    std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::path partial = out;
    partial += ".part";
    {
        // The block closes the stream before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(package.data()),
                   static_cast<std::streamsize>(package.size()));
        if (!file) {
            std::fprintf(stderr, "farm-pack-tables: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    std::filesystem::rename(partial, out, ec);
    if (ec) {
        std::fprintf(stderr, "farm-pack-tables: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::size_t rows = 0;
    for (const auto& table : packer.tables())
        rows += table.second.size();
    std::printf("%s: %zu tables, %zu rows, %zu bytes\n", out.c_str(), packer.tables().size(), rows,
                package.size());
    return 0;
}
