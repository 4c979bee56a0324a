#pragma once

#include <string>

#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// A hired adventurer, or a local copy of a friend's adventurer (never sent).
class PlayerExploreNPC : public GameObject {
public:
    static PlayerExploreNPC* generateByAmf(mox::MoxASObject* node);
    ~PlayerExploreNPC() override;

    int configId = 0;
    int employTime = 0;
    int exploreNum = 0;
    int favor = 0;
    int nextExplorTime = 0;
    std::string exporeItems;
    int exporeId = 0;
    int exporeResult = 0;
    int isMainHelper = 0;
    std::string friendName;      // owner of a friend's copy
    std::string friendShowName;  // shown name of that owner
    int givenLevel = 0;          // a friend's copy: its owner's adventurer level
    bool isFriendCopy = false;

    // Whole seconds of rest left after an exploration, 0 when none.
    int retainCoolTime() const;
    // Free (on no exploration) and rested.
    bool canExploreNow() const;

private:
    friend class ModelKeyTable<PlayerExploreNPC>;
    PlayerExploreNPC() = default;
};
