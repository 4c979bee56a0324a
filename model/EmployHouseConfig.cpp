/*
 * Prices further hiring slots and refreshes the list of adventurers the host can hire. Both
 * methods take their limits from this row and the hiring state from the host's employInfo; the
 * refresh also writes its result back there. The refresh draws from the host's generator, so the
 * number and order of its draws matter to whatever draws next.
 */
#include "model/EmployHouseConfig.h"

#include <algorithm>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/ConfigKeyTable.h"
#include "model/EmployInfo.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "state/GameData.h"

EmployHouseConfig::~EmployHouseConfig() = default;

EmployHouseConfig* EmployHouseConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<EmployHouseConfig> keys = {
        {"gid", &EmployHouseConfig::gid},
        {"lockLevel", &EmployHouseConfig::lockLevel},
        {"npcRefreshTime", &EmployHouseConfig::npcRefreshTime},
        {"npcRefreshMoney", &EmployHouseConfig::npcRefreshMoney},
        {"npcInitNum", &EmployHouseConfig::npcInitNum},
        {"npcMaxNum", &EmployHouseConfig::npcMaxNum},
        {"fireNpcGold", &EmployHouseConfig::fireNpcGold},
        {"refreshEmployNpcNum", &EmployHouseConfig::refreshEmployNpcNum},
        {"addNpcNeedMoney", &EmployHouseConfig::addNpcNeedMoney},
    };
    return keys.create(node);
}

int EmployHouseConfig::getAddNpcNeedMoney() const {
    mox::Player* host = GameData::getInstance()->getPlayer();
    int slots = host != nullptr && host->employInfo ? host->employInfo->maxEmployNpcNum : 0;
    if (slots >= npcMaxNum)
        return 0;
    // The price grows by one base amount per slot beyond the initial ones: with npcInitNum 2 and a
    // base of 10, 2 slots give 10 and 4 slots give 30. The lower bound of 1 keeps the base price
    // when the host has fewer slots than npcInitNum.
    return addNpcNeedMoney * std::max(1, slots - npcInitNum + 1);
}

void EmployHouseConfig::refreshCanEmployNpc() const {
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    if (host == nullptr)
        return;
    if (!host->employInfo) {
        // A record without hiring state: the list has nowhere to live, and drawing it would leave the
        // shared draw ahead of the server's.
        engine::log("refreshCanEmployNpc without employInfo");
        return;
    }
    std::vector<int> kinds;
    if (engine::Dictionary* rows = GameConfig::getConfig(NpcConfig::kTableName)) {
        for (const auto& entry : *rows) {
            auto* row = dynamic_cast<NpcConfig*>(entry.second);
            if (row != nullptr && row->type == NpcConfig::kAdventurer && row->lockLevel <= host->level)
                kinds.push_back(row->gid);
        }
    }
    // Fixes the order before drawing, because a draw removes by position: the same draws then
    // remove the same kinds whatever order the dictionary yields.
    std::sort(kinds.begin(), kinds.end());
    // Six kinds and a limit of 4 take two draws; a list already within the limit takes none. The
    // test for an empty list ends the loop if the limit is negative.
    while (static_cast<int>(kinds.size()) > refreshEmployNpcNum && !kinds.empty())
        kinds.erase(kinds.begin() + host->nextRandValue(0, static_cast<int>(kinds.size())));
    auto* list = engine::Array::create();
    for (int kind : kinds)
        list->addObject(engine::Integer::create(kind));
    host->employInfo->canEmployNpcList = list;
    host->employInfo->lastEmployNpcRefreshTime = static_cast<int>(data->secondNow());
    host->employInfo->employNpcIndexInfo.clear();
}
