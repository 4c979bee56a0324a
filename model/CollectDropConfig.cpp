#include "model/CollectDropConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

CollectDropConfig::~CollectDropConfig() = default;

CollectDropConfig* CollectDropConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<CollectDropConfig>(node);
    if (row == nullptr)
        return nullptr;
    readIntList(node, "dropId", row->dropId);
    readInt(node, "pickNum", row->pickNum);
    return row;
}
