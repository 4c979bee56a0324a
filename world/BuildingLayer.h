#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}
class Building;
class BuildingConfig;
class BuildingManager;

// The map object of one building: its tile rectangle (from its record, or from a placement tile while
// it is being placed), turned when flipped, and its picture standing on its footprint. The building
// kinds draw their own pictures and states on this base.
class BuildingLayer : public engine::Layer {
public:
    static BuildingLayer* create();
    ~BuildingLayer() override;
    // Makes the content layer every picture is drawn into.
    bool init() override;

    // Resets the picture, picks the kind's manager and sizes the layer to its footprint; then draws
    // the kind's picture (BuildingConfig::getImage for the plain layer).
    virtual void showImage();
    // Takes a placed building: its record and table row (both held), its flip, its picture.
    virtual void initWithBuild(Building* building);
    // A building bought in the shop, not yet placed: the row only, unturned.
    void initWithBuildConfig(BuildingConfig* config);

    // Per frame, with a record: the kind manager's step.
    void tick(float seconds);

    Building* getBuilding() const { return building_.get(); }
    BuildingConfig* getConfig() const { return config_.get(); }
    BuildingManager* getManager() const { return manager_; }
    // The record's status; -1 without a record.
    int getStatus() const;

    // Turns the building (tile width and height swap) and redraws it.
    void setIsFlip(bool flipped);
    bool isFlip() const { return flipped_; }
    // The tile while being placed or edited.
    void setPlacementTile(const engine::Point& tile) { placementTile_ = tile; }
    const engine::Point& getPlacementTile() const { return placementTile_; }

    // The tile rectangle: the record's tile, else the placement tile; the row's footprint, turned
    // when flipped.
    int getTileX() const;
    int getTileY() const;
    int getTileWidth() const;
    int getTileHeigth() const;
    // Puts the layer's left-bottom corner at its rectangle, at the placement tile or the record's.
    void refreshPosition(bool usePlacement);
    // The centre of the tile rectangle, where effects and fly-offs start.
    engine::Point getPositionForAni() const;
    // Whether a tile lies on the footprint (a building being placed counts from its placement tile).
    bool isInRect(const engine::Point& tile) const;

protected:
    BuildingLayer();

    engine::Layer* contentLayer_ = nullptr;  // a child
    engine::Sprite* imageSprite_ = nullptr;  // a child of the content layer, or none

private:
    void sizeContentLayer();

    engine::Point placementTile_;
    bool flipped_ = false;
    engine::RefPtr<Building> building_;
    engine::RefPtr<BuildingConfig> config_;
    BuildingManager* manager_ = nullptr;
};
