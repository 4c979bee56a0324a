/*
 * Holds the rules for sowing, harvesting and speeding up a crop field, working directly on the
 * Player and Building passed in. A field goes from empty through growing to ripe, and harvest
 * returns it to empty so that sow accepts it again. The crop is tracked by the field's productCID
 * and its growth by productTime, which speedUp shifts to end the wait. Each action makes its
 * checks before its first change.
 */
#include "model/CropFieldActions.h"

#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SpeedUpPrice.h"

namespace {

ItemConfig* cropOf(const Building& field) {
    return model::itemRow(field.productCID);
}

// Whole seconds until the crop has grown (negative past it).
int secondsLeft(const Building& field, const ItemConfig& crop) {
    // Worked out in double and then cut toward zero: productTime 1000, a need of 300 and a clock
    // of 1100.5 leave 199.5, returned as 199.
    return static_cast<int>(static_cast<double>(field.productTime) + crop.curProductNeedTime() -
                            model::now());
}

}  // namespace

// Idle alone is not enough, since isRipe also accepts an idle field that still carries a grown
// crop.
bool CropFieldActions::isEmpty(const Building& field) {
    return field.status == Building::kIdle && field.productCID <= 0;
}

bool CropFieldActions::isRipe(const Building& field) {
    if (field.productCID <= 0)
        return false;
    // A crop that has grown is ripe whether the map has shown it so yet or not.
    return field.status == Building::kRipe ||
           ((field.status == Building::kProducing || field.status == Building::kIdle) &&
            field.needTimeToProductFinish() == 0);
}

std::optional<CropFieldActions::Harvest> CropFieldActions::harvest(mox::Player& player, Building& field) {
    BuildingConfig* config = field.getConfig();
    ItemConfig* crop = cropOf(field);
    // The last point at which a harvest can refuse; from here on the field and the player are
    // changed.
    if (!config || !crop || !isRipe(field) || !player.checkItemsCapacityEnough(crop->gid, config->outNum))
        return std::nullopt;
    Harvest harvest;
    field.status = Building::kIdle;
    if (crop->exp >= 1) {
        player.addExp(crop->exp, false);
        harvest.exp = crop->exp;
    }
    player.addItems(crop->gid, config->outNum, false);
    harvest.crop = crop->gid;
    harvest.count = config->outNum;
    harvest.drop = player.addPlayerOptTimes(kHarvestOperation, crop->gid);
    model::forEachGivenDrop(harvest.drop.get(),
                            [&](int id, int count) { player.addItems(id, count, false); });
    // Cleared along with the status set above. With the crop id left in place, isEmpty would stay
    // false and the field could not be sown again.
    field.productCID = 0;
    return harvest;
}

// Leaves out whether the field is empty and the seed affordable; sow tests both itself. The item
// set as the field's own tool is refused as a crop.
bool CropFieldActions::canSow(const mox::Player& player, const Building& field, const ItemConfig& crop) {
    BuildingConfig* config = field.getConfig();
    return config && crop.gid != config->tool && config->type == BuildingConfig::kCropField &&
           player.level >= config->lockLevel && config->checkCanOutPut(crop.gid);
}

bool CropFieldActions::sow(mox::Player& player, Building& field, ItemConfig& crop, const engine::Point& at) {
    engine::RefPtr<engine::Dictionary> material = crop.getMaterial();
    ConsumeHelper* consume = ConsumeHelper::getInstance();
    // The whole seed cost is checked before any of it is spent, because consumeMateria pays entry
    // by entry and does not undo what it has paid.
    if (!canSow(player, field, crop) || !isEmpty(field) || !consume->checkMaterialEnough(material.get()))
        return false;
    consume->consumeMateria(material.get(), at);
    field.product(crop.gid);
    model::forEachGivenDrop(player.addPlayerOptTimes(kSeedOperation, crop.gid),
                            [&](int id, int count) { player.addItems(id, count, at); });
    return true;
}

int CropFieldActions::speedUpPrice(const Building& field) {
    ItemConfig* crop = cropOf(field);
    return crop ? ::speedUpPrice(secondsLeft(field, *crop), crop->speedTime) : 0;
}

bool CropFieldActions::speedUp(mox::Player& player, Building& field) {
    ItemConfig* crop = cropOf(field);
    if (!crop)
        return false;
    const int price = speedUpPrice(field);
    if (price > 0) {
        if (!player.checkEnoughForCID(ItemConfig::kMoney, price))
            return false;
        player.useItems(ItemConfig::kMoney, price, false);
        // Moves the start back by the time left, so the wait ends now: start 1000, need 300 and
        // clock 1100 leave 200, and a start of 800 plus 300 is 1100.
        field.productTime -= secondsLeft(field, *crop);
    }
    return true;
}
