/*
 * Declares the settings row both mystery boxes share, including their drops, their cool time and
 * the price of a paid opening.
 */
#pragma once

#include <string>

#include "model/GameConfig.h"

class DropConfig;

namespace engine {
class Array;
}

// Settings of the mystery boxes (row 1).
class MysteryBoxConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "MysteryBoxConfig";
    static constexpr const char* kStoredTableName = "MysteryBoxConfig";

    static MysteryBoxConfig* generateByAmf(mox::MoxASObject* node);
    ~MysteryBoxConfig() override;

    engine::RefPtr<engine::Array> dropId;
    // The drop table for the host's randomType.
    DropConfig* dropConfigByPlayer() const;
    int freeTime1 = 0;
    int freeTime2 = 0;
    // Seconds from the last opening or dismissal until the box shows again without a free opening
    // being due.
    int coolTime = 0;
    int needMoney = 0;

    static constexpr int kRowId = 1;

private:
    friend class ConfigKeyTable<MysteryBoxConfig>;
    MysteryBoxConfig() = default;
};
