/*
 * Loads exchange rows and measures each against the standard rate in the system settings; without
 * that settings row the rate is 0.
 */
#include "model/MoneyToGoldConfig.h"

#include "model/ConfigKeyTable.h"
#include "model/SystemConfig.h"

namespace {

int standardRate() {
    SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    return settings != nullptr ? settings->moneyToGold : 0;
}

}  // namespace

MoneyToGoldConfig::~MoneyToGoldConfig() = default;

MoneyToGoldConfig* MoneyToGoldConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<MoneyToGoldConfig> keys = {
        {"gid", &MoneyToGoldConfig::gid},     {"lockLevel", &MoneyToGoldConfig::lockLevel},
        {"gold", &MoneyToGoldConfig::gold},   {"money", &MoneyToGoldConfig::money},
        {"image", &MoneyToGoldConfig::image},
    };
    return keys.create(node);
}

std::string MoneyToGoldConfig::getTHString() const {
    // No gold has no ratio: no label.
    if (gold == 0)
        return {};
    // With money 10, a standard rate of 100 and gold 800, the ratio is 1000 / 800 = 1.25 and the
    // label is "125%". The cast to int drops any fraction of a percent.
    float ratio = static_cast<float>(money * standardRate()) / static_cast<float>(gold);
    return std::to_string(static_cast<int>(ratio * 100.0f)) + "%";
}

bool MoneyToGoldConfig::isInTh() const {
    // An exchange at exactly the standard rate gives false.
    return gold < money * standardRate();
}
