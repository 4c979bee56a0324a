#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// One roadside-shop slot, of the player's shop or of another player's listing.
class PlayerOrder : public GameObject {
public:
    static PlayerOrder* generateByAmf(mox::MoxASObject* node);
    ~PlayerOrder() override;

    int itemId = 0;
    int itemNum = 0;
    int gold = 0;
    int ad = 0;
    int status = 0;
    std::string buyName;
    std::string buyShowName;
    int buyTime = 0;
    int createTime = 0;
    int position = 0;
    std::string ownName;
    std::string ownShowName;
    // Copies every field of other but the object id and the two texts.
    void changeByOrder(const PlayerOrder* other);

private:
    friend class ModelKeyTable<PlayerOrder>;
    PlayerOrder() = default;
};
