#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "platform/SingletonSeam.h"
#include "state/ScreenSeams.h"

namespace engine {
class Array;
class Node;
}  // namespace engine
class MoveAbleSprite;
class Reward;

// The one keeper of the map's figures that are not buildings (the cart, visitors, the mystery box,
// gifts, wild animals, pets): it spawns the visitors and the wild animals, ticks every figure from the
// map tick, routes map taps to them, computes walking times, and holds the road rectangles and
// no-build points that building placement keeps free. Every figure of the list is a MapFigure: the
// tick and the tap routing ask each one for itself.
class MoveAbleManager : public SingletonSeam<MoveAbleManager>, public MoveAbleManagerSeam {
public:
    // The wild animals come at most once this often; expired visitor orders are cancelled one this
    // often; visitors are spawned one this often unless late.
    static constexpr double kWildAnimalSeconds = 1800;
    static constexpr double kCancelSeconds = 20;
    static constexpr double kSpawnSeconds = 10;

    MoveAbleManager();
    ~MoveAbleManager() override;

    // The mover list: made on the first registration, emptied at every farm load. The map grid adds
    // and removes the nodes on the map itself.
    void addMoveAnimal(engine::Node* node);
    void removeMoveAnimal(engine::Node* node);
    // Also forgets the tutorial's figure and resets the wild-animal clock.
    void removeAllMoveAnimal();
    // In registration order; null before the first registration.
    engine::Array* getMoveAnimalList() const { return movers_.get(); }

    // Per map tick: the visitors, every figure, the wild animals; nothing while the farms switch.
    virtual void tick(float seconds);
    // A tap on the map: true when a figure under it took it (in list order).
    virtual bool click(const engine::Point& screen);
    // Seconds a figure of a kind takes between two map points: a move of mode 1 (walk) or 2 (run)
    // covers 64 points a second, any other mode 160; pets (animal kinds of a type other than 1) go
    // twice as fast.
    static float needTimeToMove(int kind, const engine::Point& from, const engine::Point& to, int mode);

    // Look-ups in list order; null without a list.
    MoveAbleSprite* getCarSp() const;
    MoveAbleSprite* getSteryBox() const;
    MoveAbleSprite* getNpcSpBySystemOrderGid(int gid) const;
    MoveAbleSprite* getNpcSpBySystemOrderId(int cid) const;
    MoveAbleSprite* getNodeByTileXAndTileY(int kind, int x, int y) const;
    engine::Node* getRewardNode(Reward* reward) const override;
    // The box leaves the list and the map.
    void removeSteryBox() override;

    // A gift for a reward letter (not while visiting), and every gift rebuilt from the live letters.
    void addRewardSp(Reward* reward) override;
    void refreshRewardList() override;
    // Where the next gift stands: on the row below the achievement board, from its last column back.
    engine::Point getNoRewardPosition() const;

    // The cart's home tile: the host's order board (kind 1009) plus (2, 1), also while visiting;
    // without a host or a board, the tile at the middle of the screen.
    engine::Point getCarInitPosition() const override;

    // The roads of the settings' "initRoadInfo" ("x:y:w:h" joined by ";"); read again while none came.
    void initRoadInfo();
    // Whether the rectangle overlaps a road (touching one does not count).
    bool checkInRoad(const engine::Rect& rect);
    bool checkInRoad(int x, int y, int w, int h);
    // Whether a no-build point of the settings' "unplaceInfo" ("x:y" joined by ";") lies in the
    // rectangle, far edges included.
    bool checkIsInSpecialArea(const engine::Rect& rect);
    // Strict overlap: rectangles that only share an edge do not overlap.
    static bool intersectsRect(const engine::Rect& a, const engine::Rect& b);

    // What the core asks of the cart and the visitors.
    bool hasCar() const override;
    bool isCarMoving() const override;
    void showReadyToGoAni() override;
    void showCarCollectEffect() override;
    bool hasNpcForSystemOrder(int gid) const override;
    engine::Point getNpcPositionBySystemOrderGid(int gid) const override;
    void moveBackNpc(int gid, int cancelled) override;

    // Each visitor made takes the next number; it picks the visitor's speed.
    int nextVisitorNumber() { return ++visitorCount_; }
    double getLastWildAnimalTime() const { return lastWildAnimalTime_; }

private:
    // The visitor step of the tick: cooled orders return, expired ones leave (at home, one each
    // kCancelSeconds), and the orders without a figure get one.
    void checkSystemOrders(double now);
    void spawnWildAnimals(double now);
    // The list as it stands, each entry held, for a pass that may change the list.
    std::vector<engine::RefPtr<engine::Node>> snapshot() const;
    // Whether a snapshot's entry is still listed: a figure removed during the pass is skipped.
    bool stillListed(engine::Node* node, unsigned removalsBefore) const;

    std::vector<engine::Rect> roads_;
    std::vector<engine::Point> noBuildPoints_;
    engine::RefPtr<engine::Array> movers_;
    unsigned removals_ = 0;  // counts every removal, so a pass knows whether its snapshot is stale
    double lastWildAnimalTime_ = 0;
    double lastCancelTime_ = 0;
    double lastSpawnTime_ = 0;
    int visitorCount_ = 0;
};
