#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "engine/scene/TMXMapInfo.h"

namespace engine {

class Texture2D;

// One tile layer of a tiled map. Tile coordinates are (column, row) with row 0 the top row of the
// map file; positionAt gives the lower-left corner of a tile's picture in the layer's space.
class TMXLayer : public Node {
public:
    static TMXLayer* create(const TMXLayerInfo& info, const TMXTilesetInfo* tileset, Texture2D* texture,
                            TMXOrientation orientation, Size mapTileSize);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return name_; }
    Size getLayerSize() const { return layerSize_; }
    Size getMapTileSize() const { return mapTileSize_; }
    // The tile's gid without the flip flags; 0 for no tile or a tile outside the layer.
    std::uint32_t tileGIDAt(Point tile) const;
    Point positionAt(Point tile) const;
    Texture2D* getTexture() const { return texture_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    TMXLayer() = default;
    void buildQuads();

    std::string name_;
    Size layerSize_;
    Size mapTileSize_;
    TMXOrientation orientation_ = TMXOrientation::Orthogonal;
    std::vector<std::uint32_t> gids_;
    TMXTilesetInfo tileset_;
    Texture2D* texture_ = nullptr;
    std::vector<V2F_C4B_T2F_Quad> quads_;
};

}  // namespace engine
