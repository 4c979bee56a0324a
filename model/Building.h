#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Array;
}
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;
class Animal;
class BuildingConfig;

// A building the player owns, placed on the map or kept in storage, with its production queue,
// animals, capacity and stars.
class Building : public GameObject {
public:
    // Building status.
    static constexpr int kUnderConstruction = 0;
    static constexpr int kBuilt = 1;
    static constexpr int kIdle = 2;
    static constexpr int kProducing = 3;
    static constexpr int kRipe = 4;
    static constexpr int kWithered = 5;
    static constexpr int kWaitingForHelp = 6;
    static constexpr int kHelped = 7;
    static constexpr int kWitheredForGood = 8;
    static constexpr int kNeedsRepair = 9;
    static constexpr int kNoObstacleIndex = -1;

    static Building* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    // A new building of a kind with the given object id, construction started at startTime.
    static Building* create(int kind, int objectId, int startTime);
    // An initial obstacle from one "kind:column:row" entry; null when the entry does not have three fields.
    static Building* createTempBuildForBlock(int index, const std::string& entry);
    ~Building() override;

    int cid = 0;
    int tx = 0;
    int ty = 0;
    int flip = 0;
    int level = 0;
    int dogFood = 0;
    engine::RefPtr<engine::Array> productList;      // finished products (item ids) to collect
    engine::RefPtr<engine::Array> waitProductList;  // queued behind the current one
    int productTime = 0;
    int productCID = 0;
    int productTotal = 0;
    int createTime = 0;
    int status = kUnderConstruction;
    engine::RefPtr<engine::Array> aniList;  // Animal
    int extCapacity = 0;
    int collectNum = 0;
    std::string helperName;
    double helpTime = 0;
    int obstacleIndex = kNoObstacleIndex;

    BuildingConfig* getConfig() const;
    int getTW() const;
    int getTH() const;

    // Production.
    bool checkCanProduct(int id) const;
    void product(int id);
    void directProduct();
    void finishCurProduct();
    void speedUpCurProduct();
    engine::Array* getCanOutPutList() const;
    std::string getProductName() const;
    bool canCollect() const;
    int getFoodStage() const;

    // Times and speed-up prices (whole seconds, never negative).
    int needTimeToBuildFinish() const;
    int needMoneyToSpeedBuildFinish() const;
    bool canFinishBuildingCreate() const;
    int needTimeToProductFinish() const;
    int needMoneyToSpeedProductFinish() const;
    int needTimeToExploreFinish() const;
    int needMoneyToExploreFinish() const;

    // Animals.
    void addAnimal(Animal* animal);
    Animal* getAnimalByOid(int oid) const;
    void getAnimalFullLessTime(int& minLeft, int& kind) const;

    // Capacity.
    int getFreeCapacity() const;
    bool checkCapacityEnough(int n) const;
    bool checkCanAddAnimal(int id) const;
    int getCapacityLeft() const;
    int needMoneyToAddCapacity() const;
    int maxCollectTime() const;
    int maxProductTime() const;

    // Stars.
    int curStarLevel(bool shown) const;
    int getStarExp(int n) const;
    void addStarExp(int n);
    int getSpeedStarNeedMoney() const;
    std::string getCurShowStar() const;
    bool canShowStar() const;
    int curEffect(int id) const;
    int getStarEffValue(int n) const;
    int getStarEffId(int n) const;
    std::string getStarEffDesc(int n, const std::string& buildingName) const;

    bool canSendThanksToHelper() const;

    // Pet bowls 0 to 31.
    void setHasDogFood(int n);
    void setNoDogFood(int n);
    bool hasDogFood(int n) const;
    int postionToPutFood() const;

private:
    static const ModelKeyTable<Building>& keys();
    friend class ModelKeyTable<Building>;
    Building() = default;

    int animalCount() const;
    int queueLength() const;
    // Experience of this kind's stars held by the host (or the shown player).
    int starExperience(bool shown) const;
};
