#include "model/SystemOrderConfig.h"

#include "net/codec/MoxASObject.h"

SystemOrderConfig::~SystemOrderConfig() = default;

SystemOrderConfig* SystemOrderConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<SystemOrderConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "maxLevel", row->maxLevel);
    readInt(node, "minType", row->minType);
    readInt(node, "maxType", row->maxType);
    readInt(node, "card", row->card);
    readInt(node, "timeLimit", row->timeLimit);
    readText(node, "items", row->items);
    return row;
}
