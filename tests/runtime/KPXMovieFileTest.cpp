/*
 * Checks the movie file reader against bytes made by the matching writer. sampleMovie builds one
 * model, ani::writeAni turns it into bytes, and KPXMovieFile::read takes them back through a
 * KPXStreamData. The parameterized suite compares the result record by record for format versions
 * 0 to 3; the other tests cover placement from marker corners, clips that share a name, reading
 * without the texture block, and damaged input. The damage cases patch or cut good bytes at
 * offsets taken from the writer's Layout, so they depend on the order and size of the records.
 */
#include "runtime/KPXMovieFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "content/ani/AniWriter.h"
#include "runtime/KPXStreamData.h"

namespace {

// A clip of two frames: frame 0 holds two quads, frame 1 none; an event reference on each frame.
ani::Movie sampleMovie(int version, bool implicitRate) {
    ani::Movie movie;
    movie.version = version;
    movie.implicitFrameRate = implicitRate;
    movie.frameRate = 12;
    movie.events = {{"hit", "", 0, 0},
                    {"EVENT_CONTINUE:EVENT_PYRO", "fire.ppf@flame scale=2", 100, 40},
                    {"EVENT_CONTINUE:glow", "", 0, 0}};
    ani::Clip clip;
    clip.name = "wait1";
    // The arguments start with x, y, width and height. Vertex 0 lies on the far y edge, -5 + 10 =
    // 5, which is why the decode test expects it at (-10, 5).
    ani::Quad first = ani::Quad::rect(-10, -5, 20, 10, 0, 0, 1, 1, {255, 128, 0, 255}, {1, 2, 3, 4});
    first.v[0].z = 7;  // survives only in full (version 0) quads
    ani::Quad second = ani::Quad::rect(0, 0, 4, 4, 0.25f, 0.5f, 0.75f, 1);
    // The empty second frame makes the quad offsets 0, 2, 2. A frame's quads run from its own
    // offset to the next one, so frame 1 has 2 - 2 = 0 quads.
    clip.frames = {{first, second}, {}};
    // Each reference holds a frame number, an event number and eight corner floats. Event 9 lies
    // outside the table of three; the reference must still load, with a null event.
    clip.references = {{0, 0, {}}, {1, 1, {0, 0, 0, 0, 50, 0, 20, 30}}, {1, 9, {}}};
    movie.clips = {clip};
    // The zero-length file must come back as an entry of length 0 and not be dropped.
    movie.files = {{"fire.ppf", {1, 2, 3}}, {"empty.ppf", {}}};
    movie.texture = ani::EmbeddedFile{"atlas.png", {0x89, 'P', 'N', 'G'}};
    return movie;
}

// The stream lives for this call only. A test that looks at embedded bytes afterwards has to keep
// its own stream and buffer, as ReadsEveryRecordOfItsVersion does.
bool readBytes(const std::vector<std::uint8_t>& bytes, KPXMovieFile& file, bool withTexture = true) {
    KPXStreamData stream(bytes.data(), bytes.size());
    return file.read(stream, withTexture);
}

// frameRate is the rate expected after reading, not the one put in: sampleMovie sets 12, but a
// version 0 file with an implicit rate must read as 24. markers tells whether the version carries
// marker sizes, reference corners and embedded files.
struct DecodeCase {
    const char* label;
    int version;
    bool implicitRate;
    int frameRate;
    bool markers;
};

class KPXMovieFileDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(KPXMovieFileDecode, ReadsEveryRecordOfItsVersion) {
    const DecodeCase& c = GetParam();
    std::vector<std::uint8_t> bytes = ani::writeAni(sampleMovie(c.version, c.implicitRate));
    KPXStreamData stream(bytes.data(), bytes.size());  // embedded blocks point into it
    KPXMovieFile file;
    ASSERT_TRUE(file.read(stream, true)) << file.error;
    EXPECT_EQ(file.version, c.version);
    EXPECT_EQ(file.frameRate, c.frameRate);

