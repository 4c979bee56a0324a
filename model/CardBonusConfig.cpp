/*
 * Exchanges the host's gift cards for one random reward. The draw picks a slot: the first two
 * stand for entries of the items text, and later ones lead to the drop table. The cards are spent
 * before the draw, so true means the exchange took place, even when nothing was granted.
 */
#include "model/CardBonusConfig.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/ConfigKeyTable.h"
#include "model/DropConfig.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

CardBonusConfig::~CardBonusConfig() = default;

CardBonusConfig* CardBonusConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<CardBonusConfig> keys = {
        {"gid", &CardBonusConfig::gid},       {"lockLevel", &CardBonusConfig::lockLevel},
        {"dropId", &CardBonusConfig::dropId}, {"endTime", &CardBonusConfig::endTime},
        {"items", &CardBonusConfig::items},   {"needCard", &CardBonusConfig::needCard},
    };
    return keys.create(node);
}

bool CardBonusConfig::charge() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (host == nullptr || host->getItems(kGiftCard) < needCard) {
        // A refusal is also reported to GameData, not just returned.
        GameData::getInstance()->throwDataNoSync();
        return false;
    }
    host->useItems(kGiftCard, needCard, true);

    std::vector<std::string> entries = velquorn_split(items, ";");
    auto n = static_cast<int>(entries.size());
    // Each entry has a slot, and a drop table adds one more: two entries with a dropId give n + 1
    // = 3.
    int r = host->nextRandValue(0, n + (dropId > 0 ? 1 : 0));
    if (r <= 1) {
        // A row with fewer than two entries can draw an entry it lacks: nothing is granted then.
        if (r < n) {
            std::vector<std::string> fields = velquorn_split(entries[static_cast<std::size_t>(r)], ":");
            // An entry reads as id, colon, count; one with fewer fields grants nothing.
            if (fields.size() >= 2)
                host->addItems(std::atoi(fields[0].c_str()), std::atoi(fields[1].c_str()), true);
        }
        return true;
    }
    DropConfig* drop = GameConfig::getRow<DropConfig>(dropId);
    if (drop == nullptr) {
        // Also a row with more than two entries and no drop table: the draw names no outcome.
        engine::log("CardBonusConfig %d has no drop table %d", gid, dropId);
        return true;
    }
    // The cast is unchecked, so the dropped counts must be Integer objects.
    for (const auto& [id, pieces] : *drop->dropItem())
        host->addItems(std::atoi(id.c_str()), static_cast<engine::Integer*>(pieces)->getValue(), true);
    return true;
}
