#pragma once

#include <string>

#include "model/GameConfig.h"

// Settings of the tavern (row 1010).
class EmployHouseConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "EmployHouseConfig";
    static constexpr const char* kStoredTableName = "EmployHouseConfig";

    static EmployHouseConfig* generateByAmf(mox::MoxASObject* node);
    ~EmployHouseConfig() override;

    int npcRefreshTime = 0;
    int npcRefreshMoney = 0;
    int npcInitNum = 0;
    int npcMaxNum = 0;
    int fireNpcGold = 0;
    int refreshEmployNpcNum = 0;
    int addNpcNeedMoney = 0;

    static constexpr int kRowId = 1010;

    // Premium price of one more hiring slot for the host; 0 at the maximum.
    int getAddNpcNeedMoney() const;
    // Draws a new hire list for the host: the hireable kinds of the host's level, ascending, thinned by
    // one removal draw each down to refreshEmployNpcNum.
    void refreshCanEmployNpc() const;

private:
    friend class ConfigKeyTable<EmployHouseConfig>;
    EmployHouseConfig() = default;
};