    ASSERT_EQ(file.events.size(), 3u);
    const KPXMovieEvent& hit = *file.events[0];
    EXPECT_EQ(hit.getName(), "hit");
    EXPECT_FALSE(hit.isContinue());
    // Empty event text is reported as a null pointer, not as an empty string.
    EXPECT_EQ(hit.getData(), nullptr);
    const KPXMovieEvent& pyro = *file.events[1];
    // The EVENT_CONTINUE: prefix becomes a flag and is cut from the name. The key joins the name
    // and the first word of the text with @@@@ and leaves out scale=2, so events that differ in
    // their parameters alone share a key.
    EXPECT_EQ(pyro.getName(), "EVENT_PYRO");
    EXPECT_TRUE(pyro.isContinue());
    EXPECT_EQ(pyro.getKey(), "EVENT_PYRO@@@@fire.ppf@flame");
    // 8 for fire.ppf, 6 for @flame, 1 for the space and 7 for scale=2. The terminating zero that
    // the string comparison below needs is not counted.
    EXPECT_EQ(pyro.getDataLength(), 22);
    EXPECT_STREQ(pyro.getData(), "fire.ppf@flame scale=2");
    EXPECT_EQ(pyro.getMarkerWidth(), c.markers ? 100 : -1);
    EXPECT_EQ(pyro.getMarkerHeight(), c.markers ? 40 : -1);
    EXPECT_EQ(file.events[2]->getKey(), "glow@@@@");

