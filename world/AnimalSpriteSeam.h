#pragma once

#include "engine/base/Geometry.h"
#include "platform/Seam.h"

namespace engine {
class Node;
}
class BuildingLayer;
class FeedAnimalConfig;

// What the map's add mode and the drag-to-operate overlay ask of the animal figures (AnimalSprite,
// AnimalBuildLayer, AnimalStatusBar, AnimalBuildManager). Until the animals install theirs every
// answer is "no animal": nothing is placed, found or shown.
class AnimalSpriteSeam : public Seam<AnimalSpriteSeam> {
public:
    // An animal bought in the shop while it is being placed: its row, its tile, whether a tile lies
    // on it, moving it to a tile (AnimalSprite::refreshPosition(true)) and its placeable tint.
    virtual FeedAnimalConfig* getConfig(engine::Node* /*animal*/) { return nullptr; }
    virtual engine::Point getTile(engine::Node* /*animal*/) { return {}; }
    virtual bool isInRect(engine::Node* /*animal*/, const engine::Point& /*tile*/) { return false; }
    virtual void setTile(engine::Node* /*animal*/, const engine::Point& /*tile*/) {}
    virtual void setIsPlaceAble(engine::Node* /*animal*/, bool /*placeable*/) {}
    // The house's manager adds an animal of the kind (AnimalBuildManager::addAnimal); non-zero when
    // it did.
    virtual int addAnimal(BuildingLayer* /*house*/, int /*kind*/) { return 0; }

    // The animals of an animal building (AnimalBuildLayer): the figure of an animal by object id, the
    // object id of the animal standing on a tile (0 for none), and a figure's tile offset from the
    // building's tile.
    virtual engine::Node* getAnimalByOid(BuildingLayer* /*layer*/, int /*oid*/) { return nullptr; }
    virtual int getAnimalOidByTxAndTy(BuildingLayer* /*layer*/, const engine::Point& /*tile*/) { return 0; }
    virtual engine::Point getAnimalTileOffset(engine::Node* /*animal*/) { return {}; }
    // The status bar of a served animal (AnimalStatusBar::create and initWithAnimal), and its tick.
    virtual engine::Node* createStatusBar(engine::Node* /*animal*/, BuildingLayer* /*layer*/) {
        return nullptr;
    }
    virtual void tickStatusBar(engine::Node* /*bar*/, float /*seconds*/) {}
};
