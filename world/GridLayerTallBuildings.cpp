// The map grid's tall-building search: the building whose picture covers a point its footprint does not.
#include <vector>

#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"

namespace mox {

namespace {

// Candidates of the tall-building search, in order: the tiles in front of the tapped one whose
// picture may reach up over it.
struct Offset {
    int dx, dy;
};
std::vector<Offset> tallBuildingOffsets() {
    std::vector<Offset> offsets;
    for (int i = 4; i >= 1; --i)
        offsets.push_back({i, i});
    constexpr int kPairs[][2] = {{4, 3}, {4, 2}, {3, 2}, {4, 1}, {3, 1},
                                 {2, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
    for (const auto& [a, b] : kPairs) {
        offsets.push_back({a, b});
        offsets.push_back({b, a});
        offsets.push_back({a, -b});
        offsets.push_back({b, -a});
    }
    for (int i = 4; i >= 1; --i)
        offsets.push_back({i, -i});
    return offsets;
}

}  // namespace

BuildingLayer* GridLayer::getBuildingLayerByMapPosition(const engine::Point& screen) {
    static const std::vector<Offset> kOffsets = tallBuildingOffsets();
    const engine::Point tile = tileUnder(screen);
    const engine::Point map = GameMapUtil::screenPositionToMapLocation(screen);
    const int tx = static_cast<int>(tile.x), ty = static_cast<int>(tile.y);
    for (const Offset& offset : kOffsets) {
        BuildingLayer* layer = getEntity(tx + offset.dx, ty + offset.dy);
        if (layer && layer->isInCurLayer(map))
            return layer;
    }
    return nullptr;
}

}  // namespace mox
