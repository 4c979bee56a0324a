/*
 * Applies the commands for orders, reward letters and gift cards to an account's farm. A rule
 * takes its arguments from the Turn and returns false to refuse. The letters are the same for all
 * accounts; what differs is the list of claimed keys in turn.record, which rewardList() reads and
 * claimReward() extends. Orders and card exchanges are carried out by PlayerManager, which is
 * handed an order or a row id but not the turn's player.
 */
#include "devserver/OrderRules.h"

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "model/CardBonusConfig.h"
#include "model/GameConfig.h"
#include "model/ModelHelpers.h"
#include "model/PlayerManager.h"
#include "model/Reward.h"
#include "model/SystemOrder.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"

namespace devserver::orderrules {

namespace {

// The letters the loopback server mails to every account: premium money, and a gift whose first
// entry is not an item (the client shows the first entry that is one).
struct SampleLetter {
    // Names the letter in a claim and in the stored list, so it must be unique and contain no ";".
    const char* key;
    const char* title;
    const char* message;
    const char* items;
};
constexpr SampleLetter kLetters[] = {
    {"welcome-gift", "rewardLetter:title:1", "rewardLetter:message:1", "2:20"},
    {"harvest-gift", "rewardLetter:title:2", "rewardLetter:message:2", "5;5:20"},
};
// A letter may be claimed for this long from the server's clock.
constexpr long long kLetterSeconds = 30LL * 24 * 3600;
// The record's own key of the claimed letters ("key;key"), which only this server reads.
constexpr const char* kClaimedKey = "claimedRewardKeys";

// Serves both the mailed list and the payment of a claim, so a letter pays from the same fields it
// was shown with.
mox::MoxASObject* letterRecord(const SampleLetter& letter) {
    mox::MoxASObject* record = GameChannel::object(5);
    GameChannel::add(record, "title", mox::MoxASObject::objectWithString(letter.title));
    GameChannel::add(record, "message", mox::MoxASObject::objectWithString(letter.message));
    GameChannel::add(record, "rewardItems", mox::MoxASObject::objectWithString(letter.items));
    GameChannel::add(record, "rewardKey", mox::MoxASObject::objectWithString(letter.key));
    // Counted from the moment the record is built, so each new listing moves the end forward: 30 *
    // 24 * 3600 = 2592000 seconds from now.
    GameChannel::add(record, "endTime",
                     mox::MoxASObject::objectWithInt(static_cast<long long>(model::now()) + kLetterSeconds));
    return record;
}

std::vector<std::string> claimedKeys(mox::MoxASObject* record) {
    mox::MoxASObject* claimed = record ? record->valueForKey(kClaimedKey) : nullptr;
    // A missing record or key means that nothing has been claimed yet.
    if (!claimed)
        return {};
    return velquorn_split(GameConfig::textValue(claimed), ";");
}

bool isClaimed(mox::MoxASObject* record, const std::string& key) {
    for (const std::string& claimed : claimedKeys(record)) {
        if (claimed == key)
            return true;
    }
    return false;
}

}  // namespace

SystemOrder* orderOf(const mox::Player& player, int gid) {
    // sysOrderList is searched first and wins if both lists hold the gid. A null list is skipped
    // by the loop condition, and an entry of another class by the cast.
    for (engine::Array* list : {player.sysOrderList.get(), player.sysNpcOrderList.get()}) {
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto* order = dynamic_cast<SystemOrder*>(list->objectAtIndex(i));
            if (order && order->gid == gid)
                return order;
        }
    }
    return nullptr;
}

bool deliverOrder(AccountRules::Turn& turn) {
    SystemOrder* order = orderOf(turn.player, turn.numbers[0]);
    return order && PlayerManager::getInstance()->finishOrder(order, true) == PlayerManager::kDone;
}

bool rewardList(AccountRules::Turn& turn) {
    mox::MoxASObject* letters = mox::MoxASObject::objectArrayWithCapacity(std::size(kLetters));
    for (const SampleLetter& letter : kLetters) {
        if (!isClaimed(turn.record, letter.key))
            letters->getChildren()->addObject(letterRecord(letter));
    }
    // The reply is set even when all letters are claimed; its list is then empty.
    turn.reply = GameChannel::object(1);
    GameChannel::add(turn.reply, "rewardList", letters);
    return true;
}

bool claimReward(AccountRules::Turn& turn) {
    // Without a record the claim could not be remembered, so it is refused before anything is
    // paid.
    if (!turn.record || isClaimed(turn.record, turn.args))
        return false;
    for (const SampleLetter& letter : kLetters) {
        if (turn.args != letter.key)
            continue;
        engine::RefPtr<Reward> reward(Reward::generateByAmf(letterRecord(letter)));
        if (!reward)
            return false;
        reward->addToPlayer({});
        // Joined the way claimedKeys() splits it: after both letters, claimed in table order, the
        // value is "welcome-gift;harvest-gift".
        std::string claimed = GameConfig::textValue(turn.record->valueForKey(kClaimedKey));
        claimed += (claimed.empty() ? "" : ";") + turn.args;
        GameConfig::setMember(turn.record, kClaimedKey, mox::MoxASObject::objectWithString(claimed.c_str()));
        return true;
    }
    return false;
}

bool exchangeCards(AccountRules::Turn& turn) {
    auto* row = GameConfig::getRow<CardBonusConfig>(turn.numbers[0]);
    // Exactly enough cards will do: with needCard at 5, a farm with 5 goes on and one with 4 is
    // refused.
    if (!row || turn.player.getItems(CardBonusConfig::kGiftCard) < row->needCard)
        return false;
    // Enough cards pass the material gate at once, so the exchange runs inside the call.
    return PlayerManager::getInstance()->changeRewardByLPC(row->gid) == PlayerManager::kDone;
}

}  // namespace devserver::orderrules
