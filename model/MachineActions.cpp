/*
 * Carries out queueing, collecting and speeding up on a production machine. Each action tests all
 * its conditions before it touches the player or the machine, so a refusal leaves both as they
 * were. Finished goods wait in productList with the oldest at index 0, and collecting or dropping
 * removes that entry. An entry without an item row blocks collecting until dropUngivable takes it
 * out.
 */
#include "model/MachineActions.h"

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"

bool MachineActions::canQueue(const Building& machine, ItemConfig& good) {
    BuildingConfig* config = machine.getConfig();
    // The config test comes first because the later terms read through it; checkCapacityEnough(1)
    // asks for room for one more product.
    return config && config->type == BuildingConfig::kMachine && good.isUnlock() &&
           config->checkCanOutPut(good.gid) && machine.checkCapacityEnough(1);
}

bool MachineActions::queue(Building& machine, ItemConfig& good, const engine::Point& at) {
    // Held in a RefPtr so that the same dictionary serves both the check and the payment.
    engine::RefPtr<engine::Dictionary> material = good.getMaterial();
    ConsumeHelper* consume = ConsumeHelper::getInstance();
    if (!canQueue(machine, good) || !consume->checkMaterialEnough(material.get()))
        return false;
    // Paid only after both checks have passed, and before the product enters the queue.
    consume->consumeMateria(material.get(), at);
    machine.product(good.gid);
    return true;
}

int MachineActions::firstFinished(const Building& machine) {
    // A missing list, an empty one and an entry that is not an integer all end as 0, which itemRow
    // turns into null.
    auto* entry = machine.productList && machine.productList->count() > 0
                      ? dynamic_cast<engine::Integer*>(machine.productList->objectAtIndex(0))
                      : nullptr;
    return entry ? entry->getValue() : 0;
}

bool MachineActions::dropUngivable(Building& machine) {
    // The count is tested separately because firstFinished gives 0 both for an empty list and for
    // an unreadable entry; only the latter may be removed.
    if (!machine.productList || machine.productList->count() == 0 || model::itemRow(firstFinished(machine)))
        return false;
    machine.productList->removeObjectAtIndex(0);
    return true;
}

std::optional<MachineActions::Collected> MachineActions::collect(mox::Player& player, Building& machine,
                                                                 const engine::Point& at) {
    BuildingConfig* config = machine.getConfig();
    // A null good also covers the case where nothing is finished, so past the check below
    // productList exists and has an entry.
    ItemConfig* good = model::itemRow(firstFinished(machine));
    if (!config || config->type != BuildingConfig::kMachine || !good ||
        !player.checkItemsCapacityEnough(good->gid, config->outNum))
        return std::nullopt;
    // Experience starts at 0 and is filled in only when the good gives some, so the result reports
    // what was really added.
    Collected collected{good->gid, config->outNum, 0, nullptr};
    if (good->exp > 0) {
        player.addExp(good->exp, at);
        collected.exp = good->exp;
    }
    player.addItems(good->gid, config->outNum, at);
    machine.productList->removeObjectAtIndex(0);
    collected.drop = player.addPlayerOptTimes(kCollectOperation, good->gid);
    // Drop entries are added without another storage check; the one above covers only the good
    // itself.
    model::forEachGivenDrop(collected.drop.get(), [&](int id, int count) { player.addItems(id, count, at); });
    return collected;
}

std::optional<int> MachineActions::speedUp(mox::Player& player, Building& machine, const engine::Point& at) {
    BuildingConfig* config = machine.getConfig();
    const int price = machine.needMoneyToSpeedProductFinish();
    // A price below 1 means there is nothing to pay for, so the call refuses instead of finishing
    // for free.
    if (!config || config->type != BuildingConfig::kMachine || price < 1 ||
        !player.checkEnoughForCID(ItemConfig::kMoney, price))
        return std::nullopt;
    player.useItems(ItemConfig::kMoney, price, at);
    // Read before the speed-up, so that the result names the product paid for, whatever productCID
    // holds afterwards.
    const int finished = machine.productCID;
    machine.speedUpCurProduct();
    return finished;
}
