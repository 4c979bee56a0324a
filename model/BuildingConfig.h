#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
class Building;

// One kind of building the player can own: footprint, kind, price, limits, outputs, stars.
class BuildingConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "BuildingConfig";
    static constexpr const char* kStoredTableName = "BuildingConfig";

    static BuildingConfig* generateByAmf(mox::MoxASObject* node);
    ~BuildingConfig() override;

    int tw = 0;
    int th = 0;
    int width = 0;
    int height = 0;
    int canWhirl = 0;
    int canMov = 0;
    int exp = 0;
    int buildTime = 0;
    std::string numLimits;
    int speedTime = 0;
    int outNum = 0;
    engine::RefPtr<engine::Array> output;
    int type = 0;
    int showType = 0;
    int showSubType = 0;
    int showIndex = 0;
    std::string capacity;
    std::string addCapacityMoney;
    int tool = 0;
    int removeTool = 0;
    int maxStar = 0;
    engine::RefPtr<engine::Array> starExp;
    std::string starEff;
    int starSpeedTime = 0;
    engine::RefPtr<engine::Array> states;
    int extGoldByNum = 0;
    int repairNeedGold = 0;
    std::string material;

    // Building type codes (`type`).
    static constexpr int kCropField = 0;
    static constexpr int kAnimalBuilding = 1;
    static constexpr int kMachine = 2;
    static constexpr int kFruitTree = 3;
    static constexpr int kDecoration = 4;
    static constexpr int kFunctionBuilding = 5;
    static constexpr int kObstacle = 6;
    // Kinds the rules name by id.
    static constexpr int kGranaryId = 1001;
    static constexpr int kWarehouseId = 1002;
    static constexpr int kWheelCarId = 1006;
    static constexpr int kFarmlandId = 10000;
    static constexpr int kFirstFenceId = 10049;
    static constexpr int kLastFenceId = 10052;

    // The most of this kind the player may own at the host's level; -1 for no limit.
    int getMaxNum() override;
    // Placed buildings of this kind on the host's farm (storage does not count); 0 without a host.
    int getCurNum() override;
    // n more fit under the limit at the host's level.
    bool checkNumLimit(int n);
    // The host's level has reached the kind and one more fits under the limit.
    bool checkCanBuild();
    // The price (id text -> count); gold grows by extGoldByNum for every copy already placed. Null
    // for an empty price or without a host.
    engine::Dictionary* getMaterial();
    // The gold of the price; 0 when it asks none.
    int createNeedGold();
    // Pictures and clip of the kind; a missing file falls back (see the .cpp).
    std::string getImage() override;
    std::string getImage1() const;
    std::string getIcon() const;
    std::string getAni() const;
    bool checkCanOutPut(int id) const;
    // A new building of this kind with the host's next object id, started now; null without a host.
    Building* createBuilding() const;
    // The needed items (id text -> count) that would use up the host's whole stock; farmland leaves out
    // seeds that a field is growing and items it cannot sow.
    engine::Dictionary* checkLastItemDict(engine::Dictionary* need) const;
    bool checkCanRecyle() const { return type == kDecoration; }
    bool isWeiQian() const { return gid >= kFirstFenceId && gid <= kLastFenceId; }
    // The first shop sub-tab from 1 to n whose bit is set in `showSubType`; 0 when none.
    int getDefaultSubType(int n) const;
    bool checkIsInSubType(int k) const;

private:
    friend class ConfigKeyTable<BuildingConfig>;
    BuildingConfig() = default;
};
