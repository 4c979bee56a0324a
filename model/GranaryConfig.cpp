#include "model/GranaryConfig.h"

#include "net/codec/MoxASObject.h"

GranaryConfig::~GranaryConfig() = default;

GranaryConfig* GranaryConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<GranaryConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "capacity", row->capacity);
    readText(node, "material", row->material);
    return row;
}
