#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

enum class TMXOrientation { Orthogonal, Isometric, Hexagonal };

struct TMXTilesetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    std::string imageSource;  // relative to the map file's folder
    Size imageSize;

    // Rectangle (pixels, origin top-left) of a gid's tile on the tileset image.
    Rect rectForGid(std::uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1;
    std::vector<std::uint32_t> gids;  // row-major, row 0 at the top of the map file
    std::map<std::string, std::string> properties;
};

// A parsed TMX map: size in tiles, tile size, tilesets and tile layers. Layer data may be CSV,
// base64 (raw, zlib or gzip) or XML tiles. Files with impossible sizes, data that does not fill the
// layer exactly, unknown encodings and corrupt streams are refused.
class TMXMapInfo {
public:
    static constexpr int kMaxTiles = 4 * 1024 * 1024;
    static constexpr std::uint32_t kFlipFlags = 0xE0000000u;

    bool parse(const std::string& xml, std::string* error = nullptr);
    bool parseFile(const std::string& path, std::string* error = nullptr);

    TMXOrientation getOrientation() const { return orientation_; }
    Size getMapSize() const { return mapSize_; }
    Size getTileSize() const { return tileSize_; }
    const std::vector<TMXTilesetInfo>& getTilesets() const { return tilesets_; }
    const std::vector<TMXLayerInfo>& getLayers() const { return layers_; }
    const std::map<std::string, std::string>& getProperties() const { return properties_; }
    // The tileset that holds a gid (the one with the highest first gid not above it), or null.
    const TMXTilesetInfo* tilesetForGid(std::uint32_t gid) const;

private:
    TMXOrientation orientation_ = TMXOrientation::Orthogonal;
    Size mapSize_;
    Size tileSize_;
    std::vector<TMXTilesetInfo> tilesets_;
    std::vector<TMXLayerInfo> layers_;
    std::map<std::string, std::string> properties_;
};

}  // namespace engine
