#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Dictionary;
}
namespace mox {
class MoxASObject;
}
class TurntableConfig;
template <typename T>
class ModelKeyTable;

// The player's lucky wheel.
class MyTurntable : public GameObject {
public:
    static MyTurntable* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~MyTurntable() override;

    int nextFreeTime = 0;
    int lastOpenTime = 0;
    int openTime = 0;
    int luckTimes = 0;
    std::string items;
    int freeTime = 0;
    int cid = 0;

    // A new wheel record (object id 1, all else empty); the caller stores it and refreshes it.
    static MyTurntable* create();
    // Renews the wheel once nextFreeTime has come: one free spin and fresh item sectors (the drop's draws).
    void refresh();
    // One spin over n + 2 sectors (one draw): "1" -> gold for lucky gold, "0" -> 1 for spin again, else
    // the sector's item id -> pieces. Null when the spin count is negative; empty for a missing sector.
    engine::Dictionary* open();
    // Buys a spin: 1 bought, 3 the premium purchase window was opened.
    int addFreeTime();
    int retryNeedMoney() const;
    int getLuckGold(int n) const;
    TurntableConfig* getConfig() const;

private:
    static const ModelKeyTable<MyTurntable>& keys();
    friend class ModelKeyTable<MyTurntable>;
    MyTurntable() = default;
};
