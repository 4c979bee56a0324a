/*
 * Declares a config row of four texts that start empty; the private constructor leaves creating
 * rows to generateByAmf and the key table.
 */
#pragma once

#include <string>

#include "model/GameConfig.h"

// Texts of one system mail.
class SystemMailConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "SystemMailConfig";
    static constexpr const char* kStoredTableName = "";

    static SystemMailConfig* generateByAmf(mox::MoxASObject* node);
    ~SystemMailConfig() override;

    std::string title;
    std::string message;
    std::string yes;
    std::string no;

private:
    friend class ConfigKeyTable<SystemMailConfig>;
    SystemMailConfig() = default;
};
