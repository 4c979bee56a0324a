/*
 * Drives a field by the status in its record. A tick handles the one status it finds, so a field
 * passes through its life over several ticks, and taps and dragged items are judged by the same
 * status. A drag enters through optByItemConfig, which leads a ripe field to harvest and an idle
 * one to seed. Both change the record first, then send the command and publish; the ticks that
 * follow bring the crop's picture into line. Sowing may happen long after the drag, in the
 * callback handed to the material gate.
 */
#include "world/TuDiManager.h"

#include <optional>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/CropFieldActions.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "world/HomeLayer.h"
#include "world/KindSupport.h"
#include "world/TuDiBuildLayer.h"

namespace {

// The random picks below pass the lengths of these arrays, 2 and 3, as literal upper bounds, so a
// sound added or removed here needs its bound changed too.
constexpr const char* kHarvestSounds[] = {"Cropping01.wav", "Cropping02.wav"};
constexpr const char* kSeedSounds[] = {"Seeding01.wav", "Seeding02.wav", "Seeding03.wav"};
// The seeding gate opens its purchase window with the fly-in of what is bought.
constexpr int kAnimatedPurchase = 1;

}  // namespace

BuildingLayer* TuDiManager::createBuildInstance(BuildingConfig* /*config*/) {
    return TuDiBuildLayer::create();
}

void TuDiManager::tick(BuildingLayer* layer, float /*seconds*/) {
    auto* field = dynamic_cast<TuDiBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    if (!field || !building || !config)
        return;
    switch (building->status) {
        case Building::kUnderConstruction:
            // With createTime 1000 and buildTime 60, the field counts as built from second 1060
            // on.
            if (building->createTime + config->buildTime <= GameData::getInstance()->secondNow())
                field->changeBuildStatus(Building::kBuilt);
            break;
        case Building::kBuilt:
            field->changeBuildStatus(Building::kIdle);  // a field has no box to open
            break;
        case Building::kIdle:
            // After a harvest this clears the old crop's clip and file, without which the next
            // crop would not load its own. An idle record that has a crop moves on to growing
            // instead.
            if (building->productCID <= 0)
                field->removeFoodSprite();
            else
                field->changeBuildStatus(Building::kProducing);
            break;
        case Building::kProducing:
            buildingInProducting(field);
            break;
        case Building::kRipe:
            buildingInProductFinish(field);
            break;
        default:
            break;
    }
}

// The remaining time alone ends the growth. The call that finds none left only changes the status;
// the ripe clip is requested by the kRipe branch of tick.
void TuDiManager::buildingInProducting(TuDiBuildLayer* layer) {
    Building* building = layer->getBuilding();
    if (building->needTimeToProductFinish() > 0)
        layer->showStageImage(building->getFoodStage());
    else
        layer->changeBuildStatus(Building::kRipe);
}

void TuDiManager::buildingInProductFinish(TuDiBuildLayer* layer) {
    layer->showStageImage(TuDiBuildLayer::kRipeStage);
}

void TuDiManager::onClick(BuildingLayer* layer, const engine::Point& /*touch*/) {
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    HomeLayer* home = kindsupport::home();
    // On a visit a tap does nothing at all, not even the click sound.
    if (kindsupport::isVisiting() || !building || !config)
        return;
    layer->playNormalClickSound(0);
    switch (building->status) {
        case Building::kUnderConstruction:
        case Building::kProducing:
            if (home)
                home->showBuildCreateTime(layer);
            break;
        case Building::kBuilt:
            finishBuildingCreate(layer);
            break;
        case Building::kIdle:
            if (home)
                home->showOperateLayer(layer, building->getCanOutPutList(), 0);
            break;
        case Building::kRipe: {
            if (building->productCID <= 0 || !home)
                break;
            // The overlay opens even when the crop may not be collected or the config names no
            // tool; its list is then empty.
            engine::Array* items = building->canCollect() && config->tool > 0
                                       ? kindsupport::itemRows({config->tool})
                                       : engine::Array::create();
            home->showOperateLayer(layer, items, 0);
            break;
        }
        default:
            break;
    }
}

int TuDiManager::optByItemConfig(BuildingLayer* layer, ItemConfig* item, int /*unused*/) {
    auto* field = dynamic_cast<TuDiBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!field || !building || !item || !kindsupport::host())
        return kNothingDone;
    // The status chooses the action before the item is looked at: a seed dragged over a ripe field
    // reaches harvest and is turned away there, because it is not the field's tool.
    if (building->status == Building::kRipe)
        return harvest(field, item);
    if (building->status == Building::kIdle)
        return seed(field, item);
    return kNothingDone;
}

