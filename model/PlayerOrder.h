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
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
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
    // Kept by the game only, never sent: the newspaper's listing was tapped (a visit to its owner).
    bool visited = false;
    // Copies every field of other but the object id and the two texts.
    void changeByOrder(const PlayerOrder* other);

    static constexpr int kEmpty = 0;
    static constexpr int kOnSale = 1;
    static constexpr int kSold = 2;

    // A new empty slot of the host's shop at a position (no object id).
    static PlayerOrder* createEmptyOrder(int position);
    // A placeholder slot of the shop window (statuses 5 and 6).
    static PlayerOrder* createTempOrder(int position, int status);
    // The slot name "<host account>_order_<position>".
    static std::string curName(int position);
    void changeToEmptyOrder();
    // The buyer's side of a purchase: the goods in, the gold out.
    void addToPlayer();
    bool isCurPlayerOrder() const;
    bool isOwnByName(const std::string& accountName) const { return ownName == accountName; }

private:
    static const ModelKeyTable<PlayerOrder>& keys();
    friend class ModelKeyTable<PlayerOrder>;
    PlayerOrder() = default;
};
