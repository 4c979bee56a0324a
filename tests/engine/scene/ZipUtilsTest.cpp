/*
 * Runs engine::ZipUtils::inflateMemory against streams that zlib makes in memory, so no sample
 * files are needed. One test inflates the same text from both header styles and compares it byte
 * for byte; the other feeds in broken or too large streams and expects a refusal, an error text
 * and an emptied output.
 */
#include "engine/scene/ZipUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// Compresses with the given window bits: 15 for a zlib header, 31 for a gzip header.
std::vector<std::uint8_t> deflateWith(const std::string& text, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH has room to reach
    // Z_STREAM_END and no output loop is needed.
    std::vector<std::uint8_t> out(deflateBound(&stream, text.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// 100,007 bytes: under the 1 << 20 limit, over the 4096 one. The distinct tail shows that the end
// of the stream arrives too.
const std::string kText = std::string(100000, 'a') + "the end";

TEST(ZipUtilsTest, ZlibAndGzipStreamsByTheirHeader) {
    for (int windowBits : {15, 31}) {
        std::vector<std::uint8_t> compressed = deflateWith(kText, windowBits);
        std::vector<std::uint8_t> out;
        std::string error;
        ASSERT_TRUE(
            engine::ZipUtils::inflateMemory(compressed.data(), compressed.size(), out, 1 << 20, &error))
            << error;
        EXPECT_EQ(std::string(out.begin(), out.end()), kText);
    }
}

TEST(ZipUtilsTest, RefusesDamagedTruncatedEmptyAndOversizedStreams) {
    std::vector<std::uint8_t> compressed = deflateWith(kText, 15);
    std::vector<std::uint8_t> damaged = compressed;
    // Breaks the header itself: the first zlib byte 0x78 becomes 0x87, whose low four bits no
    // longer name the deflate method (8).
    damaged[0] ^= 0xFF;
    std::vector<std::uint8_t> truncated(compressed.begin(), compressed.begin() + compressed.size() / 2);
    struct Case {
        const char* label;
        std::vector<std::uint8_t> data;
        std::size_t limit;
    };
    const Case cases[] = {{"damaged header", damaged, 1 << 20},
                          {"truncated", truncated, 1 << 20},
                          {"empty", {}, 1 << 20},
                          {"beyond the limit", compressed, 4096}};
    for (const Case& c : cases) {
        // Starts filled, so the emptiness check below proves that a failure clears old contents.
        std::vector<std::uint8_t> out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(engine::ZipUtils::inflateMemory(c.data.data(), c.data.size(), out, c.limit, &error))
            << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
        EXPECT_TRUE(out.empty()) << c.label;
    }
}

}  // namespace
