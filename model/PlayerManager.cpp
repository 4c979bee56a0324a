/*
 * Gives the action methods their common steps, from reaching the host player to queuing a command.
 * An action typically fetches the host, runs the text guards or the payment, changes the player,
 * then calls queue and publish. The refusing helpers return a result code or false, so an action
 * can stop before it has changed anything. No state is kept here: the player, the settings and the
 * command queue are fetched through their owners on each call.
 */
#include "model/PlayerManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "model/CommandText.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

// The steps every action shares; the actions themselves live in the PlayerManager*.cpp topic files.

mox::Player* PlayerManager::host() {
    return model::hostPlayer();
}

SystemConfig* PlayerManager::settings() {
    return GameData::getSystemConfig();
}

// Returns kRefused so that an action can show the dialog and leave in one statement.
int PlayerManager::outOfStep() {
    GameData::getInstance()->throwDataNoSync();
    return kRefused;
}

void PlayerManager::queue(const commandtext::Command& command) {
    if (DataManager* commands = GameData::getInstance()->getDataManager())
        commands->addCommand(command.type, command.args.c_str(), command.immediate ? 1 : 0);
}

void PlayerManager::publish() {
    if (mox::Player* player = host())
        GameData::getInstance()->setHostPlayer(player);
}

void PlayerManager::tip(const char* key, const char* fallback) {
    TipManagerSeam::get()->showTipInfo(getLocalizedString(key, fallback));
}

// The host must exist, since it is used without a check; a short balance spends nothing.
int PlayerManager::payMoney(int price, const engine::Point* at) {
    if (!GameData::getInstance()->checkMoneyEnough(price))
        return kShort;
    if (at)
        host()->useItems(ItemConfig::kMoney, price, *at);
    else
        host()->useItems(ItemConfig::kMoney, price, true);
    return kDone;
}

int PlayerManager::activityBonus(int amount, float factor) {
    // With amount 25 and factor 1.25 the extra is 25 x 0.25 = 6.25, cut to 6.
    if (factor <= 1)
        return 0;
    return std::max(0, static_cast<int>(static_cast<float>(amount) * (factor - 1)));
}

bool PlayerManager::checkTypedText(std::string_view text) {
    if (commandtext::isSafeField(text))
        return true;
    tip("inputHasSeparator", "不能输入“,”或“|”");
    return false;
}

bool PlayerManager::checkReceivedText(std::string_view what, std::string_view text) {
    if (commandtext::isSafeField(text))
        return true;
    // Logs the kind of text and not its content, which may be a password. A string_view need not
    // end in a zero byte, hence the explicit length.
    engine::log("PlayerManager refused a received %.*s holding a separator", static_cast<int>(what.size()),
                what.data());
    return false;
}
