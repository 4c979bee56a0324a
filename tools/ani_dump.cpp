// farm-ani-dump: prints a movie-clip file (.ani, or its zip package) as text: header, events, clips with
// their frames and event placements, embedded files and the embedded texture.
//   farm-ani-dump FILE [--quads]
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ReadFile.h"
#include "engine/core/ZipReader.h"
#include "runtime/KPXMovieFile.h"
#include "runtime/KPXStreamData.h"

namespace {

// File texts are shown escaped: they are outside data.
std::string printable(const char* bytes, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        // The cast comes first because std::isprint takes an unsigned char value; a plain char
        // above 0x7f may be negative and falls outside its range.
        auto c = static_cast<unsigned char>(bytes[i]);
        // A backslash is escaped as well, to \x5c, so a backslash in the output is the start of an
        // escape and a literal \x41 in the file can be told from an escaped byte.
        if (std::isprint(c) && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

std::string printable(const std::string& text) {
    return printable(text.data(), static_cast<int>(text.size()));
}

// Leaves the raw movie in bytes for both kinds of input, and otherwise returns false with error
// set. The kind is told by the first four bytes, not by the file name, and a file shorter than
// four bytes goes through as a plain movie for the parser to judge.
bool loadBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    if (!engine::readFile(path, bytes, &error))
        return false;
    // The zip package holds the movie as "animation.ani".
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "PK\x03\x04", 4) == 0) {
        engine::ZipReader zip;
        std::vector<unsigned char> entry;
        // The reader takes over the contents of bytes here, so bytes is filled again from the
        // entry before a successful return.
        if (!zip.openMemory(std::move(bytes)) || !zip.readEntry("animation.ani", entry)) {
            error = path + ": not a movie-clip package (no readable animation.ani)";
            return false;
        }
        bytes = std::move(entry);
    }
    return true;
}

void dumpClip(const KPXMovieClip& clip, const KPXMovieFile& file, bool quads) {
    std::printf("clip \"%s\": %d frames, %zu quads\n", printable(clip.getName()).c_str(),
                clip.getFrameCount(), clip.getQuads().size());
    for (int f = 0; f < clip.getFrameCount(); ++f) {
        std::printf("  frame %d: quads %d..%d\n", f, clip.getQuadOffsets()[f],
                    clip.getQuadOffsets()[f + 1] - 1);
        for (const KPXEventInfo& info : clip.getEvents(f)) {
            if (!info.event) {
                std::printf("    event: none (number outside the table)\n");
                continue;
            }
            // The placement holds only a pointer, so its number is found by comparing addresses
            // with the event table. It is the number main prints in the event list, which lets a
            // reader match the two.
            std::size_t number = 0;
            while (number < file.events.size() && file.events[number].get() != info.event)
                ++number;
            const kpxEventExData& p = info.placement;
            std::printf("    event %zu \"%s\"", number, printable(info.event->getName()).c_str());
            if (p.width > 0) {
                std::printf(" marker %gx%g centre (%g, %g) scale %g rotation %g", p.width, p.height,
                            p.centerX, p.centerY, p.scale, p.rotation);
            }
            std::printf("\n");
        }
        if (!quads)
            continue;
        for (int q = clip.getQuadOffsets()[f]; q < clip.getQuadOffsets()[f + 1]; ++q) {
            const _kpxV3F_C4B2_T2F_Quad& quad = clip.getQuads()[q];
            std::printf("    quad %d:", q);
            for (const _kpxV3F_C4B2_T2F& v : quad.v)
                std::printf(" (%g, %g | %g, %g)", v.x, v.y, v.u, v.v);
            // Only the colours of the first corner are printed, while position and texture
            // coordinates are given for each corner.
            const _kpxV3F_C4B2_T2F& v0 = quad.v[0];
            std::printf(" mul %d,%d,%d,%d add %d,%d,%d,%d\n", v0.mcolor[0], v0.mcolor[1], v0.mcolor[2],
                        v0.mcolor[3], v0.acolor[0], v0.acolor[1], v0.acolor[2], v0.acolor[3]);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--quads]\n", argv[0]);
        return 2;
    }
    bool quads = argc > 2 && std::strcmp(argv[2], "--quads") == 0;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!loadBytes(argv[1], bytes, error)) {
        std::fprintf(stderr, "cannot read %s\n", error.c_str());
        return 1;
    }
    KPXStreamData stream(bytes.data(), bytes.size());
    KPXMovieFile file;
    if (!file.read(stream, true)) {
        std::fprintf(stderr, "%s: refused: %s\n", argv[1], file.error.c_str());
        return 1;
    }
    // For a package this is the size of the unpacked movie, since loadBytes has replaced the
    // package's bytes.
    std::printf("version %d, %d frames per second, %zu bytes\n", file.version, file.frameRate, bytes.size());
    std::printf("%zu events\n", file.events.size());
    for (std::size_t i = 0; i < file.events.size(); ++i) {
        const KPXMovieEvent& e = *file.events[i];
        // The data is passed with its length, so a zero byte inside it prints as \x00 instead of
        // ending the text.
        std::printf("  %zu \"%s\"%s data \"%s\" marker %dx%d", i, printable(e.getName()).c_str(),
                    e.isContinue() ? " continuing" : "",
                    printable(e.getData() ? e.getData() : "", e.getDataLength()).c_str(), e.getMarkerWidth(),
                    e.getMarkerHeight());
        if (e.isContinue())
            std::printf(" key \"%s\"", printable(e.getKey()).c_str());
        std::printf("\n");
    }
    std::printf("%zu clips\n", file.clips.size());
    for (const auto& [name, clip] : file.clips)
        dumpClip(*clip, file, quads);
    for (const KPXMovieFile::Block& block : file.embeddedFiles) {
        std::printf("embedded file \"%s\": %d bytes\n", printable(block.name).c_str(), block.length);
    }
    if (file.hasEmbeddedTexture) {
        std::printf("embedded texture \"%s\": %d bytes\n", printable(file.embeddedTexture.name).c_str(),
                    file.embeddedTexture.length);
    }
    return 0;
}
