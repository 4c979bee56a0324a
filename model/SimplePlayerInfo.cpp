/*
 * Converts another player's summary to and from its record and copies one summary over another.
 * Writing and reading share a single key table, so both directions use the same five fields.
 */
#include "model/SimplePlayerInfo.h"

#include "model/ModelKeyTable.h"

SimplePlayerInfo::~SimplePlayerInfo() = default;

const ModelKeyTable<SimplePlayerInfo>& SimplePlayerInfo::keys() {
    using K = ModelKeyTable<SimplePlayerInfo>;
    static const K keys = {
        K::integer<&SimplePlayerInfo::level>("level"),
        K::integer<&SimplePlayerInfo::imageId>("imageId"),
        K::text<&SimplePlayerInfo::showName>("showName"),
        K::integer<&SimplePlayerInfo::npcId>("npcId"),
        K::integer<&SimplePlayerInfo::npcLevel>("npcLevel"),
    };
    return keys;
}

mox::MoxASObject* SimplePlayerInfo::toAmf() const {
    return keys().encode(*this);
}

SimplePlayerInfo* SimplePlayerInfo::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}
void SimplePlayerInfo::updateInfo(const SimplePlayerInfo* other) {
    if (other == nullptr || other == this)
        return;
    // These are the fields of the key table; a field added there needs a line here too, or updated
    // summaries keep its old value.
    level = other->level;
    imageId = other->imageId;
    showName = other->showName;
    npcId = other->npcId;
    npcLevel = other->npcLevel;
}
