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
class ExploreConfig;
class PlayerExploreNPC;

// The exploration of one exploration building.
class PlayerExplore : public GameObject {
public:
    static constexpr int kIdle = 0;
    static constexpr int kExploring = 1;
    static constexpr int kFinished = 2;

    static PlayerExplore* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~PlayerExplore() override;

    int configId = 0;
    int status = 0;
    int startTime = 0;
    int useExtItem = 0;
    engine::RefPtr<engine::Array> npcList;
    std::string helpers;
    int exploreLevel = 0;
    int exploreNum = 0;
    std::string helperItems;
    int helperResult = 0;

    // Server second at which a running exploration ends; 0 when none runs.
    double finishTime() const;
    int speedFinisiNeedMoney() const;

    // A new idle record of a site with the host's next object id (the caller adds it to the player).
    static PlayerExplore* createNewByCID(int cid);
    ExploreConfig* getConfig() const;
    std::string getExploreLevelDesc() const;
    // 1 + the site thresholds reached by exploreNum.
    int canExplorMaxLevel() const;
    void setHelpers(const std::string& accountName, int npcId, int npcLevel);
    bool hasHelpers() const;
    std::string helperName() const;
    int helperNPCID() const;
    int helperNPCLevel() const;
    PlayerExploreNPC* getNpcByIndex(int i) const;
    int getNpcCount() const;
    int getGold() const;
    int getExp() const;
    // Every participant's item ids (one piece each): own adventurers in order, then the helper.
    engine::Array* getExplorItems() const;
    engine::Array* getHelperExplorItems() const;
    // Starts the exploration and rolls every participant's outcome and items with the shared draw:
    // per adventurer one roll then its drop draws, the helper last.
    void startExplore();
    void cancelExplore();

private:
    static const ModelKeyTable<PlayerExplore>& keys();
    friend class ModelKeyTable<PlayerExplore>;
    PlayerExplore() = default;
};
