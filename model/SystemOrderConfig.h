#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
}

// A template of a visitor or cart order.
class SystemOrderConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "SystemOrderConfig";
    static constexpr const char* kStoredTableName = "SystemOrderConfig";

    static SystemOrderConfig* generateByAmf(mox::MoxASObject* node);
    ~SystemOrderConfig() override;

    int maxLevel = 0;
    int minType = 0;
    int maxType = 0;
    int card = 0;
    int timeLimit = 0;
    std::string items;

    // The drawn goods entries (texts "id:min:max", in text order): one count draw when minType is below
    // maxType, then one removal draw per surplus entry.
    engine::Array* randomItems();

private:
    friend class ConfigKeyTable<SystemOrderConfig>;
    SystemOrderConfig() = default;
};
