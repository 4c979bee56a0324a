/*
 * Maps the name of a configuration table to the function that builds one of its rows from an AMF
 * node. A fixed list pairs the kTableName of a row class with a wrapper around that class's
 * generateByAmf, and the lookup walks the list until a name matches. Callers can thus build rows
 * as GameConfig without knowing the row class. The list is a compile-time constant, so a lookup
 * needs no set-up call before it.
 */
#include "model/ConfigRowFactory.h"

#include <utility>

#include "model/AchievementConfig.h"
#include "model/BuildingConfig.h"
#include "model/CardBonusConfig.h"
#include "model/CollectDropConfig.h"
#include "model/DropConfig.h"
#include "model/EmployHouseConfig.h"
#include "model/ExpansionConfig.h"
#include "model/ExploreConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/GranaryConfig.h"
#include "model/GuildLvDataConfig.h"
#include "model/GuildPositionConfig.h"
#include "model/IngotConfig.h"
#include "model/ItemConfig.h"
#include "model/LevelRewardConfig.h"
#include "model/MoneyToGoldConfig.h"
#include "model/MysteryBoxConfig.h"
#include "model/NpcConfig.h"
#include "model/OfferConfig.h"
#include "model/PaperConfig.h"
#include "model/PlayerExpSheetConfig.h"
#include "model/RoadsideShopConfig.h"
#include "model/SystemActivityConfig.h"
#include "model/SystemConfig.h"
#include "model/SystemMailConfig.h"
#include "model/SystemOrderConfig.h"
#include "model/TurntableConfig.h"
#include "model/WarehouseConfig.h"

namespace {

// Gives all row classes one common function type. A pointer to a function returning DropConfig*
// does not convert to one returning GameConfig*, although the returned pointer itself does, so
// that conversion has to happen inside a function.
template <typename Row>
GameConfig* generate(mox::MoxASObject* node) {
    return Row::generateByAmf(node);
}

// A new row class needs an entry here, or the lookup answers null for its table. Each name is
// taken from the class itself, so a renamed table needs no change in this list.
constexpr std::pair<std::string_view, ConfigRowGenerator> kGenerators[] = {
    {IngotConfig::kTableName, &generate<IngotConfig>},
    {AchievementConfig::kTableName, &generate<AchievementConfig>},
    {BuildingConfig::kTableName, &generate<BuildingConfig>},
    {FeedAnimalConfig::kTableName, &generate<FeedAnimalConfig>},
    {ItemConfig::kTableName, &generate<ItemConfig>},
    {PlayerExpSheetConfig::kTableName, &generate<PlayerExpSheetConfig>},
    {RoadsideShopConfig::kTableName, &generate<RoadsideShopConfig>},
    {SystemConfig::kTableName, &generate<SystemConfig>},
    {LevelRewardConfig::kTableName, &generate<LevelRewardConfig>},
    {SystemOrderConfig::kTableName, &generate<SystemOrderConfig>},
    {NpcConfig::kTableName, &generate<NpcConfig>},
    {ExploreConfig::kTableName, &generate<ExploreConfig>},
    {DropConfig::kTableName, &generate<DropConfig>},
    {MysteryBoxConfig::kTableName, &generate<MysteryBoxConfig>},
    {OfferConfig::kTableName, &generate<OfferConfig>},
    {PaperConfig::kTableName, &generate<PaperConfig>},
    {TurntableConfig::kTableName, &generate<TurntableConfig>},
    {EmployHouseConfig::kTableName, &generate<EmployHouseConfig>},
    {CollectDropConfig::kTableName, &generate<CollectDropConfig>},
    {WarehouseConfig::kTableName, &generate<WarehouseConfig>},
    {GranaryConfig::kTableName, &generate<GranaryConfig>},
    {ExpansionConfig::kTableName, &generate<ExpansionConfig>},
    {MoneyToGoldConfig::kTableName, &generate<MoneyToGoldConfig>},
    {CardBonusConfig::kTableName, &generate<CardBonusConfig>},
    {GuildLvDataConfig::kTableName, &generate<GuildLvDataConfig>},
    {GuildPositionConfig::kTableName, &generate<GuildPositionConfig>},
    {SystemMailConfig::kTableName, &generate<SystemMailConfig>},
    {SystemActivityConfig::kTableName, &generate<SystemActivityConfig>},
};

}  // namespace

ConfigRowGenerator configRowGenerator(std::string_view tableName) {
    for (const auto& [name, generator] : kGenerators) {
        // Compares the text itself, letter case included, so "dropconfig" does not find
        // "DropConfig".
        if (name == tableName)
            return generator;
    }
    return nullptr;
}
