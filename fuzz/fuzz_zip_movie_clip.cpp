// Movie clips also come as zip packages ("texture.png" and "animation.ani"): any bytes must be
// refused or read as the stage reads a package, and a package that loads must play without a fault.
// A mutated archive seldom keeps its checksums, so the first byte chooses what the rest is: odd, the
// animation, packed here with a texture into an archive whose checksums hold; even, the archive.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/ZipReader.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"

namespace {

void put16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A zip archive of stored (uncompressed) entries with their checksums.
std::vector<unsigned char> storedZip(const std::vector<std::pair<std::string, std::string_view>>& entries) {
    std::vector<unsigned char> out, directory;
    for (const auto& [name, body] : entries) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        const auto size = static_cast<std::uint32_t>(body.size());
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0);
        put32(out, crc), put32(out, size), put32(out, size);
        put16(out, static_cast<std::uint32_t>(name.size())), put16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), body.begin(), body.end());
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0);
        put32(directory, crc), put32(directory, size), put32(directory, size);
        put16(directory, static_cast<std::uint32_t>(name.size()));
        put16(directory, 0), put16(directory, 0), put16(directory, 0), put16(directory, 0);
        put32(directory, 0), put32(directory, offset);
        directory.insert(directory.end(), name.begin(), name.end());
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size())),
        put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size())), put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

std::vector<unsigned char> archiveFromInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    if ((data[0] & 1) == 0)
        return std::vector<unsigned char>(data + 1, data + size);
    static const std::string texture = [] {
        engine::Image image(8, 8);
        image.fillRect(0, 0, 8, 8, 90, 160, 40, 255);
        const std::vector<std::uint8_t> png = image.encode(engine::Image::Format::Png);
        return std::string(png.begin(), png.end());
    }();
    const std::string_view animation(reinterpret_cast<const char*>(data) + 1, size - 1);
    return storedZip({{"texture.png", texture}, {"animation.ani", animation}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    static engine::VirtualClock clock;
    engine::Clock::install(&clock);
    clock.set(0);
    {
        engine::ZipReader zip;
        if (zip.openMemory(archiveFromInput(data, size))) {
            for (const std::string& name : zip.entryNames())
                (void)zip.hasEntry(name);
            engine::RefPtr<KPXMovieClipStage> stage = KPXMovieClipStage::createWithZip(zip, "fuzz.zip");
            if (stage) {
                for (const auto& [name, clip] : stage->getMovieClips())
                    stage->createMovieClipInstanceByName(name)->setRepeat(-1);
                for (double t : {0.05, 0.5, 3.0}) {
                    clock.set(t);
                    stage->updateInstances(t);
                    stage->gatherQuads();
                }
            }
        }
    }
    // Each input brings its own texture under the same key.
    engine::TextureCache::getInstance().removeTextureForKey("fuzz.zip");
    engine::AutoreleasePool::current().drain();
    return 0;
}
