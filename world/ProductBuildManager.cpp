/*
 * Drives a production machine through its life: the tick moves the building's status on, a tap
 * collects a finished good or opens the production window, and that window calls back here to
 * queue an item or to finish the current one for money. MachineActions applies the rules of goods
 * and payment to the model; the code around it checks the arguments first, then refreshes the
 * icons, plays sounds, publishes the change and sends the command. Player actions change the model
 * before their command is sent. The tick itself sends none, so a product whose time has run out is
 * finished locally.
 */
#include "world/ProductBuildManager.h"

#include <optional>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/MachineActions.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "world/HomeLayer.h"
#include "world/KindSupport.h"
#include "world/ProductBuildLayer.h"

namespace {

constexpr const char* kCollectSounds[] = {"collection01.wav", "collection02.wav"};
// The index is the queue length modulo 3 (optByItemConfig), so the number of names and that
// divisor must change together.
constexpr const char* kQueueSounds[] = {"add_to_queue01.wav", "add_to_queue02.wav", "add_to_queue03.wav"};

}  // namespace

BuildingLayer* ProductBuildManager::createBuildInstance(BuildingConfig* /*config*/) {
    return ProductBuildLayer::create();
}

// The icons are children of the grid's effect layer, not of the machine, so a move does not carry
// them along. They are laid out again once the base class reports the move as done.
int ProductBuildManager::changeBuildInfo(BuildingLayer* layer, int how) {
    const int done = BuildingManager::changeBuildInfo(layer, how);
    if (done && how == kMove) {
        if (auto* machine = dynamic_cast<ProductBuildLayer*>(layer))
            machine->refreshProductInfo();
    }
    return done;
}

// Takes one status step per tick: an idle machine that has been given a product turns to
// kProducing now, and that product is first checked for completion in the next tick.
void ProductBuildManager::tick(BuildingLayer* layer, float /*seconds*/) {
    auto* machine = dynamic_cast<ProductBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!machine || !building)
        return;
    switch (building->status) {
        case Building::kUnderConstruction:
            if (building->needTimeToBuildFinish() < 1)
                machine->changeBuildStatus(Building::kBuilt);
            else
                machine->showCreateImage(BuildingLayer::kPictureUnderConstruction);
            break;
        // A finished construction does not open by itself: the tick just shows the waiting picture
        // until a tap runs finishBuildingCreate.
        case Building::kBuilt:
            machine->showCreateImage(BuildingLayer::kPictureWaitingToOpen);
            break;
        case Building::kIdle:
            if (building->productCID > 0)
                machine->changeBuildStatus(Building::kProducing);
            break;
        case Building::kProducing:
            // Nothing is finished while visiting. A product is done below one second: with 1 left
            // it still waits, with 0 it finishes.
            if (!kindsupport::isVisiting() && building->productCID > 0 &&
                building->needTimeToProductFinish() < 1) {
                building->finishCurProduct();
                machine->refreshProductInfo();
            }
            // productCID is read again after finishCurProduct, so a machine left without a product
            // goes idle in the same tick.
            if (building->productCID == 0)
                machine->changeBuildStatus(Building::kIdle);
            break;
        default:
            break;
    }
}

// A status above kProducing is ignored, as are taps while visiting. Idle and producing machines
// share the default branch, because goods finished earlier can be waiting in either state.
void ProductBuildManager::onClick(BuildingLayer* layer, const engine::Point& /*touch*/) {
    auto* machine = dynamic_cast<ProductBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (kindsupport::isVisiting() || !machine || !building || building->status > Building::kProducing)
        return;
    switch (building->status) {
        case Building::kUnderConstruction:
            kindsupport::playSound(kRepairingSound);
            if (HomeLayer* home = kindsupport::home())
                home->showBuildCreateTime(layer);
            break;
        case Building::kBuilt:
            finishBuildingCreate(layer);
            break;
        default:
            collectProduct(machine);
            break;
    }
}

