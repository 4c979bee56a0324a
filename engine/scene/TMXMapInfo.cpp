/*
 * Reads the text of a TMX map into sizes, tilesets, layers and properties, checking each number
 * before it is used to size or index anything. parse walks the children of the map element in file
 * order and hands layer data to a CSV, base64 or plain XML reader, which must yield exactly width
 * times height gids. The gids keep their flip flags in the top three bits, and the lookups mask
 * them off. The first problem stops the parse with false and a message, so the getters describe a
 * whole map only after a true result.
 */
#include "engine/scene/TMXMapInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/core/ReadFile.h"
#include "engine/scene/ZipUtils.h"

namespace engine {

namespace {

// Upper limit for tile width and height, and also for tileset spacing and margin.
constexpr int kMaxTileSide = 4096;

// Lets a caller report and return in one statement; the message is dropped when no error string
// was given.
bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// An owner without properties adds nothing, because pugixml gives an empty node that loops zero
// times. When a name occurs twice, the last value wins.
void readProperties(const pugi::xml_node& owner, std::map<std::string, std::string>& out) {
    for (pugi::xml_node property : owner.child("properties").children("property")) {
        out[property.attribute("name").as_string()] = property.attribute("value").as_string();
    }
}

// Splits on commas and white space in any mixture, so line breaks and a trailing comma are
// accepted. Returns true only when exactly the expected number of gids was read; on false, gids
// may hold the values read so far.
bool readCsv(const char* text, std::vector<std::uint32_t>& gids, std::size_t expected) {
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ','))
            ++p;
        if (p >= end)
            break;
        std::uint32_t value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        // from_chars reports a value above 32 bits as an error and takes no minus sign for an
        // unsigned type, so both are refused here.
        if (ec != std::errc() || next == p)
            return false;
        // Checked before the push, so overlong text cannot grow the vector past the layer size.
        if (gids.size() >= expected)
            return false;
        gids.push_back(value);
        p = next;
        // The number must end at a separator or the end of the text; "12x" fails here instead of
        // being read as 12.
        if (p < end && *p != ',' && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')
            return false;
    }
    return gids.size() == expected;
}

// Decodes the text, inflates it if the compression attribute asks for that, then joins the bytes
// into gids. Sets its own error message, so parse just passes the failure on.
bool readBase64(const pugi::xml_node& data, std::vector<std::uint32_t>& gids, std::size_t expected,
                std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ZipUtils::base64Decode(data.child_value(), bytes))
        return fail(error, "bad base64 layer data");
    const std::string compression = data.attribute("compression").as_string();
    // Four bytes per gid. With the layer limit of kMaxTiles this is at most 16 MiB, so the product
    // stays small.
    const std::size_t expectedBytes = expected * 4;
    if (compression == "zlib" || compression == "gzip") {
        std::vector<std::uint8_t> inflated;
        if (!ZipUtils::inflateMemory(bytes.data(), bytes.size(), inflated, expectedBytes)) {
            return fail(error, "corrupt " + compression + " layer data");
        }
        bytes = std::move(inflated);
    } else if (!compression.empty()) {
        return fail(error, "unsupported layer compression " + compression);
    }
    // Covers raw and inflated data alike. The loop below indexes up to expected * 4 - 1 without
    // further checks and depends on this equality.
    if (bytes.size() != expectedBytes)
        return fail(error, "layer data does not match the layer size");
    gids.resize(expected);
    for (std::size_t i = 0; i < expected; ++i) {
        // The bytes are little-endian, and building the value by shifts gives the same result on
        // any host. Bytes 05 00 00 80 become 0x80000005: gid 5 with the top flag set.
        gids[i] = static_cast<std::uint32_t>(bytes[i * 4]) |
                  (static_cast<std::uint32_t>(bytes[i * 4 + 1]) << 8) |
                  (static_cast<std::uint32_t>(bytes[i * 4 + 2]) << 16) |
                  (static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24);
    }
    return true;
}

}  // namespace

// The gid must not be below firstGid, since the subtraction is unsigned and would wrap to a huge
// tile number. With firstGid 1, margin 1, spacing 2, 32-pixel tiles and an image 136 wide, gid 7
// has local number 6, which is column 2, row 1, and so starts at (69, 35).
Rect TMXTilesetInfo::rectForGid(std::uint32_t gid) const {
    const std::uint32_t local = (gid & ~TMXMapInfo::kFlipFlags) - firstGid;
    // The last column has no spacing after it, so one spacing is added before dividing: (136 - 2 +
    // 2) / 34 = 4 columns. At least one column is assumed, which keeps the divisions below valid
    // when the image size is absent.
    const int columns = tileSize.width > 0
                            ? std::max(1, static_cast<int>((imageSize.width - margin * 2 + spacing) /
                                                           (tileSize.width + spacing)))
                            : 1;
    const int col = static_cast<int>(local % static_cast<std::uint32_t>(columns));
    const int row = static_cast<int>(local / static_cast<std::uint32_t>(columns));
    return {static_cast<float>(margin + col * (tileSize.width + spacing)),
            static_cast<float>(margin + row * (tileSize.height + spacing)), tileSize.width, tileSize.height};
}

