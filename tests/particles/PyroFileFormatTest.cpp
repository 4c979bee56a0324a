/*
 * Holds the emitter file format to two promises: what the writer stores reads back equal, and a
 * file that is damaged is refused. Damage is done either to a definition before it is written,
 * which reaches the range checks on values, or to the finished bytes, which reaches the checks on
 * header, lengths and end. Both kinds start from the same well-filled emitter, which is known to
 * load, so a refusal is due to the one thing changed.
 */
#include "particles/PyroFileFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "content/ani/AniWriter.h"
#include "content/particles/ParticleWriter.h"

namespace {

using PyroParticles::EmitterDef;

// The numbers differ from field to field, so that two compared fields read in the wrong order
// would show up. They also set the scene for the damage cases: a least life of 3 is wrong only
// because the greatest life here is 2.
EmitterDef fullEmitter() {
    EmitterDef e;
    e.name = "glow-P:10,-20;";
    e.rate = 12.5f;
    e.duration = 3;
    e.burst = 7;
    e.lifeMin = 0.25f;
    e.lifeMax = 2;
    e.speedMin = 1;
    e.speedMax = 9;
    e.direction = -90;
    e.spread = 45;
    e.gravityX = -3;
    e.gravityY = 50;
    e.sizeStart = 4;
    e.sizeEnd = 0.5f;
    e.colourStart = {1, 2, 3, 4};
    e.colourEnd = {5, 6, 7, 8};
    e.blend = PyroParticles::Blend::Additive;
    e.texture = PyroParticles::TextureKind::Png;
    e.png = ani::encodePng(2, 2, std::vector<std::uint8_t>(16, 200));
    return e;
}

// Returns what the reader returns. The two outputs are optional and are overwritten even when
// reading fails.
bool reads(const std::vector<std::uint8_t>& bytes, std::vector<EmitterDef>* out = nullptr,
           std::string* why = nullptr) {
    std::vector<EmitterDef> emitters;
    std::string error;
    bool ok = PyroParticles::readPyroFile(bytes.data(), bytes.size(), emitters, error);
    if (out)
        *out = emitters;
    if (why)
        *why = error;
    return ok;
}

TEST(PyroFileFormatTest, WrittenFileReadsBackFieldForField) {
    EmitterDef dot;
    dot.name = "sparks";
    std::vector<EmitterDef> read;
    // One emitter with everything set and one with little more than a name, so records of
    // different length follow each other in one file.
    ASSERT_TRUE(reads(ppf::writePyroFile({fullEmitter(), dot}), &read));
    ASSERT_EQ(read.size(), 2u);
    const EmitterDef& e = read[0];
    EmitterDef want = fullEmitter();
    EXPECT_EQ(e.name, want.name);
    EXPECT_EQ(e.rate, want.rate);
    EXPECT_EQ(e.burst, 7);
    EXPECT_EQ(e.lifeMin, 0.25f);
    EXPECT_EQ(e.direction, -90);
    EXPECT_EQ(e.gravityY, 50);
    EXPECT_EQ(e.sizeEnd, 0.5f);
    EXPECT_EQ(e.colourEnd, want.colourEnd);
    EXPECT_EQ(e.blend, PyroParticles::Blend::Additive);
    EXPECT_EQ(e.png, want.png);
    EXPECT_EQ(read[1].duration, 0);
    dot.duration = PyroParticles::PyroFileLimits::kEndless;
    ASSERT_TRUE(reads(ppf::writePyroFile({dot}), &read)) << "endless emission";
    EXPECT_EQ(read[0].duration, PyroParticles::PyroFileLimits::kEndless);
    EXPECT_EQ(read[1].texture, PyroParticles::TextureKind::Dot);
}

// Each case damages one thing of a good file; every one must be refused.
TEST(PyroFileFormatTest, MalformedFilesAreRefused) {
    // NaN compares false with everything, so a check of the form "below the minimum or above the
    // maximum" would let it through. The NaN cases hold the reader to a check that it fails.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(std::vector<EmitterDef>&)> change;
    };
    // Several values lie just past their limit, such as a burst of 16385, a rate of 10001 or a
    // spread of 361. The name with a zero byte is built with its length of 3, because a plain
    // literal would end at the zero. The casts make enum values that the file can carry but the
    // reader must not accept.
    const Case cases[] = {
        {"empty name", [](auto& e) { e[0].name.clear(); }},
        {"name of 256 bytes", [](auto& e) { e[0].name.assign(256, 'a'); }},
        {"zero byte in a name", [](auto& e) { e[0].name = std::string("a\0b", 3); }},
        {"two emitters of one name", [](auto& e) { e.push_back(e[0]); }},
        {"NaN rate", [=](auto& e) { e[0].rate = nan; }},
        {"rate above the cap", [](auto& e) { e[0].rate = 10001; }},
        {"infinite duration", [=](auto& e) { e[0].duration = inf; }},
        {"negative duration other than endless", [](auto& e) { e[0].duration = -0.5f; }},
        {"duration below endless", [](auto& e) { e[0].duration = -2; }},
        {"burst above the cap", [](auto& e) { e[0].burst = 16385; }},
        {"life of 0", [](auto& e) { e[0].lifeMin = 0; }},
        {"life min above max", [](auto& e) { e[0].lifeMin = 3; }},
        {"negative speed", [](auto& e) { e[0].speedMin = -1; }},
        {"spread above 360", [](auto& e) { e[0].spread = 361; }},
        {"NaN gravity", [=](auto& e) { e[0].gravityX = nan; }},
        {"size above the cap", [](auto& e) { e[0].sizeStart = 2000; }},
        {"unknown blending", [](auto& e) { e[0].blend = static_cast<PyroParticles::Blend>(2); }},
        {"unknown texture kind", [](auto& e) { e[0].texture = static_cast<PyroParticles::TextureKind>(2); }},
        {"empty PNG", [](auto& e) { e[0].png.clear(); }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one change never adds to another.
        std::vector<EmitterDef> emitters = {fullEmitter()};
        c.change(emitters);
        EXPECT_FALSE(reads(ppf::writePyroFile(emitters))) << c.what;
    }
}

TEST(PyroFileFormatTest, DamagedHeadersLengthsAndEndsAreRefused) {
    const std::vector<std::uint8_t> good = ppf::writePyroFile({fullEmitter()});
    ASSERT_TRUE(reads(good));
    // Applies a change to a copy, leaving the good bytes intact for the next check.
    auto with = [&](std::function<void(std::vector<std::uint8_t>&)> change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    std::string why;
    EXPECT_FALSE(reads(with([](auto& b) { b[0] = 'X'; }), nullptr, &why)) << "magic";
    EXPECT_FALSE(reads(with([](auto& b) { b[4] = 2; }))) << "version";
    // The emitter count takes bytes 6 and 7, low byte first, so both are cleared to get 0, while
    // setting byte 6 alone to 2 promises a second record that is not there.
    EXPECT_FALSE(reads(with([](auto& b) { b[6] = b[7] = 0; }))) << "no emitters";
    EXPECT_FALSE(reads(with([](auto& b) { b[6] = 65; }))) << "65 emitters";
    EXPECT_FALSE(reads(with([](auto& b) { b[6] = 2; }))) << "a count beyond the records";
    EXPECT_FALSE(reads(with([](auto& b) { b.push_back(0); }))) << "a trailing byte";
    EXPECT_FALSE(reads({})) << "nothing";
    // The PNG length claims more than the file holds.
    EXPECT_FALSE(reads(with([](auto& b) {
        // The picture is the last thing in a file of one emitter, with its four length bytes right
        // before it, low byte first. Setting the highest to 0x7f claims over two billion bytes
        // while the number stays positive even as a signed one.
        const std::size_t length = b.size() - fullEmitter().png.size() - 4;
        b[length + 3] = 0x7f;
    })));
    // Tries each proper beginning of the file, from no bytes up to all but the last, so that the
    // end falls once inside or between all the fields.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_FALSE(reads(truncated)) << "cut at " << cut;
    }
}

}  // namespace
