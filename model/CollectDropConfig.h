#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
class DropConfig;

// A bonus drop every so many operations of one number (the row id).
class CollectDropConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "CollectDropConfig";
    static constexpr const char* kStoredTableName = "CollectDropConfig";

    static CollectDropConfig* generateByAmf(mox::MoxASObject* node);
    ~CollectDropConfig() override;

    engine::RefPtr<engine::Array> dropId;
    int pickNum = 0;

    // The drop table for the host's randomType.
    DropConfig* dropConfigByPlayer();
    // That table's draw; empty when the table is missing.
    engine::Dictionary* dropRandomItem();

private:
    friend class ConfigKeyTable<CollectDropConfig>;
    CollectDropConfig() = default;
};
