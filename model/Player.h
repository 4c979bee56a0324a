#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "model/GameObject.h"
#include "state/PlayerFacts.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
template <typename T>
class ModelKeyTable;
class Building;
class EmployInfo;
class Guild;
class GuildInfo;
class MysteryBox;
class MyTurntable;
class PlayerDailyInfo;
class PlayerExplore;
class PlayerExploreNPC;
class PlayerFriendInfo;
class PlayerOrder;
class PlayerOrderInfo;
class PlayerRecord;
class SimplePlayerInfo;
class SystemActivity;
class SystemOrder;

namespace mox {

class MoxASObject;

// The whole farm state of one player, with the rules that concern the player as a whole. The host
// player is re-published through GameData::setHostPlayer after every change.
class Player : public GameObject, public PlayerFacts {
public:
    // Reads a record into target; without a target into the host when the record's uuid is the host's,
    // else into a new player. Null for a null node.
    static Player* generateByAmf(MoxASObject* node, Player* target = nullptr);
    static Player* create();
    ~Player() override;

    // Writes every field the record holds into the record node, in place of the members of those
    // names (others stay): the server keeps a farm it changed so. toAmf: a new record (auto-released).
    void writeAmf(MoxASObject* record) const;
    MoxASObject* toAmf() const;

    int bonus = 0;
    int version = 0;
    int notifyOption = 0;
    int lastInvestmentTime = 0;
    std::string referralCode;
    std::string uuid;
    int money = 0;
    int gold = 0;
    long long lastLogin = 0;
    double createTime = 0;
    std::string cDeviceToken;
    int loginTotal = 0;
    engine::RefPtr<engine::Dictionary> goods;   // warehouse stock
    engine::RefPtr<engine::Dictionary> foods;   // granary stock
    engine::RefPtr<engine::Dictionary> others;  // every other stock
    int tutoStage = 0;
    int recharge = 0;
    int thirdPartType = 0;
    std::string thirdPartName;
    std::string thirdPartID;
    engine::RefPtr<engine::Array> buildList;        // Building, placed
    engine::RefPtr<engine::Array> recyBuildList;    // Building, in storage
    engine::RefPtr<engine::Array> sysOrderList;     // SystemOrder, delivery cart
    engine::RefPtr<engine::Array> sysNpcOrderList;  // SystemOrder, walking visitors
    engine::RefPtr<engine::Dictionary> npcFavor;
    engine::RefPtr<engine::Dictionary> archMap;
    std::string carInfo;
    int curOid = 0;
    int level = 0;
    int exp = 0;
    std::string showName;
    std::string loginName;
    int passwordChangeTime = 0;
    long long randomKey = 0;
    engine::RefPtr<engine::Array> exploreList;  // PlayerExplore
    int nextBuyOfferTime = 0;
    int offerId = 0;
    int buyMoneyOfferEndTime = 0;
    int moneyOffer = 0;
    int randomType = 0;
    engine::RefPtr<MysteryBox> mySteryBox;
    engine::RefPtr<MyTurntable> myTurntable;
    int imageId = 0;
    int buyHead = 0;
    engine::RefPtr<PlayerOrderInfo> orderInfo;
    int thanksCard = 0;
    int thanksEmail = 0;
    std::string firstHelpName;
    engine::RefPtr<PlayerRecord> pRecord;
    engine::RefPtr<engine::Array> expansionIds;
    engine::RefPtr<engine::Array> cleanObstacleInfo;
    engine::RefPtr<engine::Array> playerOrderList;  // PlayerOrder, roadside slots
    engine::RefPtr<PlayerFriendInfo> friendInfo;
    engine::RefPtr<engine::Dictionary> simpleFriendMap;  // account name -> SimplePlayerInfo
    engine::RefPtr<engine::Array> paperOrderList;        // PlayerOrder, newspaper listings (client)
    engine::RefPtr<PlayerDailyInfo> dailyInfo;
    engine::RefPtr<SystemActivity> curActivity;
    engine::RefPtr<SystemActivity> lastActivity;
    int benZanNum = 0;
    std::vector<std::string> needHelpNames;      // client
    std::map<int, int> newBuildCounts;           // client; entry 0 marks the counts as loaded
    engine::RefPtr<engine::Array> obstacleList;  // client; initial obstacles still standing
    engine::RefPtr<engine::Dictionary> buildStarExp;
    engine::RefPtr<GuildInfo> guildInfo;
    engine::RefPtr<Guild> guild;
    std::string treeNeedHelpIDS;
    std::string treeHelpInfos;
    engine::RefPtr<EmployInfo> employInfo;

    // Applies the two tree texts to the buildings.
    void handlerTreeInfo();
    // Sorts the building list and both order lists by object id.
    void handlerBuldingInfo();

    // The shared random draw: a when a equals b (nothing consumed), else a value from a to b - 1.
    int nextRandValue(int a, int b);
    // Index chosen by one shared draw over weights (the first whose running sum reaches the draw); -1
    // for no weights.
    int weightedPick(const std::vector<int>& weights);

