/*
 * Gives world code short access to the game state, the home screen and the audio queue, and
 * decides whether a postponed action may still touch its building. The look-ups give null while
 * the singleton behind them does not exist, so callers test the result. A DeferredTarget is built
 * when an action is put off, and stillShown is asked when it finally runs.
 */
#include "world/KindSupport.h"

#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CommandText.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "ui/GameView.h"
#include "world/BuildingLayer.h"

namespace kindsupport {

mox::Player* host() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

bool isVisiting() {
    return GameData::exists() && GameData::getInstance()->isInVisit();
}

void send(const commandtext::Command& command) {
    if (DataManager* commands = GameData::getInstance()->getDataManager())
        commands->addCommand(command.type, command.args.c_str(), command.immediate ? 1 : 0);
}

void publish() {
    GameData::getInstance()->setHostPlayer(host());
}

HomeLayer* home() {
    return GameView::exists() ? GameView::getInstance()->getHomeLayer() : nullptr;
}

mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

void playSound(const std::string& name) {
    AudioManager::getInstance()->addSoundToList(name);
}

engine::Array* itemRows(std::initializer_list<int> ids) {
    engine::Array* rows = engine::Array::create();
    for (int id : ids) {
        // An id without a row is skipped, so the array can be shorter than the list of ids and
        // positions in the two need not match.
        if (ItemConfig* row = model::itemRow(id))
            rows->addObject(row);
    }
    return rows;
}

engine::Dictionary* oneItem(int id, int count) {
    engine::Dictionary* need = engine::Dictionary::create();
    need->setObject(engine::Integer::create(count), std::to_string(id));
    return need;
}

void addDrops(engine::Dictionary* drop, const engine::Point& from) {
    mox::Player* player = host();
    if (!player)
        return;
    model::forEachGivenDrop(drop, [&](int id, int count) { player->addItems(id, count, from); });
}

void showDropsWithDelay(engine::Dictionary* drop, const engine::Point& from, float delay, float step) {
    model::forEachGivenDrop(drop, [&](int id, int count) {
        GameView::getInstance()->showGetItemWithDelay(id, count, from, delay);
        // The lambda captures delay by reference, so the wait grows from item to item: a delay of
        // 0.5 with a step of 0.2 gives 0.5, 0.7, 0.9.
        delay += step;
    });
}

DeferredTarget::DeferredTarget(BuildingLayer* layer)
    : layer_(layer),
      building_(layer ? layer->getBuilding() : nullptr),
      farm_(GameData::exists() ? GameData::getInstance()->getCurShowPlayer() : nullptr) {}

bool DeferredTarget::stillShown() const {
    // A layer can outlive its place on the map or be given another building, so its parent and its
    // current building are both checked against what was captured.
    if (!GameData::exists() || !layer_ || !building_ || !farm_ || isVisiting() || !layer_->getParent() ||
        layer_->getBuilding() != building_.get())
        return false;
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    if (shown != farm_.get())
        return false;
    // An obstacle has no object id: it stands while it is on the farm's list of obstacles.
    if (building_->gid == -1)
        return shown->obstacleList && shown->obstacleList->containsObject(building_.get());
    // The look-up must give the very same object: another record under the same object id does not
    // count.
    return shown->getBuildByOid(building_->gid) == building_.get();
}

}  // namespace kindsupport
