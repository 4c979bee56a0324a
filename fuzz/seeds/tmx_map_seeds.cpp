// Seeds of fuzz_tmx_map: isometric and orthogonal maps with two tilesets and layers in every encoding
// the map reader takes (CSV, XML tiles, base64 raw, zlib and gzip), written as the map editor does,
// and the sample farm's map.
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;

std::vector<std::uint32_t> gids() {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < kWidth * kHeight; ++i)
        out.push_back(i % 5 == 0 ? 0 : static_cast<std::uint32_t>(1 + i % 7) | (i == 3 ? 0x80000000u : 0u));
    return out;
}

std::string littleEndian(const std::vector<std::uint32_t>& values) {
    std::string bytes;
    for (std::uint32_t v : values) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    }
    return bytes;
}

std::string deflated(const std::string& bytes, bool gzip) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

std::string data(const std::string& encoding) {
    const std::vector<std::uint32_t> tiles = gids();
    if (encoding == "csv") {
        std::string csv;
        for (std::size_t i = 0; i < tiles.size(); ++i)
            csv += (i ? (i % kWidth ? "," : ",\n") : "") + std::to_string(tiles[i]);
        return "<data encoding=\"csv\">\n" + csv + "\n</data>";
    }
    if (encoding == "xml") {
        std::string xml = "<data>";
        for (std::uint32_t gid : tiles)
            xml += "<tile gid=\"" + std::to_string(gid) + "\"/>";
        return xml + "</data>";
    }
    const std::string raw = littleEndian(tiles);
    if (encoding == "base64")
        return "<data encoding=\"base64\">\n   " + base64(raw) + "\n  </data>";
    const bool gzip = encoding == "gzip";
    return "<data encoding=\"base64\" compression=\"" + encoding + "\">" + base64(deflated(raw, gzip)) +
           "</data>";
}

std::string map(const char* orientation, const std::string& encoding) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"") +
           orientation + "\" width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
           "\" tilewidth=\"64\" tileheight=\"32\">\n"
           " <properties><property name=\"season\" value=\"spring\"/></properties>\n"
           " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"64\" tileheight=\"32\" spacing=\"2\" "
           "margin=\"1\">\n"
           "  <image source=\"ground.png\" width=\"256\" height=\"128\"/>\n </tileset>\n"
           " <tileset firstgid=\"5\" name=\"deco\" tilewidth=\"32\" tileheight=\"32\">\n"
           "  <image source=\"deco.png\" width=\"64\" height=\"64\"/>\n </tileset>\n"
           " <layer name=\"ground\" width=\"4\" height=\"3\" opacity=\"0.5\" visible=\"1\">\n"
           "  <properties><property name=\"z\" value=\"1\"/></properties>\n  " +
           data(encoding) + "\n </layer>\n</map>\n";
}

}  // namespace

std::vector<std::string> seeds::tmxMap(const std::string& served) {
    std::vector<std::string> out;
    for (const char* encoding : {"csv", "xml", "base64", "zlib", "gzip"})
        out.push_back(map("isometric", encoding));
    out.push_back(map("orthogonal", "zlib"));
    out.push_back(map("hexagonal", "csv"));
    for (std::string& file : servedFiles(served, {".tmx"}))
        out.push_back(std::move(file));
    return out;
}
