/*
 * Builds small tile maps as text and checks what the parser reads from them or refuses. The
 * helpers form a chain: gids become little-endian bytes, are optionally compressed, turned into
 * base64 and wrapped in a map by mapWith. The same six gids must come back from each encoding, and
 * the broken inputs are mostly small changes to that valid form. Two further tests cover the
 * output limit of the inflater and the lookup from a gid to its rectangle in the sheet.
 */
#include "engine/scene/TMXMapInfo.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/scene/ZipUtils.h"

namespace engine {
namespace {

// Packs three bytes into 24 bits and cuts them into four 6-bit indices, with '=' for absent bytes.
// The bytes 1, 0, 0, 0 give "AQAA" and then "AA==".
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size())
            v |= bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& bytes, bool gzip) {
    z_stream s{};
    // Window bits of 15 write a zlib wrapper; adding 16, which makes 31, writes a gzip one.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // The bound is the worst case for this input, so a single Z_FINISH call has room to complete.
    std::vector<std::uint8_t> out(deflateBound(&s, bytes.size()));
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    // This helper hides zlib's function of the same name, which is still found through its
    // argument, since the stream type lives in the global namespace.
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Shifting writes the low byte first whatever the host order: 0x80000002 becomes 02 00 00 80.
std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& gids) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t g : gids) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<std::uint8_t>(g >> (8 * k)));
    }
    return bytes;
}

// The size goes into both the map and the layer, so the two agree. The default 3 x 2 needs six
// gids, and the 128 x 64 sheet holds four tiles, gids 1 to 4.
std::string mapWith(const std::string& data, int w = 3, int h = 2) {
    return "<map version=\"1.0\" orientation=\"isometric\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) +
           "\" tilewidth=\"64\" tileheight=\"32\">"
           "<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"64\" tileheight=\"32\">"
           "<image source=\"ground.png\" width=\"128\" height=\"64\"/></tileset>"
           "<layer name=\"ditu\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" + data + "</layer></map>";
}

// Covers an empty cell (0) and tile 2 with the top bit set, the TMX flag for a horizontal flip.
// That value, 2147483650 in decimal, does not fit a signed 32-bit int and must come back with the
// bit intact.
const std::vector<std::uint32_t> kGids = {1, 2, 3, 4, 0, 0x80000002u};

TEST(TMXMapInfoTest, ReadsEveryLayerEncoding) {
    const auto raw = littleEndian(kGids);
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"csv", "<data encoding=\"csv\">\n1,2,3,\n4,0,2147483650\n</data>"},
        {"base64", "<data encoding=\"base64\">\n  " + base64(raw) + "\n</data>"},
        {"zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflate(raw, false)) + "</data>"},
        {"gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflate(raw, true)) + "</data>"},
        {"xml",
         "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/><tile gid=\"4\"/><tile/>"
         "<tile gid=\"2147483650\"/></data>"},
    };
    for (const Case& c : cases) {
        TMXMapInfo map;
        std::string error;
        ASSERT_TRUE(map.parse(mapWith(c.data), &error)) << c.name << ": " << error;
        EXPECT_EQ(map.getOrientation(), TMXOrientation::Isometric);
        EXPECT_EQ(map.getMapSize(), Size(3, 2));
        EXPECT_EQ(map.getTileSize(), Size(64, 32));
        ASSERT_EQ(map.getLayers().size(), 1u);
        EXPECT_EQ(map.getLayers()[0].name, "ditu");
        EXPECT_EQ(map.getLayers()[0].gids, kGids) << c.name;
    }
}

TEST(TMXMapInfoTest, RefusesBrokenFiles) {
    const auto raw = littleEndian(kGids);
    auto corrupt = deflate(raw, false);
    // Flipping a byte in the middle leaves the zlib header intact, so the damage only shows while
    // inflating.
    corrupt[corrupt.size() / 2] ^= 0xFF;
    auto truncated = deflate(raw, true);
    // A gzip stream ends in an 8-byte trailer, so losing 6 bytes leaves the packed data whole but
    // the stream unfinished.
    truncated.resize(truncated.size() - 6);
    // The valid layer has six cells, so the rows with three or seven values miss on either side,
    // and the four base64 bytes make just one gid. The huge map asks for 10,000,000,000 cells,
    // more than 32 bits can count.
    struct Case {
        const char* name;
        std::string xml;
    } cases[] = {
        {"not xml", "<map"},
        {"no map", "<other/>"},
        {"zero size", mapWith("<data encoding=\"csv\"></data>", 0, 2)},
        {"huge size", mapWith("<data encoding=\"csv\">1</data>", 100000, 100000)},
        {"csv too short", mapWith("<data encoding=\"csv\">1,2,3</data>")},
        {"csv too long", mapWith("<data encoding=\"csv\">1,2,3,4,5,6,7</data>")},
        {"csv not numbers", mapWith("<data encoding=\"csv\">1,2,x,4,5,6</data>")},
        {"base64 short", mapWith("<data encoding=\"base64\">" + base64({1, 0, 0, 0}) + "</data>")},
        {"base64 bad char", mapWith("<data encoding=\"base64\">AAAA*AAA</data>")},
        {"zlib corrupt",
         mapWith("<data encoding=\"base64\" compression=\"zlib\">" + base64(corrupt) + "</data>")},
        {"gzip truncated",
         mapWith("<data encoding=\"base64\" compression=\"gzip\">" + base64(truncated) + "</data>")},
        {"unknown compression", mapWith("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>")},
        {"unknown encoding", mapWith("<data encoding=\"hex\">00</data>")},
        {"too many xml tiles", mapWith("<data><tile/><tile/><tile/><tile/><tile/><tile/><tile/></data>")},
    };
    for (const Case& c : cases) {
        TMXMapInfo map;
        std::string error;
        EXPECT_FALSE(map.parse(c.xml, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(TMXMapInfoTest, InflateRefusesOutputBeyondTheLimit) {
    std::vector<std::uint8_t> zeros(100000, 0);
    auto packed = deflate(zeros, false);
    std::vector<std::uint8_t> out;
    // The limit is inclusive: 100000 bytes fail at 99999 and pass at 100000. The same vector
    // serves both calls, so the size check also shows that nothing is left over from the refused
    // one.
    EXPECT_FALSE(ZipUtils::inflateMemory(packed.data(), packed.size(), out, 99999));
    EXPECT_TRUE(ZipUtils::inflateMemory(packed.data(), packed.size(), out, 100000));
    EXPECT_EQ(out.size(), 100000u);
}

TEST(TMXMapInfoTest, TilesetRectangleOfAGid) {
    TMXMapInfo map;
    ASSERT_TRUE(map.parse(mapWith("<data encoding=\"csv\">1,2,3,4,0,2</data>")));
    const TMXTilesetInfo* tileset = map.tilesetForGid(4);
    ASSERT_NE(tileset, nullptr);
    EXPECT_EQ(tileset->rectForGid(1), Rect(0, 0, 64, 32));
    // Gid 4 is index 3 after firstgid 1; with two 64-wide columns that is column 1, row 1, hence
    // (64, 32).
    EXPECT_EQ(tileset->rectForGid(4), Rect(64, 32, 64, 32));
    // Gid 0 marks an empty cell and belongs to no tileset.
    EXPECT_EQ(map.tilesetForGid(0), nullptr);
}

}  // namespace
}  // namespace engine
