#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/KPXMovieClip.h"
#include "runtime/KPXMovieEvent.h"

class KPXStreamData;

// The records of one movie-clip file, read completely from a stream. Files are downloaded content:
// every count, length and index is checked against what the stream holds, and a file that cannot be
// read whole is refused with a reason instead of being read past its end.
struct KPXMovieFile {
    // The first header value that stands for a version-0 file at this frame rate.
    static constexpr int kImplicitFrameRate = 24;
    static constexpr int kFullQuadSize = 112;
    static constexpr int kCompactQuadSize = 56;
    static constexpr int kFirstMarkerVersion = 2;

    // An embedded block; its bytes point into the stream it was read from.
    struct Block {
        std::string name;
        const std::uint8_t* bytes = nullptr;
        int length = 0;
    };

    // Reads the file from the stream's current position. The embedded texture block is read only when
    // asked (a stage given its own texture stops after the embedded files).
    bool read(KPXStreamData& stream, bool readEmbeddedTexture);

    int version = -1;
    int frameRate = -1;
    std::vector<std::unique_ptr<KPXMovieEvent>> events;
    std::map<std::string, std::unique_ptr<KPXMovieClip>> clips;
    std::vector<Block> embeddedFiles;
    bool hasEmbeddedTexture = false;
    Block embeddedTexture;
    std::string error;  // why read() refused the file

private:
    bool readHeader(KPXStreamData& stream);
    bool readEvents(KPXStreamData& stream);
    bool readClip(KPXStreamData& stream);
    bool readBlock(KPXStreamData& stream, Block& block);
    bool fail(std::string reason);
};

// Placement of a marker from its event's size and the reference's four corners.
kpxEventExData kpxPlacementOf(const KPXMovieEvent* event, const float corners[8]);
