/*
 * Fills the client's settings row from a decoded object, one key at a time. createRow makes the
 * row with the header's defaults, then each read passes the matching field to be overwritten.
 * Values are stored as they arrive, with no range check here, so code that divides by a setting or
 * adds it to a time must cope with 0 itself.
 */
#include "model/SystemConfig.h"

#include "net/codec/MoxASObject.h"

SystemConfig* SystemConfig::generateByAmf(mox::MoxASObject* node) {
    // The row id is fixed; the row reads no "gid" or "lockLevel" key.
    auto* row = createRow<SystemConfig>(node, false);
    // The reads below write through row, so a failed creation has to end here.
    if (row == nullptr)
        return nullptr;
    // Each key text must match the record's spelling exactly, odd ones such as
    // "userDymanicSeconds" included; correcting only the text would leave the field at its
    // default. A new setting needs both a field in the header and a line here.
    readInt(node, "freeGold", row->freeGold);
    readInt(node, "needBackKey", row->needBackKey);
    readInt(node, "rouletteNeedMoney", row->rouletteNeedMoney);
    readInt(node, "maxLevel", row->maxLevel);
    readInt(node, "showAD", row->showAD);
    readInt(node, "showRateLevel", row->showRateLevel);
    readInt(node, "facebookEnable", row->facebookEnable);
    readInt(node, "showReward", row->showReward);
    readInt(node, "updateTime", row->updateTime);
    readInt(node, "userDymanicSeconds", row->userDymanicSeconds);
    readInt(node, "shopIsVisible", row->shopIsVisible);
    readText(node, "serverID", row->serverID);
    readInt(node, "startTx", row->startTx);
    readInt(node, "startTy", row->startTy);
    readInt(node, "initTW", row->initTW);
    readInt(node, "initTH", row->initTH);
    readInt(node, "unlockLevelForStar", row->unlockLevelForStar);
    readText(node, "initRoadInfo", row->initRoadInfo);
    readText(node, "initObstacleInfo", row->initObstacleInfo);
    readText(node, "orderLimits", row->orderLimits);
    // SystemOrder::enterCoolTime adds this to the current time for cart orders; visitor orders use
    // npcOrderCoolSeconds instead.
    readInt(node, "orderCoolSeconds", row->orderCoolSeconds);
    // The number of cooling seconds that one unit of premium money buys off a cart order, so a
    // larger value makes skipping cheaper.
    readInt(node, "orderSpeedCancelTime", row->orderSpeedCancelTime);
    readText(node, "npcOrderNums", row->npcOrderNums);
    readInt(node, "npcOrderUnlockLevel", row->npcOrderUnlockLevel);
    readInt(node, "npcOrderCoolSeconds", row->npcOrderCoolSeconds);
    readInt(node, "carTransTime", row->carTransTime);
    readInt(node, "npcExploreSpeedTime", row->npcExploreSpeedTime);
    readInt(node, "cloverAddition", row->cloverAddition);
    readInt(node, "npcRecoverMoney", row->npcRecoverMoney);
    readInt(node, "moneyToGold", row->moneyToGold);
    readInt(node, "friendLimit", row->friendLimit);
    readInt(node, "extendFriendMoney", row->extendFriendMoney);
    readInt(node, "limitOrderNeedMoney", row->limitOrderNeedMoney);
    readInt(node, "needLocalNotification", row->needLocalNotification);
    readInt(node, "levelForBuildGuild", row->levelForBuildGuild);
    readInt(node, "levelForJoinGuild", row->levelForJoinGuild);
    readInt(node, "buildGuildGold", row->buildGuildGold);
    readInt(node, "buildGuildMoney", row->buildGuildMoney);
    readInt(node, "guildMaxLevel", row->guildMaxLevel);
    readInt(node, "buyHeadMoney", row->buyHeadMoney);
    readInt(node, "zpCarLevelTime", row->zpCarLevelTime);
    // Used for visitor orders whose template has no time limit; 0 makes SystemOrder fall back to
    // its own 180 seconds.
    readInt(node, "npcOrderWaitSeconds", row->npcOrderWaitSeconds);
    readText(node, "unplaceInfo", row->unplaceInfo);
    readInt(node, "lipinkaMaxLimit", row->lipinkaMaxLimit);
    readInt(node, "showPlayerDetail", row->showPlayerDetail);
    readInt(node, "getFreeMoneyMaxTime", row->getFreeMoneyMaxTime);
    readInt(node, "thanksCardTime", row->thanksCardTime);
    readInt(node, "canbuyHeadCount", row->canbuyHeadCount);
    readInt(node, "stage1Seconds", row->stage1Seconds);
    readInt(node, "stage2Seconds", row->stage2Seconds);
    readInt(node, "ysAnimalRate", row->ysAnimalRate);
    readInt(node, "autoHideTime", row->autoHideTime);
    readInt(node, "tickTime", row->tickTime);
    readInt(node, "commitTime", row->commitTime);
    readInt(node, "showReqTime", row->showReqTime);
    readInt(node, "restartWaitTime", row->restartWaitTime);
    // The one setting read as a float, so it can hold part of a second.
    readFloat(node, "soundSeconds", row->soundSeconds);
    readText(node, "cardRates", row->cardRates);
    readInt(node, "noRechargeShowAdTime", row->noRechargeShowAdTime);
    return row;
}
