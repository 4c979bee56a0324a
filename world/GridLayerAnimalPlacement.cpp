// The map grid's animal placement: the house an animal bought in the shop goes to, whether it may, and
// the purchase through the material gate when it is dropped.
#include "engine/base/Array.h"
#include "model/Building.h"
#include "model/ConsumeHelper.h"
#include "model/FeedAnimalConfig.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "world/AnimalBuildManager.h"
#include "world/AnimalSprite.h"
#include "world/BuildingLayer.h"
#include "world/GridLayer.h"
#include "world/KindSupport.h"

namespace mox {

namespace {

constexpr int kPoultry = 1;
// While the tutorial's animal purchase runs, a failed drop reopens the shop at its chicken.
constexpr int kTutorialAnimalSubStage = 8;
constexpr int kTutorialAnimalKind = 20000;

}  // namespace

void GridLayer::dropAnimal() {
    engine::RefPtr<AnimalSprite> animal = animalInPlacement_;
    BuildingLayer* house = getAddAnimalBuildingLayer();
    FeedAnimalConfig* row = animal->getConfig();
    if (row && checkAnimalCanPlace(house)) {
        // The gate may call back later (after a purchase): the house is found again by its
        // object id then, and only when it is still on the farm.
        const int houseId = house->getBuilding() ? house->getBuilding()->gid : 0;
        const int kind = row->gid;
        ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
            row->getMaterial(),
            [houseId, kind](int result) {
                if (result <= 0 || !GameView::exists())
                    return;
                mox::GridLayer* grid = GameView::getInstance()->getGridLayer();
                mox::Player* player = kindsupport::host();
                if (!grid || !player || !player->getBuildByOid(houseId))
                    return;
                auto at = grid->getBuildingTable().find(houseId);
                if (at == grid->getBuildingTable().end())
                    return;
                BuildingLayer* layer = at->second.get();
                // Only an animal building's manager takes animals in.
                auto* manager = dynamic_cast<AnimalBuildManager*>(layer->getManager());
                if (manager && manager->addAnimal(layer, kind) != 0)
                    kindsupport::playSound(kPutSound);
            },
            false, false);
        animal->removeFromParent();
        animalInPlacement_ = nullptr;
    } else if (TutoLayerSeam::get()->subStage == kTutorialAnimalSubStage) {
        showShopView(kTutorialAnimalKind);
    }
}

BuildingLayer* GridLayer::getAddAnimalBuildingLayer() {
    if (!animalInPlacement_)
        return nullptr;
    FeedAnimalConfig* row = animalInPlacement_->getConfig();
    const engine::Point tile = animalInPlacement_->getPlacementTile();
    BuildingLayer* under = getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y));
    if (!row || row->type == kPoultry)
        return under;
    auto accepts = [row](BuildingLayer* layer) {
        return layer && layer->getBuilding() && layer->getBuilding()->checkCanAddAnimal(row->gid);
    };
    // A pet: the house remembered for the next bought animal, the one under it, the host's first
    // building.
    const GameData* data = GameData::getInstance();
    if (data->animalBuildTileX > 0 && data->animalBuildTileY > 0) {
        if (BuildingLayer* remembered = getEntity(data->animalBuildTileX, data->animalBuildTileY);
            accepts(remembered))
            return remembered;
    }
    if (accepts(under))
        return under;
    if (mox::Player* player = kindsupport::host();
        player && player->buildList && player->buildList->count() > 0) {
        auto* first = dynamic_cast<Building*>(player->buildList->objectAtIndex(0));
        auto at = first ? objects_.find(first->gid) : objects_.end();
        if (at != objects_.end() && accepts(at->second.get()))
            return at->second.get();
    }
    return under;
}

bool GridLayer::checkAnimalCanPlace(BuildingLayer* house) {
    if (!house || !house->getBuilding() || !animalInPlacement_)
        return false;
    FeedAnimalConfig* row = animalInPlacement_->getConfig();
    if (!row || !house->getBuilding()->checkCanAddAnimal(row->gid))
        return false;
    if (row->type == kPoultry)
        return true;
    const engine::Point tile = animalInPlacement_->getPlacementTile();
    BuildingLayer* under = getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y));
    return !under || under == house;
}

}  // namespace mox
