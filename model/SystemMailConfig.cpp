#include "model/SystemMailConfig.h"

#include "net/codec/MoxASObject.h"

SystemMailConfig::~SystemMailConfig() = default;

SystemMailConfig* SystemMailConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<SystemMailConfig>(node, false);
    if (row == nullptr)
        return nullptr;
    readInt(node, "gid", row->gid);
    readText(node, "title", row->title);
    readText(node, "message", row->message);
    readText(node, "yes", row->yes);
    readText(node, "no", row->no);
    return row;
}
