#pragma once

#include <string>

#include "model/GameConfig.h"

// A drop table: candidate entries and how many of them are drawn.
class DropConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "DropConfig";
    static constexpr const char* kStoredTableName = "DropConfig";

    static DropConfig* generateByAmf(mox::MoxASObject* node);
    ~DropConfig() override;

    std::string items;
    int type = 0;
    int typeNum = 0;
    int num = 0;

private:
    friend class ConfigKeyTable<DropConfig>;
    DropConfig() = default;
};
