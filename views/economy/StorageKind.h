#pragma once

// The two stores of the storage windows by the kind they are opened with: 1 the granary (building
// type 1001, the foods), any other value the warehouse (type 1002, the goods).

#include "model/BuildingConfig.h"
#include "model/Player.h"

struct StorageKind {
    bool granary;

    static StorageKind of(int kind) { return StorageKind{kind == 1}; }
    int buildingId() const { return granary ? BuildingConfig::kGranaryId : BuildingConfig::kWarehouseId; }
    engine::Dictionary* stock(const mox::Player& player) const {
        return granary ? player.foods.get() : player.goods.get();
    }
    int count(const mox::Player& player) const { return granary ? player.foodsCount() : player.goodsCount(); }
    int capacity(const mox::Player& player) const { return granary ? player.foodsMax() : player.goodsMax(); }
};
