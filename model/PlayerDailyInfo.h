#pragma once

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Array;
}
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The player's counters of the day.
class PlayerDailyInfo : public GameObject {
public:
    // Also stamps the load time with now.
    static PlayerDailyInfo* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~PlayerDailyInfo() override;

    int updateTime = 0;
    engine::RefPtr<engine::Array> visitFriends;
    engine::RefPtr<engine::Array> exploreHelpFriends;
    int loadTime = 0;  // whole seconds of the server clock when the record was read
    int freeMoney = 0;
    int freeMoneyTime = 0;

    void addExploreHelper(const std::string& name);
    void cancelExploreHelper(const std::string& name);
    bool checkFriendIsAlreadyHelper(const std::string& name) const;
    void addGetFreeMoney(int n);
    // Fewer claims today than the daily maximum.
    bool checkCanGetFreeMoney() const;

private:
    static const ModelKeyTable<PlayerDailyInfo>& keys();
    friend class ModelKeyTable<PlayerDailyInfo>;
    PlayerDailyInfo() = default;
};
