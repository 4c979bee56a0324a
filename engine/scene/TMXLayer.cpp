/*
 * Turns one parsed tile layer into a fixed list of textured quads and draws that list tinted with
 * the node's current colour. create copies the gids and the tileset, so the parsed map need not
 * outlive the layer, and builds the quads once. Later colour, opacity and transform changes are
 * picked up by draw without a rebuild. Lookups by tile work from the copied gids and need no
 * texture.
 */
#include "engine/scene/TMXLayer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/QuadHelpers.h"

namespace engine {

TMXLayer* TMXLayer::create(const TMXLayerInfo& info, const TMXTilesetInfo* tileset, Texture2D* texture,
                           TMXOrientation orientation, Size mapTileSize) {
    auto* layer = new TMXLayer();
    layer->init();
    layer->name_ = info.name;
    layer->layerSize_ = {static_cast<float>(info.width), static_cast<float>(info.height)};
    layer->mapTileSize_ = mapTileSize;
    layer->orientation_ = orientation;
    layer->gids_ = info.gids;
    if (tileset)
        layer->tileset_ = *tileset;
    // The layer owns one reference to the texture, given back in the destructor. The pointer may
    // be null; then no quads are built.
    layer->texture_ = retained(texture);
    layer->setVisible(info.visible);
    layer->setOpacity(static_cast<std::uint8_t>(info.opacity * 255));
    layer->setContentSize(
        Size(layer->layerSize_.width * mapTileSize.width, layer->layerSize_.height * mapTileSize.height));
    // buildQuads reads the sizes, orientation, gids, tileset and texture, so it has to follow all
    // of those assignments.
    layer->buildQuads();
    layer->autorelease();
    return layer;
}

TMXLayer::~TMXLayer() {
    releaseAndClear(texture_);
}

std::uint32_t TMXLayer::tileGIDAt(Point tile) const {
    const int col = static_cast<int>(tile.x), row = static_cast<int>(tile.y);
    if (col < 0 || row < 0 || col >= static_cast<int>(layerSize_.width) ||
        row >= static_cast<int>(layerSize_.height)) {
        return 0;
    }
    // Gids are stored row by row: in a layer 10 tiles wide, tile (3, 2) is at 2 * 10 + 3 = 23.
    return gids_[static_cast<std::size_t>(row) * static_cast<std::size_t>(layerSize_.width) + col] &
           ~TMXMapInfo::kFlipFlags;
}

Point TMXLayer::positionAt(Point tile) const {
    const float tw = mapTileSize_.width, th = mapTileSize_.height;
    if (orientation_ == TMXOrientation::Isometric) {
        // In a 4 by 4 layer of 64 by 32 tiles, tile (0, 0) lands at (96, 96) and tile (3, 3) at
        // (96, 0).
        return {tw / 2 * (layerSize_.width + tile.x - tile.y - 1),
                th / 2 * (layerSize_.height * 2 - tile.x - tile.y - 2)};
    }
    // Map rows count downwards while y grows upwards: row 0 of a 10-row layer with 32-high tiles
    // gets y = 288.
    return {tile.x * tw, (layerSize_.height - tile.y - 1) * th};
}

void TMXLayer::buildQuads() {
    quads_.clear();
    if (!texture_)
        return;
    const int w = static_cast<int>(layerSize_.width), h = static_cast<int>(layerSize_.height);
    // Far tiles first: in an isometric map the tiles with the smallest column + row are at the top.
    std::vector<std::pair<int, int>> order;
    order.reserve(gids_.size());
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col)
            order.emplace_back(col, row);
    }
    if (orientation_ == TMXOrientation::Isometric) {
        // The stable sort keeps tiles of equal column + row in file order, so the drawing order is
        // repeatable.
        std::stable_sort(order.begin(), order.end(),
                         [](auto& a, auto& b) { return a.first + a.second < b.first + b.second; });
    }
    for (const auto& [col, row] : order) {
        const std::uint32_t gid = gids_[static_cast<std::size_t>(row) * w + col] & ~TMXMapInfo::kFlipFlags;
        // Skips empty tiles, as gid 0 is below the lowest first gid, and keeps the unsigned
        // subtraction in rectForGid from wrapping.
        if (gid < tileset_.firstGid)
            continue;
        const Rect source = tileset_.rectForGid(gid);
        // A layer draws from a single tileset, so a gid beyond that sheet can give a rectangle
        // outside the texture; such tiles are left out.
        if (source.getMaxX() > texture_->getContentSize().width ||
            source.getMaxY() > texture_->getContentSize().height) {
            continue;
        }
        const Point at = positionAt(Point(static_cast<float>(col), static_cast<float>(row)));
        quads_.push_back(quads::textured(Rect(at, tileset_.tileSize), texture_->getContentSize(), source,
                                         false, false, false, {}));
    }
}

void TMXLayer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Color3B c = getDisplayedColor();
    quads::drawTinted(renderer, texture_, quads_, Color4B{c.r, c.g, c.b, getDisplayedOpacity()}, nodeToWorld);
}

}  // namespace engine