bool TMXMapInfo::parse(const std::string& xml, std::string* error) {
    // Cleared first so that one object can parse several maps without mixing their contents.
    tilesets_.clear();
    layers_.clear();
    properties_.clear();
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result)
        return fail(error, std::string("malformed map: ") + result.description());
    pugi::xml_node map = document.child("map");
    if (!map)
        return fail(error, "no <map> element");

    const std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation == "isometric") {
        orientation_ = TMXOrientation::Isometric;
    } else if (orientation == "orthogonal") {
        orientation_ = TMXOrientation::Orthogonal;
    } else if (orientation == "hexagonal") {
        orientation_ = TMXOrientation::Hexagonal;
    } else {
        return fail(error, "unknown orientation " + orientation);
    }
    const int width = map.attribute("width").as_int(), height = map.attribute("height").as_int();
    const int tileWidth = map.attribute("tilewidth").as_int(),
              tileHeight = map.attribute("tileheight").as_int();
    // The product is taken in 64 bits, because 100000 by 100000 would overflow an int before the
    // comparison. A missing or non-numeric attribute reads as 0 and is refused too.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxTiles) {
        return fail(error, "bad map size");
    }
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > kMaxTileSide || tileHeight > kMaxTileSide) {
        return fail(error, "bad tile size");
    }
    mapSize_ = {static_cast<float>(width), static_cast<float>(height)};
    tileSize_ = {static_cast<float>(tileWidth), static_cast<float>(tileHeight)};
    readProperties(map, properties_);

    // Children other than tilesets and layers are passed over without an error.
    for (pugi::xml_node node : map.children()) {
        if (std::strcmp(node.name(), "tileset") == 0) {
            if (node.attribute("source"))
                return fail(error, "external tilesets are not supported");
            TMXTilesetInfo tileset;
            tileset.name = node.attribute("name").as_string();
            // Read in 64 bits so that an oversized value reaches the range check below instead of
            // being cut down first.
            const long long firstGid = node.attribute("firstgid").as_llong(1);
            const int tw = node.attribute("tilewidth").as_int(tileWidth);
            const int th = node.attribute("tileheight").as_int(tileHeight);
            tileset.spacing = node.attribute("spacing").as_int();
            tileset.margin = node.attribute("margin").as_int();
            // First gids start at 1 because 0 means no tile, and they must fit under the flip
            // flags, so the largest is 0x1FFFFFFF.
            if (firstGid < 1 || firstGid > static_cast<long long>(~kFlipFlags) || tw <= 0 || th <= 0 ||
                tw > kMaxTileSide || th > kMaxTileSide || tileset.spacing < 0 || tileset.margin < 0 ||
                tileset.spacing > kMaxTileSide || tileset.margin > kMaxTileSide) {
                return fail(error, "bad tileset " + tileset.name);
            }
            tileset.firstGid = static_cast<std::uint32_t>(firstGid);
            tileset.tileSize = {static_cast<float>(tw), static_cast<float>(th)};
            pugi::xml_node image = node.child("image");
            tileset.imageSource = image.attribute("source").as_string();
            // An absent or negative image size is stored as 0, which rectForGid treats as a sheet
            // of one column.
            tileset.imageSize = {static_cast<float>(std::max(0, image.attribute("width").as_int())),
                                 static_cast<float>(std::max(0, image.attribute("height").as_int()))};
            tilesets_.push_back(std::move(tileset));
        } else if (std::strcmp(node.name(), "layer") == 0) {
            TMXLayerInfo layer;
            layer.name = node.attribute("name").as_string();
            layer.width = node.attribute("width").as_int(width);
            layer.height = node.attribute("height").as_int(height);
            layer.visible = node.attribute("visible").as_int(1) != 0;
            // The clamp keeps opacity * 255 within a byte when TMXLayer::create converts it.
            layer.opacity = std::clamp(node.attribute("opacity").as_float(1), 0.0f, 1.0f);
            // A layer may differ in size from the map, so it gets its own check against the same
            // limit before its data is read.
            if (layer.width <= 0 || layer.height <= 0 ||
                static_cast<long long>(layer.width) * layer.height > kMaxTiles) {
                return fail(error, "bad size of layer " + layer.name);
            }
            readProperties(node, layer.properties);
            const std::size_t expected = static_cast<std::size_t>(layer.width) * layer.height;
            pugi::xml_node data = node.child("data");
            const std::string encoding = data.attribute("encoding").as_string();
            if (!data)
                return fail(error, "layer " + layer.name + " has no data");
            if (encoding == "csv") {
                if (!readCsv(data.child_value(), layer.gids, expected)) {
                    return fail(error, "bad CSV data in layer " + layer.name);
                }
            } else if (encoding == "base64") {
                if (!readBase64(data, layer.gids, expected, error))
                    return false;
            } else if (encoding.empty()) {
                for (pugi::xml_node tile : data.children("tile")) {
                    if (layer.gids.size() >= expected)
                        return fail(error, "too many tiles in " + layer.name);
                    // A tile element without a gid counts as an empty tile, so it still fills its
                    // place in the row.
                    layer.gids.push_back(static_cast<std::uint32_t>(tile.attribute("gid").as_ullong()));
                }
                if (layer.gids.size() != expected)
                    return fail(error, "too few tiles in " + layer.name);
            } else {
                return fail(error, "unsupported layer encoding " + encoding);
            }
            layers_.push_back(std::move(layer));
        }
    }
    return true;
}

bool TMXMapInfo::parseFile(const std::string& path, std::string* error) {
    std::string xml;
    if (!readFile(path, xml, error))
        return false;
    return parse(xml, error);
}

// Scans all tilesets, so their order in the file does not matter. With first gids 1 and 101, gid
// 100 belongs to the first and gid 101 to the second. There is no upper bound: a gid past the last
// tile still gets the last tileset, and TMXLayer tests the resulting rectangle against the
// texture.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(std::uint32_t gid) const {
    gid &= ~kFlipFlags;
    if (gid == 0)
        return nullptr;
    const TMXTilesetInfo* best = nullptr;
    for (const TMXTilesetInfo& tileset : tilesets_) {
        if (tileset.firstGid <= gid && (!best || tileset.firstGid > best->firstGid))
            best = &tileset;
    }
    return best;
}

}  // namespace engine
