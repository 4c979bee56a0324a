#pragma once

#include <string>

#include "model/GameObject.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
namespace mox {
class MoxASObject;
}
class NpcConfig;
class PlayerExplore;
class SimplePlayerInfo;
template <typename T>
class ModelKeyTable;

// A hired adventurer, or a local copy of a friend's adventurer (never sent).
class PlayerExploreNPC : public GameObject {
public:
    static PlayerExploreNPC* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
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

    // A newly hired adventurer of a kind, with the host's next object id, hired now.
    static PlayerExploreNPC* create(NpcConfig* row);
    // Local copies of a friend's adventurer (no object id).
    static PlayerExploreNPC* createFriendNPC(SimplePlayerInfo* info);
    static PlayerExploreNPC* createFriendNPC(const std::string& accountName, int npcId, int level);

    NpcConfig* getConfig() const;
    // 1 + the thresholds reached; a friend's copy answers its given level.
    int curLevel() const;
    int nextLevelNeedValue() const;
    std::string getNextLevelDesc() const;
    float curExporeCostFactor() const;
    // The gain factor at a level, times typeFactor on explorations of the character's strong kind.
    float curExporeGetFactor(int kind, int level) const;
    engine::Dictionary* exploreNeedItems() const;
    int speedCoolTimeNeedMoney() const;
    void addToExpore(PlayerExplore* explore);
    engine::Array* getExploreItemIds() const;
    bool canFire() const;
    std::string getExploreResultDesc() const;
    std::string getImage() const;
    std::string getHeadImage() const;

private:
    static const ModelKeyTable<PlayerExploreNPC>& keys();
    friend class ModelKeyTable<PlayerExploreNPC>;
    PlayerExploreNPC() = default;
};
