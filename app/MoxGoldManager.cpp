/*
 * Clears the pending purchase record by saving over its file.
 */
#include "app/MoxGoldManager.h"

#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"

void MoxGoldManager::clearBuyIngotInfo() {
    velqourn_SaveFile(moneyInfoSaveFile, "", 0);
}
