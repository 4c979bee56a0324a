// The map grid's edit mode: a placed building picked up follows the finger, turns or is stored with the
// buttons of the edit overlay, and takes its new place (or goes back) when edit mode ends.
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GridLayer.h"
#include "world/KindSupport.h"
#include "world/MapEditLayer.h"

namespace mox {

void GridLayer::enterEditMode() {
    if (!selected_)
        return;
    kindsupport::playSound(kGetSound);
    removeBuild(selected_.get());
    mode_ = kEditMode;
    selected_->setPlacementTile(
        engine::Point(static_cast<float>(selected_->getTileX()), static_cast<float>(selected_->getTileY())));
    if (selected_->getParent())
        selected_->getParent()->reorderChild(selected_.get(), kEditingOrder);
    closeHomePanels();
    showEditLayer();
    selected_->showInEditAni();
    onObject_ = true;
    objectDrag_ = true;
}

void GridLayer::leaveEditMode() {
    engine::RefPtr<BuildingLayer> layer = std::move(selected_);
    Building* record = layer->getBuilding();
    const engine::Point tile = layer->getPlacementTile();
    const bool flipChanged = record && layer->isFlip() != (record->flip != 0);
    const bool changed = record && (static_cast<int>(tile.x) != record->tx ||
                                    static_cast<int>(tile.y) != record->ty || flipChanged);
    bool stored = false;
    if (changed && checkPlacement(layer.get(), tile)) {
        BuildingManager* manager = layer->getManager() ? layer->getManager() : BuildingManager::getInstance();
        stored = manager->changeBuildInfo(layer.get(), BuildingManager::kMove) != 0;
    }
    // A place or flip that could not be taken goes back to the record's.
    if (!stored && flipChanged)
        layer->setIsFlip(record->flip != 0);
    positionObject(layer.get(), engine::Point(static_cast<float>(layer->getTileX()),
                                              static_cast<float>(layer->getTileY())));
    applyBuild(layer.get());
    layer->setIsPlaceAble(true);
    layer->showNormalAni();
}

void GridLayer::editOpt(int op) {
    if (mode_ != kEditMode || !selected_)
        return;
    engine::RefPtr<BuildingLayer> layer = selected_;
    if (op == MapEditLayer::kTurn) {
        layer->setIsFlip(!layer->isFlip());
        layer->refreshPosition(true);
        layer->setIsPlaceAble(checkPlacement(layer.get(), layer->getPlacementTile()));
        kindsupport::playSound(kGetSound);
    } else if (op == MapEditLayer::kStore && layer->getConfig() && layer->getConfig()->checkCanRecyle()) {
        hideEditLayer();
        removeBuild(layer.get());
        BuildingManager* manager = layer->getManager() ? layer->getManager() : BuildingManager::getInstance();
        if (manager->changeBuildInfo(layer.get(), BuildingManager::kStore) != 0) {
            layer->removeFromParent();
            selected_ = nullptr;
            kindsupport::playSound(kPutSound);
        }
        // Refused: leaving edit mode puts the building back where its record says.
        enterNormalMode();
    }
}

void GridLayer::showEditLayer() {
    hideEditLayer();
    if (!selected_)
        return;
    editLayer_ = MapEditLayer::create();
    if (!editLayer_)
        return;
    addChild(editLayer_, kEditLayerZ);
    editLayer_->initWithBuild(selected_.get());
}

void GridLayer::hideEditLayer() {
    if (editLayer_) {
        editLayer_->retain();
        editLayer_->autorelease();  // its own button may be what closes it
        editLayer_->removeFromParent();
        editLayer_ = nullptr;
    }
}

}  // namespace mox
