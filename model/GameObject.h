#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace mox {
class MoxASObject;
}

// Base of every player-owned model object: the object id and the two texts every record carries.
class GameObject : public engine::Ref {
public:
    int gid = 0;
    std::string name;
    std::string desc;

    // Fills gid, name and desc of an existing object from the keys the node carries.
    static void generateGameObjectByAmf(mox::MoxASObject* node, GameObject* object);

protected:
    GameObject() = default;
};
