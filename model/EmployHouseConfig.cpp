#include "model/EmployHouseConfig.h"

#include "model/ConfigKeyTable.h"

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
