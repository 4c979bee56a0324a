/*
 * Holds one row of newspaper settings as plain integers that start at 0; the private constructor
 * leaves generateByAmf as the way for other code to get one.
 */
#pragma once

#include <string>

#include "model/GameConfig.h"

// Settings of the newspaper (row 1).
class PaperConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "PaperConfig";
    static constexpr const char* kStoredTableName = "PaperConfig";

    static PaperConfig* generateByAmf(mox::MoxASObject* node);
    ~PaperConfig() override;

    int refreshTime = 0;
    int refreshMaxMoney = 0;
    int orderNum = 0;
    int refreshMoneyCool = 0;

    static constexpr int kRowId = 1;

private:
    friend class ConfigKeyTable<PaperConfig>;
    PaperConfig() = default;
};
