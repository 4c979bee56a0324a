/*
 * Fills level reward rows from the config records and hands a row's rewards to the host player.
 * The rewards stay as text in the row and are parsed each time they are given.
 */
#include "model/LevelRewardConfig.h"

#include <cstdlib>

#include "model/ConfigKeyTable.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"

LevelRewardConfig::~LevelRewardConfig() = default;

LevelRewardConfig* LevelRewardConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<LevelRewardConfig> keys = {
        {"gid", &LevelRewardConfig::gid},
        {"lockLevel", &LevelRewardConfig::lockLevel},
        {"rewards", &LevelRewardConfig::rewards},
    };
    return keys.create(node);
}

void LevelRewardConfig::rewardPlayer() const {
    mox::Player* host = model::hostPlayer();
    if (host == nullptr)
        return;
    // The parsed ids are text, so each is converted to a number before it is added. Nothing here
    // records that the reward was given: a second call adds it again.
    for (const auto& [id, count] : parseItemList(rewards))
        host->addItems(std::atoi(id.c_str()), count, false);
}
