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
class SimplePlayerInfo;

// The player's friends, pending requests, the friend limit and a flag word per friend.
class PlayerFriendInfo : public GameObject {
public:
    static PlayerFriendInfo* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~PlayerFriendInfo() override;

    engine::RefPtr<engine::Array> friendList;
    engine::RefPtr<engine::Array> reqFriendList;
    engine::RefPtr<engine::Dictionary> flags;
    int maxFriend = 0;

    // Flag bits of a friend's word.
    enum FriendOptType { kLikedByMe = 0, kLikedMe = 1 };

    bool checkIsFriend(const std::string& name) const;
    bool checkIsReqFriend(const std::string& name) const;
    // Whether the name may be added; a refusal shows its reason as a tip when showTip is set.
    bool checkCanAddFriend(const std::string& name, bool showTip) const;
    void addToFriendList(const std::string& name);
    void addToFriendList(SimplePlayerInfo* info);
    // Appends the name when absent, past the limit.
    void addToFriendListWithLimitCheck(const std::string& name);
    void removeFriend(const std::string& name);
    void addReqFriend(const std::string& name);
    void addReqFriend(SimplePlayerInfo* info);
    void removeReqFriend(const std::string& name);
    // The farms to visit after / before the name's (empty at the ends).
    std::string getNextFriend(const std::string& name) const;
    std::string getLastFriend(const std::string& name) const;
    void setInfo(const std::string& name, int kind);
    void unSetInfo(const std::string& name, int kind);
    bool isInfoSet(const std::string& name, int kind);
    int infoNum(int kind) const;

private:
    static const ModelKeyTable<PlayerFriendInfo>& keys();
    friend class ModelKeyTable<PlayerFriendInfo>;
    PlayerFriendInfo() = default;
};
