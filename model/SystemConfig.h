/*
 * Declares the settings row that other code fetches with GameConfig::getRow and kRowId, as
 * SystemOrder does. The initial values matter: they are what the client runs on for any key the
 * record leaves out, so changing one changes behaviour without any change in the data.
 */
#pragma once

#include <string>

#include "model/GameConfig.h"

// The server's switches, timings, limits and text lists for the whole client (the single row 1). Every key
// is optional: a missing one keeps the default below.
class SystemConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "SystemConfig";
    static constexpr const char* kStoredTableName = "SystemConfig";
    // Lookups and the constructor share this id; they must agree for the row to be found.
    static constexpr int kRowId = 1;

    static SystemConfig* generateByAmf(mox::MoxASObject* node);

    int freeGold = 1;
    int needBackKey = 1;
    int rouletteNeedMoney = 0;
    int maxLevel = 99;
    int showAD = 0;
    int showRateLevel = 100;
    int facebookEnable = 0;
    int showReward = 0;
    int updateTime = 0;
    int userDymanicSeconds = 0;
    int shopIsVisible = 1;
    std::string serverID;
    int startTx = 0;
    int startTy = 0;
    int initTW = 0;
    int initTH = 0;
    int unlockLevelForStar = 0;
    std::string initRoadInfo;
    std::string initObstacleInfo;
    std::string orderLimits;
    int orderCoolSeconds = 0;
    // At 0, the default, speedUpPrice returns 0, so a cart order's cool time has no price until a
    // rate is set.
    int orderSpeedCancelTime = 0;
    std::string npcOrderNums;
    int npcOrderUnlockLevel = 0;
    int npcOrderCoolSeconds = 0;
    int carTransTime = 30;
    int npcExploreSpeedTime = 0;
    int cloverAddition = 0;
    int npcRecoverMoney = 0;
    int moneyToGold = 0;
    int friendLimit = 0;
    int extendFriendMoney = 0;
    int limitOrderNeedMoney = 0;
    int needLocalNotification = 1;
    int levelForBuildGuild = 0;
    int levelForJoinGuild = 0;
    int buildGuildGold = 0;
    int buildGuildMoney = 0;
    int guildMaxLevel = 0;
    int buyHeadMoney = 0;
    int zpCarLevelTime = 20;
    // 0 here does not mean that visitors leave at once; SystemOrder::refreshOrder treats it as not
    // set.
    int npcOrderWaitSeconds = 0;
    std::string unplaceInfo;
    int lipinkaMaxLimit = 40;
    int showPlayerDetail = 0;
    int getFreeMoneyMaxTime = 99;
    int thanksCardTime = 30;
    int canbuyHeadCount = 10;
    int stage1Seconds = 10;
    int stage2Seconds = 10;
    int ysAnimalRate = 30;
    int autoHideTime = 30;
    int tickTime = 0;
    int commitTime = 3;
    int showReqTime = 3;
    int restartWaitTime = 30;
    float soundSeconds = 3.0f;
    std::string cardRates;
    int noRechargeShowAdTime = 600;

private:
    friend class ConfigKeyTable<SystemConfig>;
    // generateByAmf reads no "gid" key, so the id has to be set here.
    SystemConfig() { gid = kRowId; }
};
