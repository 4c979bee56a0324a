/*
 * Requests the daily record and moves waiting thank-you cards into the player's items, all at once
 * or not at all.
 */
#include "model/CommandText.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"

// The daily record and the thank-you gift cards that friends send.

namespace {

constexpr int kGiftCardItem = 8;

}  // namespace

int PlayerManager::getDailyInfoAction() {
    queue(commandtext::dailyInfo());
    return kDone;
}

int PlayerManager::getDailyLiPingCardAction() {
    mox::Player* player = host();
    SystemConfig* system = settings();
    if (!player || !system)
        return kRefused;
    if (player->thanksCard > 0) {
        // With a limit of 10, 8 cards held and 3 waiting, 11 exceeds 10: the claim is refused and
        // the 3 keep waiting.
        if (system->lipinkaMaxLimit < player->thanksCard + player->getItems(kGiftCardItem)) {
            tip("cradisInMaxNum", "超出上限，请先使用掉部分礼品卡");
            return kRefused;
        }
        player->addItems(kGiftCardItem, player->thanksCard, true);
        queue(commandtext::giftCards());
    }
    // Also reached with no cards waiting, which clears the thanks record without queuing a
    // command.
    player->thanksCard = 0;
    player->thanksEmail = 0;
    player->firstHelpName.clear();
    publish();
    return kDone;
}
