#pragma once

// The sample farm of the content build for the benchmarks: its tables, and a large farm of buildings.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "model/Building.h"
#include "model/ConfigPackage.h"
#include "model/Player.h"

namespace bench {

// The served configuration package's tables; null when it is missing or cannot be read.
inline engine::RefPtr<engine::Dictionary> loadSampleTables() {
    std::ifstream in(std::string(FARM_BINARY_DIR) + "/content/served/amf/1.amf", std::ios::binary);
    ConfigLoadResult result = ConfigPackage::load(
        std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return result.ok() ? result.tables : nullptr;
}

// n idle buildings of ten kinds (fields, machines, a coop, a tree, decorations, a granary), two tiles
// apart in rows of 30 from tile (40, 40), with object ids from 1.
inline void addSampleBuildings(mox::Player* player, int n) {
    static const int kinds[] = {10000, 10000, 10000, 10008, 10009, 10001, 10020, 10037, 10049, 1001};
    for (int i = 0; i < n; ++i) {
        Building* b = Building::create(kinds[i % 10], i + 1, 0);
        b->tx = 40 + (i % 30) * 2;
        b->ty = 40 + (i / 30) * 2;
        b->status = Building::kIdle;
        player->addBuilding(b);
    }
}

}  // namespace bench
