#include "devserver/AccountFarms.h"

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

namespace devserver {

namespace {

void setText(mox::MoxASObject* record, const char* name, const std::string& value) {
    mox::MoxASObject* text = mox::MoxASObject::objectWithString(value.c_str());
    text->setMemberName(name);
    engine::Array* members = record->getChildren();
    for (std::size_t i = 0; i < members->count(); ++i) {
        if (record->getChildAt(i)->getMemberName() == name) {
            members->replaceObjectAtIndex(i, text);
            return;
        }
    }
    members->addObject(text);
}

}  // namespace

AccountFarms::AccountFarms(GameChannel& channel, AccountStore& store) : channel_(channel), store_(store) {}

void AccountFarms::enter(const AccountStore::Account& account) {
    {
        std::lock_guard lock(mutex_);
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
    channel_.editPlayerRecord([&](mox::MoxASObject* record) {
        setText(record, "uuid", account.uuid);
        setText(record, "name", account.name);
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
