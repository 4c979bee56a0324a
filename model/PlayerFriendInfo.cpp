#include "model/PlayerFriendInfo.h"

#include "model/ModelKeyTable.h"

PlayerFriendInfo::~PlayerFriendInfo() = default;

PlayerFriendInfo* PlayerFriendInfo::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<PlayerFriendInfo>;
    static const K keys = {
        K::textList<&PlayerFriendInfo::friendList>("friendList"),
        K::textList<&PlayerFriendInfo::reqFriendList>("reqFriendList"),
        K::intMap<&PlayerFriendInfo::flags>("info"),
        K::integer<&PlayerFriendInfo::maxFriend>("maxFriend"),
    };
    return keys.create(node);
}
