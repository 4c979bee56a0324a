#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Array;
}  // namespace engine
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The player's roadside shop state.
class PlayerOrderInfo : public GameObject {
public:
    static PlayerOrderInfo* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~PlayerOrderInfo() override;

    int maxCapacity = 0;
    int lastAdTime = 0;
    int adNums = 0;
    int orderSellNum = 0;
    int orderSellGold = 0;
    int orderBuyNum = 0;
    int orderBuyGold = 0;
    int lastReqOrderTime = 0;
    engine::RefPtr<engine::Array> reqOrderInfoList;

    // Owned slots plus the slots opened by the host's friend count.
    int curCapacity() const;
    int capacityAddByFriendNum() const;
    int nextCapacityNeedAddFriend() const;
    // The hint under the next friend slot; empty when none is left.
    std::string extDesc() const;
    int nextFreeAdRetainTime() const;
    int speedUpCoolTimeNeedMoney() const;
    int nextFreeRefreshRetainTime() const;
    // At least 1 (unless the cap is lower), at most the cap.
    int speedUpRefreshNeedMoney() const;

private:
    static const ModelKeyTable<PlayerOrderInfo>& keys();
    friend class ModelKeyTable<PlayerOrderInfo>;
    PlayerOrderInfo() = default;
};
