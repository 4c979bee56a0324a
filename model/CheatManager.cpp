/*
 * Raises the host player's experience or money directly for development. Both methods change the
 * player first, then publish it through setHostPlayer, then queue the matching command.
 */
#include "model/CheatManager.h"

#include "model/CommandText.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "state/DataManager.h"
#include "state/GameData.h"

namespace {

constexpr int kDone = 1;
constexpr int kNoHost = 2;

void queue(const commandtext::Command& command) {
    // Without a data manager no command is queued, yet the local change stays and the caller still
    // returns kDone.
    if (DataManager* commands = GameData::getInstance()->getDataManager())
        commands->addCommand(command.type, command.args.c_str(), command.immediate ? 1 : 0);
}

}  // namespace

int CheatManager::cheatLevelUp() {
    GameData* data = GameData::getInstance();
    mox::Player* player = data->getPlayer();
    if (!player)
        return kNoHost;
    // Adds just the amount nextLevelNeedExp reports.
    player->addItems(ItemConfig::kExperience, player->nextLevelNeedExp(), false);
    data->setHostPlayer(player);
    queue(commandtext::cheatLevelUp());
    return kDone;
}

int CheatManager::cheatAddMoney(int amount) {
    GameData* data = GameData::getInstance();
    mox::Player* player = data->getPlayer();
    if (!player)
        return kNoHost;
    player->addItems(ItemConfig::kMoney, amount, false);
    data->setHostPlayer(player);
    queue(commandtext::cheatAddMoney(amount));
    return kDone;
}
