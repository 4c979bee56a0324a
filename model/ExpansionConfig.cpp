#include "model/ExpansionConfig.h"

#include "net/codec/MoxASObject.h"

ExpansionConfig::~ExpansionConfig() = default;

ExpansionConfig* ExpansionConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<ExpansionConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "tw", row->tw);
    readInt(node, "th", row->th);
    readInt(node, "tx", row->tx);
    readInt(node, "ty", row->ty);
    readInt(node, "preId", row->preId);
    readInt(node, "exp", row->exp);
    readText(node, "material", row->material);
    return row;
}
