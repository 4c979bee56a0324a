#pragma once

#include "app/SingletonSeam.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class Reward;

// The movers on the roads. Placeholder: the singleton the shell creates and destroys at a restart.
class MoveAbleManager : public SingletonSeam<MoveAbleManager> {
public:
    // The delivery cart: whether its figure is on the map, whether it is driving, the centre of its
    // start tiles on the map, its departure and the pop-up over it when a load is collected.
    virtual bool hasCar() const { return false; }
    virtual bool isCarMoving() const { return false; }
    virtual engine::Point getCarInitPosition() const { return {}; }
    virtual void showReadyToGoAni() {}
    virtual void showCarCollectEffect() {}
    // The figure of the visitor bringing an order (by the order's object id): on the map, where, and
    // sent walking back.
    virtual bool hasNpcForSystemOrder(int /*gid*/) const { return false; }
    virtual engine::Point getNpcPositionBySystemOrderGid(int /*gid*/) const { return {}; }
    virtual void moveBackNpc(int /*gid*/) {}
    // The mystery-box figure leaves the map.
    virtual void removeSteryBox() {}
    // The gift figure that holds a reward letter (null when none stands on the map), and the gifts
    // rebuilt from the global state's reward letters.
    virtual engine::Node* getRewardNode(Reward* /*reward*/) const { return nullptr; }
    virtual void refreshRewardList() {}
};
