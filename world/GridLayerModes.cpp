// The map grid's modes: add mode for a building or animal bought in the shop, and the return to normal
// mode that ends an add or an edit.
#include "engine/base/Integer.h"
#include "engine/core/NotificationCenter.h"
#include "state/ScreenSeams.h"
#include "world/AnimalSprite.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GridLayer.h"
#include "world/KindSupport.h"

namespace mox {

// The home screen observes "SHOW_SHOP_VIEW".
void GridLayer::showShopView(int kind) {
    engine::NotificationCenter::getInstance()->postNotification("SHOW_SHOP_VIEW",
                                                                engine::Integer::create(kind));
}

// Reached from touchEndHandler when a touch ends in add mode. Each path runs into the
// enterNormalMode at the bottom, which throws away whatever is still held in selected_ or
// animalInPlacement_.
void GridLayer::finishAdd() {
    // This call empties both selected_ and animalInPlacement_, so neither branch below runs and
    // the second enterNormalMode finds nothing to remove.
    if (!onObject_)
        enterNormalMode();  // the add is cancelled and the object removed
    if (selected_) {
        engine::RefPtr<BuildingLayer> layer = selected_;
        const engine::Point tile = layer->getPlacementTile();
        bool placed = false;
        // The rule is checked again at the drop; the flag set during the drag only drives how the
        // layer is shown.
        if (checkPlacement(layer.get(), tile)) {
            positionObject(layer.get(), tile);
            BuildingManager* manager =
                layer->getManager() ? layer->getManager() : BuildingManager::getInstance();
            placed = manager->changeBuildInfo(layer.get(), BuildingManager::kPlace) != 0;
        }
        if (placed) {
            kindsupport::playSound(kPutSound);
            applyBuild(layer.get());
            // Must be cleared before the final enterNormalMode, which would otherwise take the
            // newly placed building off the map. After a refusal it stays set for exactly that
            // removal.
            selected_ = nullptr;
            if (tutorialRuns())
                TutoLayerSeam::get()->next(false);
        } else {
            kindsupport::playSound(kCancelSound);
            if (int kind = TutoLayerSeam::get()->shopId; kind > 0)
                showShopView(kind);
        }
    } else if (animalInPlacement_) {
        dropAnimal();
    }
    enterNormalMode();
}

void GridLayer::enterAddMode() {
    mode_ = kAddMode;
    closeHomePanels();
}

void GridLayer::addNewBuild(BuildingLayer* layer, const engine::Point& screen) {
    if (!layer || !entityLayer_)
        return;
    // The member takes a reference first, so detaching the layer from its old parent below cannot
    // free it.
    selected_ = layer;
    enterAddMode();
    if (layer->getParent())
        layer->removeFromParentAndCleanup(false);
    entityLayer_->addChild(layer, kAddingOrder);
    const engine::Point tile = tileUnder(screen);
    layer->setPlacementTile(tile);
    layer->refreshPosition(true);
    layer->setIsPlaceAble(checkPlacement(layer, tile));
}

void GridLayer::addNewAnimal(AnimalSprite* animal, const engine::Point& screen) {
    if (!animal || !entityLayer_)
        return;
    animalInPlacement_ = animal;
    enterAddMode();
    if (animal->getParent())
        animal->removeFromParentAndCleanup(false);
    entityLayer_->addChild(animal, kAddingOrder);
    animal->setPlacementTile(tileUnder(screen));
    animal->refreshPosition(true);
}

// In edit mode leaveEditMode settles the building and empties selected_. Otherwise a held object
// is an unfinished add and is discarded. A building just stored by editOpt has already left
// selected_, so nothing happens to it here.
void GridLayer::enterNormalMode() {
    hideEditLayer();
    if (mode_ == kEditMode && selected_) {
        leaveEditMode();
    } else {
        if (selected_) {
            selected_->showNormalAni();
            selected_->removeFromParent();
            selected_ = nullptr;
        }
        if (animalInPlacement_) {
            animalInPlacement_->removeFromParent();
            animalInPlacement_ = nullptr;
        }
    }
    mode_ = kNormalMode;
}

}  // namespace mox
