#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The player's friends, pending requests, the friend limit and a flag word per friend.
class PlayerFriendInfo : public GameObject {
public:
    static PlayerFriendInfo* generateByAmf(mox::MoxASObject* node);
    ~PlayerFriendInfo() override;

    engine::RefPtr<engine::Array> friendList;
    engine::RefPtr<engine::Array> reqFriendList;
    engine::RefPtr<engine::Dictionary> flags;
    int maxFriend = 0;

private:
    friend class ModelKeyTable<PlayerFriendInfo>;
    PlayerFriendInfo() = default;
};
