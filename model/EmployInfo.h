#pragma once

#include <string>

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

// The player's hiring state: the hire list, the hired adventurers and the slots.
class EmployInfo : public GameObject {
public:
    static EmployInfo* generateByAmf(mox::MoxASObject* node);
    ~EmployInfo() override;

    int lastEmployNpcRefreshTime = 0;
    engine::RefPtr<engine::Array> canEmployNpcList;  // NpcConfig kinds
    engine::RefPtr<engine::Array> employNpcList;     // PlayerExploreNPC
    std::string employNpcIndexInfo;
    int maxEmployNpcNum = 0;

private:
    friend class ModelKeyTable<EmployInfo>;
    EmployInfo() = default;
};
