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
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~EmployInfo() override;

    int lastEmployNpcRefreshTime = 0;
    engine::RefPtr<engine::Array> canEmployNpcList;  // NpcConfig kinds
    engine::RefPtr<engine::Array> employNpcList;     // PlayerExploreNPC
    std::string employNpcIndexInfo;
    int maxEmployNpcNum = 0;

private:
    static const ModelKeyTable<EmployInfo>& keys();
    friend class ModelKeyTable<EmployInfo>;
    EmployInfo() = default;
};