int TuDiManager::harvest(TuDiBuildLayer* layer, ItemConfig* tool) {
    Building* building = layer->getBuilding();
    BuildingConfig* config = layer->getConfig();
    if (tool->gid != config->tool)
        return kNothingDone;
    // A crop without a row of its own cannot be given: it is dropped (the server's field is
    // harvested with it), so the field can be sown again.
    ItemConfig* crop = model::itemRow(building->productCID);
    if (!crop) {
        engine::log("field %d: the crop %d has no item row, dropped", building->gid, building->productCID);
        building->status = Building::kIdle;
        building->productCID = 0;
        kindsupport::send(commandtext::harvestField(building->gid));
        kindsupport::publish();
        return kOperated;
    }
    GameData* data = GameData::getInstance();
    // Room for the whole outNum is required before the record is touched, so with a full storage
    // the crop stays on the field and can be harvested later.
    if (!data->checkCapacityEnough(crop->gid, config->outNum, true))
        return kStopDrag;  // the storage window is open
    const int field = building->gid;
    std::optional<CropFieldActions::Harvest> harvest =
        CropFieldActions::harvest(*kindsupport::host(), *building);
    if (!harvest)
        return kNothingDone;
    const engine::Point point = layer->getPositionForAni();
    kindsupport::playSound(kHarvestSounds[data->randomValue(0, 2)]);
    GameView* view = GameView::getInstance();
    // Start times of the fly-ins: with experience it goes at 0, the crop at 0.1 and the drops from
    // 0.2 on; without experience the crop goes at 0 and the drops from 0.1 on.
    float delay = 0;
    if (harvest->exp > 0) {
        view->showGetItemWithDelay(ItemConfig::kExperience, harvest->exp, point, 0);
        delay = kFlyInStep;
    }
    view->showGetItemWithDelay(harvest->crop, harvest->count, point, delay);
    kindsupport::showDropsWithDelay(harvest->drop.get(), point, delay + kFlyInStep, kFlyInStep);
    kindsupport::send(commandtext::harvestField(field));
    kindsupport::publish();
    return kOperated;
}

int TuDiManager::seed(TuDiBuildLayer* layer, ItemConfig* crop) {
    // Asked before the gate, so a field that cannot take this crop opens no confirmation or
    // purchase window.
    if (!CropFieldActions::canSow(*kindsupport::host(), *layer->getBuilding(), *crop))
        return kNothingDone;
    engine::RefPtr<engine::Dictionary> material = crop->getMaterial();
    // The callback captures this reference by value, which keeps the crop's row alive until the
    // gate answers.
    engine::RefPtr<ItemConfig> seedRow(crop);
    // The gate may call back much later (after the last-seed confirmation or a purchase): by then
    // the field may be sown, gone, or on a farm no longer shown.
    kindsupport::DeferredTarget target(layer);
    auto sow = [target, seedRow](int answer) {
        Building* field = target.building();
        // The order of the tests matters: the field pointer is used only after a positive answer
        // and once the target is known to be still shown. If any test fails, or sow itself
        // refuses, no command is sent and no sound is played.
        if (answer <= 0 || !target.stillShown() ||
            !CropFieldActions::sow(*kindsupport::host(), *field, *seedRow,
                                   target.layer()->getPositionForAni()))
            return;
        kindsupport::send(commandtext::seedField(field->gid, seedRow->gid));
        kindsupport::publish();
        kindsupport::playSound(kSeedSounds[GameData::getInstance()->randomValue(0, 3)]);
    };
    // This is the gate's answer for the drag, not proof that the crop was sown; only the callback
    // knows that.
    return ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(material.get(), sow,
                                                                        kAnimatedPurchase, true);
}

int TuDiManager::speedUpProduct(BuildingLayer* layer, int /*unused*/) {
    Building* building = layer ? layer->getBuilding() : nullptr;
    mox::Player* player = kindsupport::host();
    if (!building || !player || !model::itemRow(building->productCID))
        return kNothingDone;
    // Read before speedUp changes the record, because the amount is still needed for the display
    // afterwards.
    const int price = CropFieldActions::speedUpPrice(*building);
    // On refusal the purchase window opens and the method ends, so the server gets no command for
    // a speed-up that was not paid.
    if (!CropFieldActions::speedUp(*player, *building)) {
        WindowManagerSeam::get()->showBuyMoneyWindows();
        return kNothingDone;
    }
    // A price of 0 skips only the display; the command is still sent and the result is still
    // kOperated.
    if (price > 0)
        GameView::getInstance()->showDropItem(ItemConfig::kMoney, price, layer->getPositionForAni());
    kindsupport::publish();
    kindsupport::send(commandtext::speedUpField(building->gid));
    return kOperated;
}
