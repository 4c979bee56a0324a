/*
 * Builds order templates from an AMF object through a key table, then draws the goods of one
 * order. The template stays unchanged: randomItems splits the text anew and thins a fresh array.
 */
#include "model/SystemOrderConfig.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "model/ConfigKeyTable.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

SystemOrderConfig::~SystemOrderConfig() = default;

SystemOrderConfig* SystemOrderConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<SystemOrderConfig> keys = {
        {"gid", &SystemOrderConfig::gid},
        {"lockLevel", &SystemOrderConfig::lockLevel},
        {"maxLevel", &SystemOrderConfig::maxLevel},
        {"minType", &SystemOrderConfig::minType},
        {"maxType", &SystemOrderConfig::maxType},
        {"card", &SystemOrderConfig::card},
        {"timeLimit", &SystemOrderConfig::timeLimit},
        {"items", &SystemOrderConfig::items},
    };
    return keys.create(node);
}

engine::Array* SystemOrderConfig::randomItems() {
    auto* entries = engine::Array::create();
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (host == nullptr)
        return entries;
    int n = minType;
    // With minType 2 and maxType 4 the draw gives 0, 1 or 2, so n is 2 to 4; the upper bound is
    // excluded.
    if (minType < maxType)
        n += host->nextRandValue(0, maxType - minType + 1);
    for (const std::string& entry : velquorn_split(items, ";")) {
        if (!entry.empty())
            entries->addObject(engine::String::create(entry));
    }
    // A negative n removes everything, and the empty check then stops the loop before it draws
    // from no entries.
    while (static_cast<int>(entries->count()) > n && !entries->empty()) {
        auto count = static_cast<int>(entries->count());
        entries->removeObjectAtIndex(static_cast<std::size_t>(host->nextRandValue(0, count)));
    }
    return entries;
}
