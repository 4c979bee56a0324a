#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// An order of a walking visitor (type 2) or of the delivery cart (type 4).
class SystemOrder : public GameObject {
public:
    static SystemOrder* generateByAmf(mox::MoxASObject* node);
    ~SystemOrder() override;

    int cid = 0;
    int status = 0;
    int createTime = 0;
    int coolTime = 0;
    int leaveTime = 0;
    int exp = 0;
    int gold = 0;
    int card = 0;
    std::string needItems;
    int npcId = 0;
    int type = 0;
    int arrivalTime = 0;  // set by the movers when the visitor first walks onto the map; never sent

private:
    friend class ModelKeyTable<SystemOrder>;
    SystemOrder() = default;
};