// A successful collection ends the tap. With no good to give, or after the tip about full storage,
// control falls through to the click sound and the production window.
void ProductBuildManager::collectProduct(ProductBuildLayer* layer) {
    Building* building = layer->getBuilding();
    BuildingConfig* config = layer->getConfig();
    mox::Player* player = kindsupport::host();
    if (!building || !config || !player)
        return;
    // A finished good without a row of its own cannot be given: it is dropped (the server's list
    // drops it with the collect), so the goods behind it are not held up.
    while (true) {
        // The id is read before dropUngivable, which removes the good that the log line has to
        // name. A collect command goes out for each drop, and the loop ends when there is nothing
        // left to drop.
        const int ungivable = MachineActions::firstFinished(*building);
        if (!MachineActions::dropUngivable(*building))
            break;
        engine::log("machine %d: the finished good %d has no item row, dropped", building->gid, ungivable);
        kindsupport::send(commandtext::collectProduct(building->gid));
        layer->refreshProductInfo();
    }
    if (ItemConfig* item = model::itemRow(MachineActions::firstFinished(*building))) {
        const engine::Point point = layer->getPositionForAni();
        // False is taken as full storage: the good stays with the machine, and putType picks
        // whether the tip names the granary or the goods store.
        if (MachineActions::collect(*player, *building, point)) {
            layer->showProductCollectAni();
            kindsupport::playSound(kCollectSounds[GameData::getInstance()->randomValue(0, 2)]);
            kindsupport::publish();
            kindsupport::send(commandtext::collectProduct(building->gid));
            layer->refreshProductInfo();
            return;
        }
        if (item->putType == ItemConfig::kGranaryGoods)
            TipManagerSeam::get()->showTipInfo(getLocalizedString("foodCapacityIsMax", "粮仓已满"));
        else
            TipManagerSeam::get()->showTipInfo(getLocalizedString("goodCapacityIsMax", "货仓已满"));
    }
    layer->playNormalClickSound(building->productCID > 0 ? 1 : 0);
    if (HomeLayer* home = kindsupport::home())
        home->showProductView(layer);
}

int ProductBuildManager::optByItemConfig(BuildingLayer* layer, ItemConfig* item, int /*unused*/) {
    auto* machine = dynamic_cast<ProductBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    if (!machine || !building || !config || !item || !kindsupport::host() ||
        !MachineActions::canQueue(*building, *item))
        return kNothingDone;
    engine::RefPtr<engine::Dictionary> material = item->getMaterial();
    // Short materials open the purchase window and return before the queue, the tutorial or the
    // command is touched.
    if (!ConsumeHelper::getInstance()->checkMaterialEnough(material.get())) {
        WindowManagerSeam::get()->showBuyMaterial(material.get(), nullptr, 1);
        return kNothingDone;
    }
    MachineActions::queue(*building, *item, layer->getPositionForAni());
    if (TutoLayerSeam::get()->subStage > 0)
        TutoLayerSeam::get()->next(false);
    // Counted after the item was queued; a missing list counts as 0. With four waiting, 4 % 3 = 1
    // picks add_to_queue02.wav.
    const std::size_t queued = building->waitProductList ? building->waitProductList->count() : 0;
    kindsupport::playSound(kQueueSounds[queued % 3]);
    kindsupport::send(commandtext::queueProduct(building->gid, item->gid));
    kindsupport::publish();
    return kOperated;
}

int ProductBuildManager::speedUpProduct(BuildingLayer* layer, int /*unused*/) {
    auto* machine = dynamic_cast<ProductBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    mox::Player* player = kindsupport::host();
    if (!machine || !building || !player)
        return kNothingDone;
    // A price below 1 means there is nothing to speed up, so the call ends before the money window
    // could open for it.
    if (building->needMoneyToSpeedProductFinish() < 1)
        return kNothingDone;
    // An empty result means the player could not pay. Otherwise it holds the finished product's
    // id, which the command needs because productCID may already name the next product.
    const std::optional<int> finished =
        MachineActions::speedUp(*player, *building, layer->getPositionForAni());
    if (!finished) {
        WindowManagerSeam::get()->showBuyMoneyWindows();
        return kNothingDone;
    }
    machine->refreshProductInfo();
    kindsupport::send(commandtext::speedUpProduct(building->gid, *finished));
    kindsupport::publish();
    return kOperated;
}