    ASSERT_EQ(file.clips.count("wait1"), 1u);
    const KPXMovieClip& clip = *file.clips.at("wait1");
    EXPECT_EQ(clip.getFrameCount(), 2);
    EXPECT_EQ(clip.getQuadOffsets(), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(clip.getQuadCount(1), 0);
    ASSERT_EQ(clip.getQuads().size(), 2u);
    const _kpxV3F_C4B2_T2F& v0 = clip.getQuads()[0].v[0];
    EXPECT_FLOAT_EQ(v0.x, -10);
    EXPECT_FLOAT_EQ(v0.y, 5);
    EXPECT_FLOAT_EQ(v0.z, c.version == 0 ? 7 : 0);
    EXPECT_EQ(std::memcmp(v0.mcolor, "\xff\x80\x00\xff", 4), 0);
    EXPECT_EQ(std::memcmp(clip.getQuads()[0].v[3].acolor, "\x01\x02\x03\x04", 4), 0);
    EXPECT_FLOAT_EQ(clip.getQuads()[0].v[3].u, 1.0f);
    EXPECT_FLOAT_EQ(clip.getQuads()[0].v[0].v, 0.0f);
    const _kpxV3F_C4B2_T2F& s3 = clip.getQuads()[1].v[3];
    // Version 0 keeps texture coordinates as floats. Later versions store them in 16 bits: 0.75 *
    // 65535 = 49151.25 is kept as 49151, so the value read back is slightly below 0.75.
    EXPECT_FLOAT_EQ(s3.u, c.version == 0 ? 0.75f : static_cast<float>(49151 / 65535.0));
    EXPECT_FLOAT_EQ(s3.v, 1.0f);

    ASSERT_EQ(clip.getEvents(0).size(), 1u);
    EXPECT_EQ(clip.getEvents(0)[0].event, file.events[0].get());
    ASSERT_EQ(clip.getEvents(1).size(), 2u);
    EXPECT_EQ(clip.getEvents(1)[1].event, nullptr) << "a number outside the table refers to no event";
    // The edge from corners 0,1 to corners 4,5 is (50, 0); its length 50 over the marker width 100
    // gives scale 0.5, and an unturned edge reads as 360, not 0. The centre is halfway between
    // corners 0,1 and 6,7: (0 + 20) / 2 = 10 and (0 + 30) / 2 = 15.
    const kpxEventExData& placement = clip.getEvents(1)[0].placement;
    if (c.markers) {
        EXPECT_FLOAT_EQ(placement.width, 100);
        EXPECT_FLOAT_EQ(placement.centerX, 10);
        EXPECT_FLOAT_EQ(placement.centerY, 15);
        EXPECT_FLOAT_EQ(placement.scale, 0.5f);
        EXPECT_FLOAT_EQ(placement.rotation, 360);
        EXPECT_FLOAT_EQ(placement.corners[6], 20);
    } else {
        EXPECT_FLOAT_EQ(placement.width, -1);
        EXPECT_FLOAT_EQ(placement.scale, 1);
        EXPECT_FLOAT_EQ(placement.rotation, 0);
    }

    ASSERT_EQ(file.embeddedFiles.size(), c.markers ? 2u : 0u);
    EXPECT_EQ(file.hasEmbeddedTexture, c.markers);
    if (c.markers) {
        EXPECT_EQ(file.embeddedFiles[0].name, "fire.ppf");
        EXPECT_EQ(file.embeddedFiles[0].length, 3);
        EXPECT_EQ(file.embeddedFiles[0].bytes[2], 3);
        EXPECT_EQ(file.embeddedFiles[1].length, 0);
        EXPECT_EQ(file.embeddedTexture.name, "atlas.png");
        EXPECT_EQ(file.embeddedTexture.length, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(AllVersions, KPXMovieFileDecode,
                         testing::Values(DecodeCase{"v0_first_value_24", 0, true, 24, false},
                                         DecodeCase{"v0_explicit_rate", 0, false, 12, false},
                                         DecodeCase{"v1", 1, false, 12, false},
                                         DecodeCase{"v2", 2, false, 12, true},
                                         DecodeCase{"v3", 3, false, 12, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Rotation counts down from 360: an edge along +x gives 360, along +y 360 - 90 = 270, along -x
// 180. In the last row 200.9 - 0.5 = 200.4 is cut to 200, so the scale is exactly 200 / 100 = 2,
// while the centre keeps its fraction: (0.5 + 10) / 2 = 5.25.
TEST(KPXMovieFileTest, PlacementScaleAndRotationFromTheMarkerCorners) {
    KPXMovieEvent marker("EVENT_CONTINUE:m", nullptr, 0, 100, 100);
    struct {
        std::array<float, 8> corners;
        float scale, rotation, centerX, centerY;
    } table[] = {
        {{0, 0, 0, 0, 50, 0, 0, 0}, 0.5f, 360, 0, 0},
        {{0, 0, 0, 0, 0, 50, 0, 0}, 0.5f, 270, 0, 0},
        {{0, 0, 0, 0, -100, 0, 0, 0}, 1.0f, 180, 0, 0},
        // Corner differences are truncated to whole numbers before the length is taken.
        {{
             0.5f,
             0,
             0,
             0,
             200.9f,
             0,
             10,
             4,
         },
         2.0f,
         360,
         5.25f,
         2},
    };
    for (const auto& row : table) {
        kpxEventExData p = kpxPlacementOf(&marker, row.corners.data());
        EXPECT_FLOAT_EQ(p.scale, row.scale);
        EXPECT_FLOAT_EQ(p.rotation, row.rotation);
        EXPECT_FLOAT_EQ(p.centerX, row.centerX);
        EXPECT_FLOAT_EQ(p.centerY, row.centerY);
    }
    // A marker of size 0 leaves nothing to divide the edge length by, so the defaults must come
    // back even though the corners are filled in.
    KPXMovieEvent noMarker("x", nullptr, 0, 0, 0);
    std::array<float, 8> corners{1, 2, 3, 4, 5, 6, 7, 8};
    kpxEventExData none = kpxPlacementOf(&noMarker, corners.data());
    EXPECT_FLOAT_EQ(none.width, -1);
    EXPECT_FLOAT_EQ(none.height, -1);
    EXPECT_FLOAT_EQ(none.scale, 1);
}

// Clips are looked up by name, so of two with the same name one survives. The frame counts, 2 and
// 3, tell which.
TEST(KPXMovieFileTest, LaterClipOfTheSameNameReplacesTheEarlier) {
    ani::Movie movie = sampleMovie(1, false);
    ani::Clip again;
    again.name = "wait1";
    again.frames = {{}, {}, {}};
    movie.clips.push_back(again);
    KPXMovieFile file;
    ASSERT_TRUE(readBytes(ani::writeAni(movie), file));
    EXPECT_EQ(file.clips.at("wait1")->getFrameCount(), 3);
}

TEST(KPXMovieFileTest, WithASuppliedTextureTheTextureBlockIsNotRead) {
    ani::Movie movie = sampleMovie(2, false);
    ani::Layout layout;
    // The writer fills layout with the offsets of the blocks it wrote.
    std::vector<std::uint8_t> bytes = ani::writeAni(movie, layout);
    bytes.resize(layout.texture);  // the file ends right after its embedded files
    KPXMovieFile withTexture;
    EXPECT_TRUE(readBytes(bytes, withTexture, false));
    EXPECT_FALSE(withTexture.hasEmbeddedTexture);
    KPXMovieFile without;
    // The same bytes fail once the texture is asked for, because its block is not there.
    EXPECT_FALSE(readBytes(bytes, without, true));
}

// Every damaged file is refused without reading past its end (the suite runs under AddressSanitizer).
TEST(KPXMovieFileTest, RefusesMalformedFiles) {
    ani::Layout layout;
    const std::vector<std::uint8_t> good = ani::writeAni(sampleMovie(2, false), layout);
    // Clip record: name (2 + 5), reference count, three references of 36 bytes, frame count, offsets.
    const std::size_t clip = layout.clips[0];
    const std::size_t references = clip + 7 + 2;
    // 36 bytes are two 16-bit numbers and eight 4-byte floats.
    const std::size_t frameCount = references + 3 * 36;
    const std::size_t offsets = frameCount + 2;
    // Both helpers write the low byte first and overwrite in place. The file keeps its size, so
    // the offsets worked out above stay valid.
    auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
        b[at] = v & 0xff;
        b[at + 1] = (v >> 8) & 0xff;
    };
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = (v >> (8 * i)) & 0xff;
    };
    const std::size_t firstFile = layout.embeddedFiles + 2 + 2 + 8;  // count, name "fire.ppf"
    // Each entry breaks one field. Offsets 0, 2, 2 become 0, 3, 2; the second reference names
    // frame 2 of a clip with frames 0 and 1; 0xfffffffe is -2 as a signed length; the texture
    // claims 5 bytes where 4 follow.
    struct Damage {
        const char* label;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    } table[] = {
        {"frame rate 0", [&](auto& b) { put16(b, 2, 0); }},
        {"frame count 0", [&](auto& b) { put16(b, frameCount, 0); }},
        {"offsets out of order", [&](auto& b) { put16(b, offsets + 2, 3); }},
        {"total quads past the end", [&](auto& b) { put16(b, offsets + 4, 60000); }},
        {"reference beyond the frames", [&](auto& b) { put16(b, references + 36, 2); }},
        {"event name longer than the file", [&](auto& b) { put16(b, layout.eventTable + 2, 65535); }},
        {"clip count beyond the clips", [&](auto& b) { put16(b, clip - 2, 3); }},
        {"negative embedded length", [&](auto& b) { put32(b, firstFile, 0xfffffffe); }},
        {"oversized embedded length", [&](auto& b) { put32(b, firstFile, 1u << 30); }},
        {"oversized texture length", [&](auto& b) { put32(b, layout.texture + 2 + 2 + 9, 5); }},
    };
    for (const Damage& damage : table) {
        std::vector<std::uint8_t> bytes = good;
        damage.apply(bytes);
        KPXMovieFile file;
        EXPECT_FALSE(readBytes(bytes, file)) << damage.label;
        EXPECT_FALSE(file.error.empty()) << damage.label;
    }
    // Every truncation of a file is refused.
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(size));
        KPXMovieFile file;
        EXPECT_FALSE(readBytes(bytes, file)) << "truncated to " << size;
    }
    // The undamaged bytes must still load; otherwise the refusals above could come from the sample
    // itself.
    KPXMovieFile whole;
    EXPECT_TRUE(readBytes(good, whole)) << whole.error;
}

}  // namespace
