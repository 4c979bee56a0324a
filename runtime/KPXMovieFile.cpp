/*
 * Parses a movie-clip stream in one forward pass: header, event table, clips, then, from version 2
 * on, embedded files and an optional texture. The order matters because the version read first
 * selects the record layouts, and clips refer to events by their position in the table. Each step
 * consumes its own bytes; a failing step ends the read with false, and fail() stores the reason.
 * Clips receive bare pointers to events that this object owns, so the events must live as long as
 * the clips use them.
 */
#include "runtime/KPXMovieFile.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "runtime/KPXStreamData.h"

namespace {

constexpr double kTexCoordScale = 65535.0;

void readFullQuad(const std::uint8_t* p, _kpxV3F_C4B2_T2F_Quad& quad) {
    static_assert(sizeof(_kpxV3F_C4B2_T2F_Quad) == KPXMovieFile::kFullQuadSize);
    // The in-memory layout is the file's (little-endian floats, as on every target we build for).
    std::memcpy(&quad, p, sizeof quad);
}

// Builds the bits from the lowest byte up, so the result does not depend on the host's byte order
// or on the alignment of p.
float readF32(const std::uint8_t* p) {
    std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float readTexCoord(const std::uint8_t* p) {
    return static_cast<float>(static_cast<double>(p[0] | (p[1] << 8)) / kTexCoordScale);
}

// One 56-byte record holds 8 colour bytes shared by all four vertices, then four 12-byte corners:
// two floats and two 16-bit texture coordinates. Corner 2 therefore starts at byte 32.
void readCompactQuad(const std::uint8_t* p, _kpxV3F_C4B2_T2F_Quad& quad) {
    for (int i = 0; i < 4; ++i) {
        _kpxV3F_C4B2_T2F& vertex = quad.v[i];
        std::memcpy(vertex.mcolor, p, 4);
        std::memcpy(vertex.acolor, p + 4, 4);
        const std::uint8_t* corner = p + 8 + 12 * i;
        vertex.x = readF32(corner);
        vertex.y = readF32(corner + 4);
        vertex.z = 0;
        vertex.u = readTexCoord(corner + 8);
        vertex.v = readTexCoord(corner + 10);
    }
}

}  // namespace

kpxEventExData kpxPlacementOf(const KPXMovieEvent* event, const float corners[8]) {
    kpxEventExData placement;
    // Keeps the defaults for a null event or one without a positive marker width; this also
    // protects the division by width below.
    if (!event || event->getMarkerWidth() <= 0)
        return placement;
    std::memcpy(placement.corners, corners, sizeof placement.corners);
    placement.width = static_cast<float>(event->getMarkerWidth());
    placement.height = static_cast<float>(event->getMarkerHeight());
    placement.centerX = (corners[0] + corners[6]) * 0.5f;
    placement.centerY = (corners[1] + corners[7]) * 0.5f;
    // Scale and angle come from the edge P0 to P2, with each difference cut to a whole number. For
    // P0 (0, 0), P2 (30.9, 40.2) and width 100, the length is 50, the scale 0.5 and the rotation
    // about 306.87.
    double dx = std::trunc(static_cast<double>(corners[4] - corners[0]));
    double dy = std::trunc(static_cast<double>(corners[5] - corners[1]));
    placement.scale = static_cast<float>(std::sqrt(dx * dx + dy * dy) / placement.width);
    // atan2 spans -180 to 180 degrees, so this lies between 180 and 540 and is not yet reduced to
    // one turn.
    placement.rotation = static_cast<float>(360.0 - std::atan2(dy, dx) * 180.0 / std::numbers::pi);
    return placement;
}

bool KPXMovieFile::fail(std::string reason) {
    error = std::move(reason);
    return false;
}

bool KPXMovieFile::read(KPXStreamData& stream, bool readEmbeddedTexture) {
    if (!readHeader(stream) || !readEvents(stream))
        return false;
    std::uint16_t clipCount;
    if (!stream.readUInt16(clipCount))
        return fail("truncated clip table");
    for (int i = 0; i < clipCount; ++i) {
        if (!readClip(stream))
            return false;
    }
    if (version < kFirstMarkerVersion)
        return true;

    std::uint16_t fileCount;
    if (!stream.readUInt16(fileCount))
        return fail("truncated embedded files");
    for (int i = 0; i < fileCount; ++i) {
        Block block;
        if (!readBlock(stream, block))
            return fail("bad embedded file " + std::to_string(i));
        embeddedFiles.push_back(std::move(block));
    }
    if (!readEmbeddedTexture)
        return true;
    std::uint16_t present;
    if (!stream.readUInt16(present))
        return fail("truncated texture block");
    if (present != 0) {
        if (!readBlock(stream, embeddedTexture))
            return fail("bad embedded texture");
        hasEmbeddedTexture = true;
    }
    return true;
}

bool KPXMovieFile::readHeader(KPXStreamData& stream) {
    std::uint16_t first;
    if (!stream.readUInt16(first))
        return fail("truncated header");
    // A version-0 file has no version word: 24 here is itself the frame rate. Any other value is
    // the version, and the rate follows it.
    if (first == kImplicitFrameRate) {
        version = 0;
        frameRate = kImplicitFrameRate;
        return true;
    }
    std::uint16_t rate;
    if (!stream.readUInt16(rate))
        return fail("truncated header");
    version = first;
    frameRate = rate;
    if (frameRate == 0)
        return fail("frame rate 0");
    return true;
}

bool KPXMovieFile::readEvents(KPXStreamData& stream) {
    std::uint16_t count;
    if (!stream.readUInt16(count))
        return fail("truncated event table");
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string name;
        std::uint16_t dataLength;
        if (!stream.readString(name) || !stream.readUInt16(dataLength))
            return fail("truncated event");
        // Taken before skip() moves on; the event copies the bytes, so it does not need the stream
        // afterwards.
        const char* data = reinterpret_cast<const char*>(stream.peek());
        if (!stream.skip(dataLength))
            return fail("event data past the end");
        int markerWidth = -1, markerHeight = -1;
        if (version >= kFirstMarkerVersion) {
            std::uint16_t w, h;
            if (!stream.readUInt16(w) || !stream.readUInt16(h))
                return fail("truncated event marker");
            markerWidth = w;
            markerHeight = h;
        }
        events.push_back(std::make_unique<KPXMovieEvent>(name, data, dataLength, markerWidth, markerHeight));
    }
    return true;
}

