#pragma once

#include <string>

#include "model/GameConfig.h"

class DropConfig;

namespace engine {
class Array;
}

// A lucky wheel serving players up to its level.
class TurntableConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "TurntableConfig";
    static constexpr const char* kStoredTableName = "TurntableConfig";

    static TurntableConfig* generateByAmf(mox::MoxASObject* node);
    ~TurntableConfig() override;

    engine::RefPtr<engine::Array> dropId;
    // The drop table for the host's randomType.
    DropConfig* dropConfigByPlayer() const;
    engine::RefPtr<engine::Array> luckGold;
    engine::RefPtr<engine::Array> reTryMoney;

private:
    friend class ConfigKeyTable<TurntableConfig>;
    TurntableConfig() = default;
};
