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

// The exploration of one exploration building.
class PlayerExplore : public GameObject {
public:
    static constexpr int kIdle = 0;
    static constexpr int kExploring = 1;
    static constexpr int kFinished = 2;

    static PlayerExplore* generateByAmf(mox::MoxASObject* node);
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

private:
    friend class ModelKeyTable<PlayerExplore>;
    PlayerExplore() = default;
};
