#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/TMXMapInfo.h"

namespace engine {

class TMXLayer;

// A tiled map from a TMX file: one TMXLayer child per tile layer (in file order), tileset images
// next to the map file. Content size: map size in tiles times the tile size.
class TMXTiledMap : public Node {
public:
    // Null (with nothing drawn) when the file cannot be read or parsed.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourceFolder);

    Size getMapSize() const { return info_.getMapSize(); }
    Size getTileSize() const { return info_.getTileSize(); }
    TMXOrientation getMapOrientation() const { return info_.getOrientation(); }
    TMXLayer* layerNamed(const std::string& name) const;
    const std::string& getLastError() const { return error_; }

private:
    TMXTiledMap() = default;
    void buildLayers(const std::string& resourceFolder);

    TMXMapInfo info_;
    std::string error_;
};

}  // namespace engine
