#pragma once

// The seed writers of the fuzz targets, one per target (seeds/<name>_seeds.cpp), run by the build
// through one program (seeds/main.cpp):
//   fuzz_seeds NAME OUTDIR [INPUT]
// writes the seeds of fuzz_NAME as OUTDIR/seed-0, seed-1, ...; INPUT is the sample content a writer
// starts from (a folder), for the writers that take one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ReadFile.h"

namespace seeds {

// The record as it lies on disk (first byte 0) and its deciphered text (first byte 1), the two ways
// the record targets take their input.
std::vector<std::string> recordSeeds(const std::vector<std::string>& records);

// Each returns the seeds of its target, in order.
std::vector<std::string> accountRecord(const std::string& input);
std::vector<std::string> amfHttpReply(const std::string& input);
std::vector<std::string> amfPacket(const std::string& input);
std::vector<std::string> bitmapFont(const std::string& served);
std::vector<std::string> configPackage(const std::string& tables);
std::vector<std::string> downloadCenter(const std::string& input);
std::vector<std::string> httpResponse(const std::string& served);
std::vector<std::string> image(const std::string& served);
std::vector<std::string> itemList(const std::string& tables);
std::vector<std::string> javaCallbacks(const std::string& input);
std::vector<std::string> loopbackStore(const std::string& input);
std::vector<std::string> mapGrid(const std::string& served);
std::vector<std::string> md5List(const std::string& served);
std::vector<std::string> movieClip(const std::string& served);
std::vector<std::string> nativeDialog(const std::string& input);
std::vector<std::string> particleFile(const std::string& served);
std::vector<std::string> playerRecord(const std::string& players);
std::vector<std::string> propertyList(const std::string& served);
std::vector<std::string> purchaseRecord(const std::string& input);
std::vector<std::string> serverList(const std::string& served);
std::vector<std::string> socketReply(const std::string& players);
std::vector<std::string> stringsFile(const std::string& served);
std::vector<std::string> tmxMap(const std::string& served);
std::vector<std::string> url(const std::string& input);
std::vector<std::string> userDefault(const std::string& input);
std::vector<std::string> websocketMessage(const std::string& players);
std::vector<std::string> zipMovieClip(const std::string& served);

// Ends the run: the build stops with the reason.
[[noreturn]] inline void fail(const std::string& reason) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", reason.c_str());
    std::exit(1);
}

inline std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The sample content's files with one of the extensions (".tmx", ...) anywhere under the folder, in
// name order; only files small enough to make quick seeds, and a few of them.
std::vector<std::string> servedFiles(const std::string& folder,
                                     std::initializer_list<std::string_view> extensions);

// A file of the sample content, whole.
inline std::string contentFile(const std::string& path) {
    std::string bytes, error;
    if (!engine::readFile(path, bytes, &error))
        fail(error);
    return bytes;
}

}  // namespace seeds