    // Stocks and items (1 gold, 2 money, 3 experience).
    int getItems(int id) const;
    int getFoods(int id) const;
    int getGoods(int id) const;
    int getOthers(int id) const;
    void addFoods(int id, int n);
    void addGoods(int id, int n);
    void addOthers(int id, int n);
    bool checkEnoughForCID(int id, int n) const override;
    void addItems(int id, int n, bool show);
    void addItems(int id, int n, const engine::Point& from);
    // Spends without checking: callers check first.
    void useItems(int id, int n, bool show);
    void useItems(int id, int n, const engine::Point& at);
    void addExp(int n, bool show);
    void addExp(int n, const engine::Point& from);

    // Storage capacity.
    int foodsCount() const;
    int goodsCount() const;
    int foodsMax() const;
    int goodsMax() const;
    bool checkFoodsCapacityEnough(int n) const;
    bool checkGoodsCapacityEnough(int n) const;
    bool checkItemsCapacityEnough(int id, int n) const override;

    // Level and experience. validExp raises at most one level per call (once per publish).
    bool validExp();
    int getNextExp() const;
    int nextLevelNeedExp();

    // Buildings.
    int nextCurOid();
    void addBuilding(Building* building);
    void recyleBuilding(Building* building);
    void addBuildingToRecyle(Building* building);
    Building* getBuildByCid(int kind) const;
    Building* getBuildByOid(int oid) const;
    Building* myRecyBuildByCid(int kind) const;
    int myRecyBuildNumByCid(int kind) const;
    bool isBuildingFind(int kind) const;
    void addBuildStarExp(int kind, int n);
    int getBuildStarExp(int kind) const;
    void createObstacleBuild();
    bool isIndexClean(int index) const;
    void setIndexClean(int index);

    // Land.
    bool checkMapIsExpan(int id) const;
    bool checkIsInUnlockArea(const engine::Rect& rect) const;
    void expanMap(int id);

    // Orders, favours, friends and records.
    void addNpcFavor(int npc, int n);
    PlayerOrder* getOrderByIndex(int n) const;
    void changeOrderInfo(PlayerOrder* order);
    bool checkHasOrderSelled() const;
    bool playerNeedHelp(const std::string& accountName) const;
    void addNeedHelpName(const std::string& accountName);
    void removeNeedHelpName(const std::string& accountName);
    void addSimpleFrindInfo(SimplePlayerInfo* info);
    SimplePlayerInfo* getSimpleFriendInfo(const std::string& accountName) const;
    int getHasNewFriendAddReq() const;
    // Counts an operation; the collection drop that fell due, or null.
    engine::Dictionary* addPlayerOptTimes(int op, int sub, int n = 1);
    // Grants a drop (id text -> count) entry by entry, flying in from a point (the screen centre
    // without one); nothing for null.
    void addDropItems(engine::Dictionary* drop, const engine::Point& from);
    void addDropItems(engine::Dictionary* drop);
    int getPlayerOptTimes(int op, int sub) const;
    void addReceiveArch(int id, int value);
    // The first achievement (in table order) whose reward can be taken; 0 when none.
    int getCanRewardArchId() const;

    // Hired characters and explorations.
    PlayerExplore* myPlayerExploreByCid(int kind) const;
    PlayerExploreNPC* myPlayerExploreNPC(int oid) const;
    PlayerExploreNPC* myPlayerHelperExploreNPC() const;
    engine::Array* getCanExploreNpcList() const;
    bool canEmployMore() const;
    void addEmployNpc(PlayerExploreNPC* npc);
    bool fireEmployNpc(PlayerExploreNPC* npc);
    bool isAlreadyEmploy(int index) const;
    int nextFreeRefreshNpcTimeRetain() const;

    // Account, switches and offers.
    bool isNotifyEnable(int n) const override;
    bool needSecondConfirm() const override;
    bool isImageBuy(int k) const;
    std::string getHeadImage(int k) const;
    bool isNpcPlayer() const;
    bool hasGuild() const { return false; }
    bool isThreeDayNoRecharge() const override;
    int buyMoneyOfferTimeRetain() const;
    float getPersonlActivityAddFactor(int type, int addType) const;
    int getNewBuildCount(int tab);
    void setHasNewBuilding(int tab, int n);

    // What the shell reads.
    std::string accountName() const override { return name; }
    const std::vector<NotifyBuilding>* notifyBuildings() const override;
    std::vector<int> ownedAnimalTypes() const override;
    bool isActivityRunning() const override;
    std::string boundThirdPartId() const override { return thirdPartID; }

private:
    friend class ModelKeyTable<Player>;
    Player() = default;

    static const ModelKeyTable<Player>& keys();
    void addTo(engine::RefPtr<engine::Dictionary>& stock, int id, int n);
    void showGain(int id, int n, const engine::Point& from) const;
    void showSpend(int id, int n, const engine::Point& at) const;
    void loadNewBuildCounts();

    mutable std::vector<NotifyBuilding> notifyCache_;
};

}  // namespace mox
