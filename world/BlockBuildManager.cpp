/*
 * Answers taps on obstacles and the removal tool used on them. A tap opens the overlay with the
 * tool; optByItemConfig sends one tool through the material gate, whose callback reaches
 * removeBuilding. That method changes the player's data first, then the grid, then sends the
 * command and starts the layer's clearing clip.
 */
#include "world/BlockBuildManager.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/ObstacleActions.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "world/BlockBuildLayer.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/KindSupport.h"

namespace {

constexpr int kTapSound = 0;
constexpr int kClearingSound = 1;
// The removal gate opens its purchase window with the fly-in of what is bought.
constexpr int kAnimatedPurchase = 1;

}  // namespace

BuildingLayer* BlockBuildManager::createBuildInstance(BuildingConfig* /*config*/) {
    return BlockBuildLayer::create();
}

void BlockBuildManager::onClick(BuildingLayer* layer, const engine::Point& /*touch*/) {
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    // While visiting, or without a row, a tap does nothing at all, not even a sound.
    if (kindsupport::isVisiting() || !config)
        return;
    if (HomeLayer* home = kindsupport::home())
        home->showOperateLayer(layer, kindsupport::itemRows({config->removeTool}), 0);
    layer->playNormalClickSound(kTapSound);
}

int BlockBuildManager::optByItemConfig(BuildingLayer* layer, ItemConfig* /*item*/, int /*unused*/) {
    auto* obstacle = dynamic_cast<BlockBuildLayer*>(layer);
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    // A row without a removal tool asks for nothing: no purchase window for an item 0.
    if (!obstacle || !config || !layer->getBuilding() || config->removeTool < 1)
        return kNothingDone;
    engine::RefPtr<engine::Dictionary> need = kindsupport::oneItem(config->removeTool, 1);
    // The gate may call back after a purchase: by then the obstacle may be gone or its farm no longer
    // shown.
    kindsupport::DeferredTarget target(layer);
    auto clear = [target](int answer) {
        // The layer may be used only after stillShown has agreed. The static cast below holds
        // because the same layer passed the dynamic cast above.
        if (answer < 1 || !target.stillShown())
            return;
        auto* shown = static_cast<BlockBuildLayer*>(target.layer());
        shown->playNormalClickSound(kClearingSound);
        BlockBuildManager::getInstance()->removeBuilding(shown);
    };
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(need.get(), clear, kAnimatedPurchase, false);
    return kStopDrag;
}

int BlockBuildManager::removeBuilding(BlockBuildLayer* layer) {
    Building* building = layer ? layer->getBuilding() : nullptr;
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    mox::Player* player = kindsupport::host();
    // Checked again because the method is public and can be called without the gate. Data that
    // does not fit is reported through throwDataNoSync and nothing is changed.
    if (!building || !config || !player || config->removeTool < 1) {
        GameData::getInstance()->throwDataNoSync();
        return kNothingDone;
    }
    if (!player->checkEnoughForCID(config->removeTool, 1)) {
        WindowManagerSeam::get()->showBuyMaterial(kindsupport::oneItem(config->removeTool, 1), nullptr,
                                                  kAnimatedPurchase);
        return kStopDrag;
    }
    // The steps below may let go of the layer and its record, yet the command still reads
    // obstacleIndex and the layer still has to play its clip. Both are held until the method
    // returns.
    engine::RefPtr<BlockBuildLayer> keep(layer);
    engine::RefPtr<Building> record(building);
    const engine::Point point = layer->getPositionForAni();
    const std::optional<ObstacleActions::Cleared> cleared = ObstacleActions::clear(*player, *building, point);
    // An empty result leaves the grid, the command and the clip untouched.
    if (!cleared)
        return kNothingDone;
    if (cleared->exp > 0)
        GameView::getInstance()->showGetItemWithDelay(ItemConfig::kExperience, cleared->exp, point,
                                                      kExpDelay);
    mox::GridLayer* grid = kindsupport::grid();
    // Only an obstacle that was still standing is reported to the grid this way; its layer is
    // taken off the grid in either case.
    if (cleared->wasStanding && grid)
        grid->bolckBuildingRemoved(0);
    if (grid)
        grid->removeBuild(layer);
    kindsupport::send(commandtext::clearObstacle(building->obstacleIndex));
    kindsupport::publish();
    // The data and the grid are already up to date here, so the delayed clip decides nothing about
    // the result.
    layer->showRemoveAction();
    return kOperated;
}
