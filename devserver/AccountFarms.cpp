/*
 * Switches the channel's single player record between accounts: enter loads a farm, puts the uuid
 * and name on it and saves it through keep.
 */
#include "devserver/AccountFarms.h"

#include "devserver/GameChannel.h"
#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

namespace devserver {

AccountFarms::AccountFarms(GameChannel& channel, AccountStore& store) : channel_(channel), store_(store) {}

void AccountFarms::enter(const AccountStore::Account& account) {
    {
        std::lock_guard lock(mutex_);
        // Has to be read before the first swap below, which overwrites the channel's record.
        if (!newFarmTaken_) {
            newFarm_ = channel_.playerRecordBytes();
            newFarmTaken_ = true;
        }
        if (playing_ == account.uuid)
            return;
        playing_ = account.uuid;
        const std::optional<AccountStore::Account> stored = store_.findByUuid(account.uuid);
        channel_.setPlayerRecordBytes(stored && !stored->farm.empty() ? stored->farm : newFarm_);
    }
    // Runs outside the lock: keep takes mutex_ itself, and a std::mutex must not be locked twice
    // by one thread.
    channel_.editPlayerRecord([&](mox::MoxASObject* record) {
        GameConfig::setMember(record, "uuid", mox::MoxASObject::objectWithString(account.uuid.c_str()));
        GameConfig::setMember(record, "name", mox::MoxASObject::objectWithString(account.name.c_str()));
        return true;
    });
    keep();
}

void AccountFarms::keep() {
    std::string playing;
    {
        std::lock_guard lock(mutex_);
        playing = playing_;
    }
    if (!playing.empty())
        store_.saveFarm(playing, channel_.playerRecordBytes());
}

}  // namespace devserver