bool KPXMovieFile::readClip(KPXStreamData& stream) {
    struct Reference {
        int frame;
        KPXEventInfo info;
    };
    std::string name;
    std::uint16_t referenceCount;
    if (!stream.readString(name) || !stream.readUInt16(referenceCount))
        return fail("truncated clip");
    std::vector<Reference> references;
    references.reserve(referenceCount);
    for (int i = 0; i < referenceCount; ++i) {
        std::uint16_t frame, number;
        if (!stream.readUInt16(frame) || !stream.readUInt16(number))
            return fail("truncated reference");
        Reference reference{frame, {}};
        // An event number outside the table does not refuse the file: the reference is kept
        // without an event from the table, and its corners are still read so that the stream stays
        // in step.
        if (number < events.size())
            reference.info.event = events[number].get();
        if (version >= kFirstMarkerVersion) {
            float corners[8];
            for (float& corner : corners) {
                if (!stream.readFloat(corner))
                    return fail("truncated marker corners");
            }
            reference.info.placement = kpxPlacementOf(reference.info.event, corners);
        }
        references.push_back(reference);
    }

    std::uint16_t frameCount;
    if (!stream.readUInt16(frameCount))
        return fail("truncated frame count");
    if (frameCount == 0)
        return fail("clip " + name + " has no frames");
    // One offset more than frames: the last one is the clip's quad total. Offsets 0, 2, 2, 5
    // describe three frames and 5 quads; equal neighbours pass the order check.
    std::vector<int> offsets(frameCount + 1);
    for (int& offset : offsets) {
        std::uint16_t value;
        if (!stream.readUInt16(value))
            return fail("truncated quad offsets");
        offset = value;
    }
    for (int k = 0; k < frameCount; ++k) {
        if (offsets[k] > offsets[k + 1])
            return fail("quad offsets of clip " + name + " out of order");
    }
    std::size_t quadCount = static_cast<std::size_t>(offsets[frameCount]);
    std::size_t recordSize = version == 0 ? kFullQuadSize : kCompactQuadSize;
    // Checked before the quads are allocated, so the count is backed by actual bytes; it also lets
    // the loop below peek and skip without testing each step.
    if (quadCount * recordSize > stream.remaining())
        return fail("quads of clip " + name + " past the end");
    std::vector<_kpxV3F_C4B2_T2F_Quad> quads(quadCount);
    for (auto& quad : quads) {
        if (version == 0) {
            readFullQuad(stream.peek(), quad);
        } else {
            readCompactQuad(stream.peek(), quad);
        }
        stream.skip(recordSize);
    }

    std::vector<std::vector<KPXEventInfo>> frameEvents(frameCount);
    for (const Reference& reference : references) {
        // Unlike an unknown event number, a frame out of range refuses the whole file, since it
        // would index past frameEvents.
        if (reference.frame >= frameCount)
            return fail("event reference beyond the frames of clip " + name);
        frameEvents[reference.frame].push_back(reference.info);
    }
    // A later clip of the same name replaces the earlier one.
    clips[name] =
        std::make_unique<KPXMovieClip>(name, std::move(offsets), std::move(quads), std::move(frameEvents));
    return true;
}

bool KPXMovieFile::readBlock(KPXStreamData& stream, Block& block) {
    std::int32_t length;
    if (!stream.readString(block.name) || !stream.readInt(length))
        return false;
    if (length < 0 || static_cast<std::size_t>(length) > stream.remaining())
        return false;
    block.bytes = stream.peek();
    block.length = length;
    return stream.skip(static_cast<std::size_t>(length));
}
