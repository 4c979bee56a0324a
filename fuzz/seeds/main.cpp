// fuzz_seeds NAME OUTDIR [INPUT]: writes the seeds of fuzz_NAME (see SeedFiles.h).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "fuzz/seeds/SeedFiles.h"
#include "net/codec/Xxtea.h"

namespace {

// Turns a name on the command line into numbered seed files. main finds the row with that name,
// calls its function with INPUT or an empty string, and writes each returned string to OUTDIR as
// seed-0, seed-1 and so on. recordSeeds and servedFiles are helpers the seed functions share, one
// for saved records and one for files found under a folder.
struct Writer {
    const char* name;
    std::vector<std::string> (*write)(const std::string& input);
    bool needsInput;
};

// A seed function can be run only through a row here. The flag must agree with the function: with
// false it gets an empty string, so one that reads a folder needs true.
const Writer kWriters[] = {
    {"account_record", seeds::accountRecord, false},
    {"amf_http_reply", seeds::amfHttpReply, false},
    {"amf_packet", seeds::amfPacket, false},
    {"bitmap_font", seeds::bitmapFont, true},
    {"config_package", seeds::configPackage, true},
    {"download_center", seeds::downloadCenter, false},
    {"http_response", seeds::httpResponse, true},
    {"image", seeds::image, true},
    {"item_list", seeds::itemList, true},
    {"java_callbacks", seeds::javaCallbacks, false},
    {"loopback_store", seeds::loopbackStore, false},
    {"map_grid", seeds::mapGrid, true},
    {"md5_list", seeds::md5List, true},
    {"movie_clip", seeds::movieClip, true},
    {"native_dialog", seeds::nativeDialog, false},
    {"particle_file", seeds::particleFile, true},
    {"player_record", seeds::playerRecord, true},
    {"property_list", seeds::propertyList, true},
    {"purchase_record", seeds::purchaseRecord, false},
    {"server_list", seeds::serverList, true},
    {"socket_reply", seeds::socketReply, true},
    {"strings_file", seeds::stringsFile, true},
    {"tmx_map", seeds::tmxMap, true},
    {"url", seeds::url, false},
    {"user_default", seeds::userDefault, false},
    {"websocket_message", seeds::websocketMessage, true},
    {"zip_movie_clip", seeds::zipMovieClip, true},
};

}  // namespace

// Gives two seeds for each record, so n records make 2n seeds in pairs. The first byte tells the
// plain text (0) from the text after beta1 (1).
std::vector<std::string> seeds::recordSeeds(const std::vector<std::string>& records) {
    std::vector<std::string> out;
    for (const std::string& record : records) {
        // Adding a char puts exactly one byte in front, even when it is NUL; the literal "\0"
        // would add nothing.
        out.push_back('\0' + record);
        // beta1 works in place, so it gets a copy and the caller's record stays as it was.
        std::string text = record;
        beta1(text.data(), static_cast<int>(text.size()), false);
        out.push_back('\1' + text);
    }
    return out;
}

// A folder that cannot be opened gives an empty list, not a failure, so a caller that must have
// files checks for that itself, as mapGrid does. An error further into the walk ends it and keeps
// the paths found so far. Extensions are compared with their dot and by case.
std::vector<std::string> seeds::servedFiles(const std::string& folder,
                                            std::initializer_list<std::string_view> extensions) {
    constexpr std::size_t kMaxFiles = 16;
    constexpr std::uintmax_t kMaxBytes = 64 * 1024;
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string extension = it->path().extension().string();
        for (std::string_view wanted : extensions) {
            if (extension == wanted && it->is_regular_file() && it->file_size() <= kMaxBytes)
                paths.push_back(it->path());
        }
    }
    // Directory order is not specified, so sorting before the cut makes the same 16 files, and the
    // same seed numbers, come out each time. The limit covers all the extensions together.
    std::sort(paths.begin(), paths.end());
    if (paths.size() > kMaxFiles)
        paths.resize(kMaxFiles);
    std::vector<std::string> files;
    for (const std::filesystem::path& path : paths)
        files.push_back(contentFile(path.string()));
    return files;
}

int main(int argc, char** argv) {
    const Writer* writer = nullptr;
    for (const Writer& candidate : kWriters) {
        if (argc > 1 && std::strcmp(argv[1], candidate.name) == 0)
            writer = &candidate;
    }
    // The program's own name counts too: NAME and OUTDIR make argc 3, and INPUT makes it 4. An
    // unknown name leaves writer null, which is tested first.
    if (!writer || argc != (writer->needsInput ? 4 : 3)) {
        std::fprintf(stderr, "usage: %s NAME OUTDIR [INPUT]; the names:\n", argv[0]);
        for (const Writer& candidate : kWriters)
            std::fprintf(stderr, "  %s%s\n", candidate.name, candidate.needsInput ? " (with INPUT)" : "");
        return 2;
    }
    const std::vector<std::string> seeds = writer->write(writer->needsInput ? argv[3] : "");
    // The seeds are strings that own their bytes, so the pool can be emptied before they are
    // written.
    engine::AutoreleasePool::current().drain();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(argv[2]) + "/seed-" + std::to_string(i);
        if (!engine::FileUtils::getInstance()->writeFile(path, seeds[i]))
            seeds::fail(path + " cannot be written");
    }
    return 0;
}
