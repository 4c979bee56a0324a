#pragma once

#include <initializer_list>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
namespace commandtext {
struct Command;
}
namespace mox {
class GridLayer;
class Player;
}  // namespace mox
class Building;
class BuildingLayer;
class HomeLayer;
class ItemConfig;

// What the kind managers of crop fields, machines, trees, obstacles and decorations share: the host,
// the command queue, the panels of the home screen, guarded row look-ups and the guard of a deferred
// callback.
namespace kindsupport {

mox::Player* host();
bool isVisiting();
// Queues the command (batched, or at once when the command says so).
void send(const commandtext::Command& command);
// Re-publishes the host player (the level check and "PLAYER_INFO_CHANGE").
void publish();
HomeLayer* home();
mox::GridLayer* grid();
void playSound(const std::string& name);

// The rows of the ids that have one, in order (an auto-released array).
engine::Array* itemRows(std::initializer_list<int> ids);
// {id: count} as a material dictionary (auto-released).
engine::Dictionary* oneItem(int id, int count);
// Adds every item of a drop dictionary that the host can take (model::canBeGiven) with the queued
// fly-in from the point.
void addDrops(engine::Dictionary* drop, const engine::Point& from);
// The fly-ins of the items of a drop the host was given, each started at once and shown `step`
// seconds after the previous, the first after `delay`.
void showDropsWithDelay(engine::Dictionary* drop, const engine::Point& from, float delay, float step);

// What a deferred callback (the material gate's, when the player confirms or buys later) holds of
// the building it acts on. It may act only while that layer still stands on the map for the same
// record, on the same farm, at home.
class DeferredTarget {
public:
    explicit DeferredTarget(BuildingLayer* layer);

    bool stillShown() const;
    BuildingLayer* layer() const { return layer_.get(); }
    Building* building() const { return building_.get(); }

private:
    engine::RefPtr<BuildingLayer> layer_;
    engine::RefPtr<Building> building_;
    engine::RefPtr<mox::Player> farm_;
};

}  // namespace kindsupport
