/*
 * Builds a map node from a TMX file or its text. create resolves and reads the file, createWithXML
 * parses the text and sizes the node, and buildLayers then finds a tileset and texture for each
 * parsed layer and adds a TMXLayer child. A missing tileset image is logged but does not fail the
 * map; that layer just has no texture.
 */
#include "engine/scene/TMXTiledMap.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TMXLayer.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    const std::string path = TextureCache::getInstance().fullPathFor(tmxFile);
    std::string xml, error;
    if (!readFile(path, xml, &error)) {
        log("cannot read the map %s", error.c_str());
        return nullptr;
    }
    // The image folder is taken from the name as the caller gave it, not from the resolved path.
    return createWithXML(xml, std::filesystem::path(tmxFile).parent_path().string());
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourceFolder) {
    auto* map = new TMXTiledMap();
    map->init();
    // The map is not yet autoreleased, so a failed parse deletes it directly, after logging the
    // message it holds.
    if (!map->info_.parse(xml, &map->error_)) {
        log("refused a map: %s", map->error_.c_str());
        delete map;
        return nullptr;
    }
    map->setContentSize(Size(map->getMapSize().width * map->getTileSize().width,
                             map->getMapSize().height * map->getTileSize().height));
    map->buildLayers(resourceFolder);
    map->autorelease();
    return map;
}

void TMXTiledMap::buildLayers(const std::string& resourceFolder) {
    int z = 0;
    for (const TMXLayerInfo& layerInfo : info_.getLayers()) {
        // The layer's tileset: the one of its first tile.
        const TMXTilesetInfo* tileset = nullptr;
        // Empty tiles give no tileset, so the search runs on to the first real gid: for 0, 0, 105
        // the third decides. A wholly empty layer keeps both tileset and texture null.
        for (std::uint32_t gid : layerInfo.gids) {
            if ((tileset = info_.tilesetForGid(gid)))
                break;
        }
        Texture2D* texture = nullptr;
        if (tileset && !tileset->imageSource.empty()) {
            const std::string image =
                resourceFolder.empty() ? tileset->imageSource : resourceFolder + "/" + tileset->imageSource;
            texture = TextureCache::getInstance().addImage(image);
            if (!texture)
                log("map tileset image %s is missing", image.c_str());
        }
        // The rising z order draws later layers of the file over earlier ones.
        addChild(TMXLayer::create(layerInfo, tileset, texture, info_.getOrientation(), info_.getTileSize()),
                 z++);
    }
}

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const {
    for (Node* child : getChildren()) {
        // Other nodes may be added to the map as children, so the cast filters them out. With
        // duplicate names the first match is returned.
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name)
            return layer;
    }
    return nullptr;
}

}  // namespace engine
