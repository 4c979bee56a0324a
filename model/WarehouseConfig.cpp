#include "model/WarehouseConfig.h"

#include "net/codec/MoxASObject.h"

WarehouseConfig::~WarehouseConfig() = default;

WarehouseConfig* WarehouseConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<WarehouseConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "capacity", row->capacity);
    readText(node, "material", row->material);
    return row;
}
