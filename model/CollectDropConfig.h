#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
}

// A bonus drop every so many operations of one number (the row id).
class CollectDropConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "CollectDropConfig";
    static constexpr const char* kStoredTableName = "CollectDropConfig";

    static CollectDropConfig* generateByAmf(mox::MoxASObject* node);
    ~CollectDropConfig() override;

    engine::RefPtr<engine::Array> dropId;
    int pickNum = 0;

private:
    friend class ConfigKeyTable<CollectDropConfig>;
    CollectDropConfig() = default;
};
