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

// The one keeper of the map's figures that are not buildings (the cart, visitors, the mystery box,
// gifts, wild animals, pets), and of the road rectangles and no-build points that building placement
// keeps free. The figures themselves, their tick, taps and the gifts come with the movers; until then
// those operations answer as if no figure stood on the map.
class MoveAbleManager : public SingletonSeam<MoveAbleManager>, public MoveAbleManagerSeam {
public:
    MoveAbleManager();
    ~MoveAbleManager() override;

    // The mover list: made on the first registration, emptied at every farm load. The map grid adds
    // and removes the nodes on the map itself.
    void addMoveAnimal(engine::Node* node);
    void removeMoveAnimal(engine::Node* node);
    void removeAllMoveAnimal();
    // In registration order; null before the first registration.
    engine::Array* getMoveAnimalList() const { return movers_.get(); }

    // Per map tick: the visitors, every figure, the wild animals.
    virtual void tick(float /*seconds*/) {}
    // A tap on the map: true when a figure took it.
    virtual bool click(const engine::Point& /*screen*/) { return false; }
    // Rebuilds the gifts of the reward letters.
    void refreshRewardList() override {}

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

private:
    std::vector<engine::Rect> roads_;
    std::vector<engine::Point> noBuildPoints_;
    engine::RefPtr<engine::Array> movers_;
};
