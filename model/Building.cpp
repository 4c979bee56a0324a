/*
 * Keeps the state of one building and derives from it the times, prices, capacity, stars and pet
 * bowls. Nothing ticks: start seconds are stored and compared with the clock on request, so a
 * machine's queue catches up when finishCurProduct is called. The config row for cid decides what
 * the building can do, and a missing row gives neutral answers such as 0 or false. Star experience
 * is held by the player per cid, so buildings of one kind share their stars.
 */
#include "model/Building.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/Animal.h"
#include "model/BuildingConfig.h"
#include "model/ExploreConfig.h"
#include "model/GranaryConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/ModelKeyTable.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/SpeedUpPrice.h"
#include "model/SystemConfig.h"
#include "model/WarehouseConfig.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

constexpr int kMaxShownStar = 3;
constexpr int kSecondsPerHour = 3600;
constexpr int kLastBowl = 31;
constexpr int kFirstDescribedEffect = 1;
constexpr int kLastDescribedEffect = 3;

using model::now;

// Whole seconds from now until a moment, truncated toward zero, not below 0.
int secondsUntil(double moment) {
    // A remainder below one second, such as 0.4, becomes 0, so a wait counts as over slightly
    // before its exact moment.
    double left = moment - now();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A null list or an element that is not an Integer reads as 0. The index is passed on unchecked,
// so callers test the count first.
int intAt(const engine::Array* list, std::size_t index) {
    auto* value = list ? dynamic_cast<engine::Integer*>(list->objectAtIndex(index)) : nullptr;
    return value ? value->getValue() : 0;
}

std::size_t countOf(const engine::Array* list) {
    return list ? list->count() : 0;
}

int leadingInt(const std::string& text) {
    return std::atoi(text.c_str());
}

// Entry n (from 1) of the star effect list as effect id and value; both 0 when absent.
std::pair<int, int> starEffect(const BuildingConfig* row, int n) {
    // For "1:10;2:5", entry 2 gives effect 2 with value 5, and entry 3 gives {0, 0}.
    if (row == nullptr || n < 1 || row->starEff.empty())
        return {0, 0};
    std::vector<std::string> entries = velquorn_split(row->starEff, ";");
    if (static_cast<std::size_t>(n) > entries.size())
        return {0, 0};
    std::vector<std::string> fields = velquorn_split(entries[n - 1], ":");
    if (fields.size() < 2)
        return {0, 0};
    return {leadingInt(fields[0]), leadingInt(fields[1])};
}

mox::Player* hostPlayer() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

}  // namespace

Building::~Building() = default;

const ModelKeyTable<Building>& Building::keys() {
    using K = ModelKeyTable<Building>;
    // The one table serves toAmf and generateByAmf, so a field added here is written and read
    // under the same key. obstacleIndex is not in it.
    static const K keys = {
        K::integer<&Building::cid>("cid"),
        K::integer<&Building::tx>("tx"),
        K::integer<&Building::ty>("ty"),
        K::integer<&Building::flip>("flip"),
        K::integer<&Building::level>("level"),
        K::integer<&Building::dogFood>("dogFood"),
        K::intList<&Building::productList>("productList"),
        K::intList<&Building::waitProductList>("waitProductList"),
        K::integer<&Building::productTime>("productTime"),
        K::integer<&Building::productCID>("productCID"),
        K::integer<&Building::productTotal>("productTotal"),
        K::integer<&Building::createTime>("createTime"),
        K::integer<&Building::status>("status"),
        K::records<Animal, &Building::aniList>("aniList"),
        K::integer<&Building::extCapacity>("extCapacity"),
        K::integer<&Building::collectNum>("collectNum"),
        K::text<&Building::helperName>("helperName"),
        K::wholeSeconds<&Building::helpTime>("helpTime"),
    };
    return keys;
}

mox::MoxASObject* Building::toAmf() const {
    return keys().encode(*this);
}

Building* Building::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

Building* Building::create(int kind, int objectId, int startTime) {
    auto* building = new Building();
    building->autorelease();
    building->cid = kind;
    building->gid = objectId;
    building->createTime = startTime;
    building->level = 1;
    return building;
}

Building* Building::createTempBuildForBlock(int index, const std::string& entry) {
    std::vector<std::string> fields = velquorn_split(entry, ":");
    // The entry "12:5:7" gives cid 12 at tx 5, ty 7. Blocks made here share the object id -1, so
    // obstacleIndex is what tells them apart.
    if (fields.size() != 3)
        return nullptr;
    Building* block = create(leadingInt(fields[0]), -1, 0);
    block->tx = leadingInt(fields[1]);
    block->ty = leadingInt(fields[2]);
    block->obstacleIndex = index;
    return block;
}

BuildingConfig* Building::getConfig() const {
    return GameConfig::getRow<BuildingConfig>(cid);
}

int Building::getTW() const {
    BuildingConfig* row = getConfig();
    return row ? row->tw : 0;
}

int Building::getTH() const {
    BuildingConfig* row = getConfig();
    return row ? row->th : 0;
}

bool Building::checkCanProduct(int id) const {
    BuildingConfig* row = getConfig();
    if (row == nullptr)
        return false;
    // A crop field must be idle, since it holds one crop at a time. Other types may also be asked
    // while producing; for a machine the new product then joins the queue.
    bool ready =
        row->type == BuildingConfig::kCropField ? status == kIdle : (status == kIdle || status == kProducing);
    return ready && row->checkCanOutPut(id);
}

void Building::product(int id) {
    // A product that may not start is logged and reported through throwDataNoSync, and no field of
    // the building changes.
    if (!checkCanProduct(id)) {
        engine::log("Building::product %d", id);
        GameData::getInstance()->throwDataNoSync();
        return;
    }
    int started = static_cast<int>(now());
    // A machine keeps its status and productTotal: productCID alone tells whether it is busy.
    // While it is, the new id waits behind the current one and productTime stays with the running
    // product. Capacity is not tested here, so a caller that must respect it asks
    // checkCapacityEnough first.
    if (getConfig()->type == BuildingConfig::kMachine) {
        if (productCID != 0) {
            if (!waitProductList)
                waitProductList = engine::Array::create();
            waitProductList->addObject(engine::Integer::create(id));
        } else {
            productCID = id;
            productTime = started;
        }
        return;
    }
    status = kProducing;
    // A new round clears the count of collections, and productTotal grows by one, which can raise
    // the limit that maxCollectTime reads from it.
    collectNum = 0;
    productTime = started;
    productCID = id;
    productTotal += 1;
}

void Building::directProduct() {
    BuildingConfig* row = getConfig();
    if (row != nullptr && countOf(row->output.get()) > 0)
        product(intAt(row->output.get(), 0));
}

void Building::finishCurProduct() {
    // Every product whose time has passed is finished, each starting where the previous one ended.
    while (canCollect()) {
        // Started at 1000 with products of 60 and 90 seconds, at 1200 the first pass moves
        // productTime to 1060 and the second to 1150, so both are finished in one call. Adding the
        // time spent, rather than taking the current time, keeps the queue from losing the seconds
        // between calls. A product without an item row counts as finished and spends 0 seconds.
        ItemConfig* item = GameConfig::getRow<ItemConfig>(productCID);
        int spent = item ? item->curProductNeedTime() : 0;
        if (!productList)
            productList = engine::Array::create();
        productList->addObject(engine::Integer::create(productCID));
        productCID = 0;
        productTime += spent;
        BuildingConfig* row = getConfig();
        if (row != nullptr && row->maxStar > 0)
            addStarExp(spent);
        if (countOf(waitProductList.get()) == 0)
            break;
        productCID = intAt(waitProductList.get(), 0);
        waitProductList->removeObjectAtIndex(0);
    }
}

// Expects a product to be running, because productCID goes to the finished list untested. The
// stars gain the product's full time, not just the part that had passed.
void Building::speedUpCurProduct() {
    ItemConfig* item = GameConfig::getRow<ItemConfig>(productCID);
    int spent = item ? item->curProductNeedTime() : 0;
    if (!productList)
        productList = engine::Array::create();
    productList->addObject(engine::Integer::create(productCID));
    productCID = 0;
    // The next product starts now, not at the moment the skipped one would have ended; otherwise
    // its own start would lie in the future.
    productTime = static_cast<int>(now());
    BuildingConfig* row = getConfig();
    if (row != nullptr && row->maxStar > 0)
        addStarExp(spent);
    if (countOf(waitProductList.get()) > 0) {
        productCID = intAt(waitProductList.get(), 0);
        waitProductList->removeObjectAtIndex(0);
    }
}

engine::Array* Building::getCanOutPutList() const {
    auto* list = engine::Array::create();
    BuildingConfig* row = getConfig();
    mox::Player* host = hostPlayer();
    if (row == nullptr || !row->output)
        return list;
    for (engine::Ref* value : row->output->snapshot()) {
        auto* id = dynamic_cast<engine::Integer*>(value);
        ItemConfig* item = id ? GameConfig::getRow<ItemConfig>(id->getValue()) : nullptr;
        // Items above the host's level are left out, and without a host the list stays empty.
        if (item != nullptr && host != nullptr && host->level >= item->lockLevel)
            list->addObject(item);
    }
    return list;
}

std::string Building::getProductName() const {
    ItemConfig* item = productCID > 0 ? GameConfig::getRow<ItemConfig>(productCID) : nullptr;
    return item ? item->getName() : std::string();
}

bool Building::canCollect() const {
    // The test of productCID is needed because the time left is also 0 when nothing is being made.
    return productCID > 0 && needTimeToProductFinish() == 0;
}

int Building::getFoodStage() const {
    ItemConfig* item = productCID > 0 ? GameConfig::getRow<ItemConfig>(productCID) : nullptr;
    std::size_t count = item ? countOf(item->states.get()) : 0;
    if (count == 0)
        return 1;
    // Looks from the last state back for the latest one already passed, which relies on the states
    // rising. With states 60 and 120, 100 seconds elapsed give stage 2 and 130 give stage 3;
    // exactly 60 still gives stage 1, as the comparison is strict.
    auto elapsed = static_cast<long long>(now() - productTime);
    for (std::size_t i = count; i-- > 0;) {
        if (intAt(item->states.get(), i) < elapsed)
            return static_cast<int>(i) + 2;
    }
    return 1;
}

int Building::needTimeToBuildFinish() const {
    BuildingConfig* row = getConfig();
    if (status != kUnderConstruction || row == nullptr)
        return 0;
    return secondsUntil(static_cast<double>(createTime) + row->buildTime);
}

int Building::needMoneyToSpeedBuildFinish() const {
    BuildingConfig* row = getConfig();
    return row ? speedUpPrice(needTimeToBuildFinish(), row->speedTime) : 0;
}

// The status is tested next to the time because needTimeToBuildFinish also answers 0 for a
// building that is not under construction.
bool Building::canFinishBuildingCreate() const {
    return status == kBuilt || (status == kUnderConstruction && needTimeToBuildFinish() == 0);
}

int Building::needTimeToProductFinish() const {
    ItemConfig* item = productCID > 0 ? GameConfig::getRow<ItemConfig>(productCID) : nullptr;
    if (item == nullptr)
        return 0;
    return secondsUntil(static_cast<double>(productTime) + item->curProductNeedTime());
}

int Building::needMoneyToSpeedProductFinish() const {
    ItemConfig* item = productCID > 0 ? GameConfig::getRow<ItemConfig>(productCID) : nullptr;
    return item ? speedUpPrice(needTimeToProductFinish(), item->speedTime) : 0;
}

int Building::needTimeToExploreFinish() const {
    mox::Player* host = hostPlayer();
    // The exploration is looked up on the host by this building's cid, so its progress is not a
    // field of the building.
    PlayerExplore* explore = host ? host->myPlayerExploreByCid(cid) : nullptr;
    if (explore == nullptr || explore->status != PlayerExplore::kExploring)
        return 0;
    return secondsUntil(explore->finishTime());
}

int Building::needMoneyToExploreFinish() const {
    mox::Player* host = hostPlayer();
    PlayerExplore* explore = host ? host->myPlayerExploreByCid(cid) : nullptr;
    return explore ? explore->speedFinisiNeedMoney() : 0;
}

void Building::addAnimal(Animal* animal) {
    if (animal == nullptr)
        return;
    if (!aniList)
        aniList = engine::Array::create();
    aniList->addObject(animal);
    // Ties the animal to this building by object id, so its ownerId agrees with the list that
    // holds it.
    animal->ownerId = gid;
}

Animal* Building::getAnimalByOid(int oid) const {
    if (!aniList)
        return nullptr;
    for (engine::Ref* value : aniList->snapshot()) {
        // The cast is unchecked, so aniList must hold nothing but Animal objects.
        auto* animal = static_cast<Animal*>(value);
        if (animal->gid == oid)
            return animal;
    }
    return nullptr;
}

// Both arguments are read as well as written, with 0 meaning not set yet. A caller starts them at
// 0 and can pass the same pair through several houses to get the shortest time over all of them.
// Animals that are not eating, or whose time is up, are skipped.
void Building::getAnimalFullLessTime(int& minLeft, int& kind) const {
    if (!aniList)
        return;
    for (engine::Ref* value : aniList->snapshot()) {
        auto* animal = static_cast<Animal*>(value);
        int left = animal->retainTimeToFinish();
        if (left <= 0)
            continue;
        if (minLeft == 0 || left < minLeft)
            minLeft = left;
        if (kind == 0)
            kind = animal->cid;
    }
}

// Gives the base capacity without subtracting what is in use or adding extCapacity;
// checkCapacityEnough and getCapacityLeft do that. The granary and the warehouse grow with their
// own level, other buildings with the host's.
int Building::getFreeCapacity() const {
    if (cid == BuildingConfig::kGranaryId) {
        GranaryConfig* row = GameConfig::getRow<GranaryConfig>(level);
        return row ? row->capacity : 0;
    }
    if (cid == BuildingConfig::kWarehouseId) {
        WarehouseConfig* row = GameConfig::getRow<WarehouseConfig>(level);
        return row ? row->capacity : 0;
    }
    BuildingConfig* row = getConfig();
    mox::Player* host = hostPlayer();
    if (row == nullptr || host == nullptr || row->capacity.empty())
        return 0;
    return std::max(0, GameConfig::getMaxNumByLevel(row->capacity, host->level));
}

int Building::animalCount() const {
    return static_cast<int>(countOf(aniList.get()));
}

int Building::queueLength() const {
    // The product being made takes a place in the queue, while finished ones in productList do
    // not.
    return static_cast<int>(countOf(waitProductList.get())) + (productCID > 0 ? 1 : 0);
}

bool Building::checkCapacityEnough(int n) const {
    BuildingConfig* row = getConfig();
    if (row == nullptr)
        return false;
    // With a base of 5, extCapacity 1 and 4 animals, two more fit (6 >= 6) but three do not (6 <
    // 7).
    if (row->type == BuildingConfig::kAnimalBuilding)
        return getFreeCapacity() + extCapacity >= animalCount() + n;
    if (row->type == BuildingConfig::kMachine)
        return getFreeCapacity() + extCapacity >= queueLength() + n;
    return false;
}

int Building::getCapacityLeft() const {
    BuildingConfig* row = getConfig();
    if (row == nullptr)
        return 0;
    if (row->type == BuildingConfig::kAnimalBuilding)
        return getFreeCapacity() + extCapacity - animalCount();
    if (row->type == BuildingConfig::kMachine)
        return getFreeCapacity() + extCapacity - queueLength();
    return 0;
}

bool Building::checkCanAddAnimal(int id) const {
    BuildingConfig* row = getConfig();
    return row != nullptr && row->type == BuildingConfig::kAnimalBuilding && row->checkCanOutPut(id) &&
           checkCapacityEnough(1);
}

int Building::needMoneyToAddCapacity() const {
    BuildingConfig* row = getConfig();
    if (row == nullptr || row->addCapacityMoney.empty() || extCapacity < 0)
        return 0;
    // extCapacity counts the places already added and so doubles as the index of the next price.
    // For "10;20;30", a value of 1 gives 20, and 3 gives 0 because no price is left.
    std::vector<std::string> prices = velquorn_split(row->addCapacityMoney, ";");
    if (static_cast<std::size_t>(extCapacity) >= prices.size())
        return 0;
    return leadingInt(prices[extCapacity]);
}

int Building::maxCollectTime() const {
    BuildingConfig* row = getConfig();
    if (row == nullptr || row->type != BuildingConfig::kFruitTree || row->capacity.empty())
        return 1;
    int result = 1;
    // Takes the last entry whose first number productTotal has reached. For "1:2;5:3;10:4" and a
    // productTotal of 6 the answer is 3. The loop stops at the first entry not reached, so entries
    // must be in rising order; before the first one the answer is 1.
    for (const std::string& entry : velquorn_split(row->capacity, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (fields.size() < 2)
            continue;
        if (leadingInt(fields[0]) > productTotal)
            break;
        result = leadingInt(fields[1]);
    }
    return result;
}

int Building::maxProductTime() const {
    BuildingConfig* row = getConfig();
    if (row == nullptr || row->type != BuildingConfig::kFruitTree || row->capacity.empty())
        return 1;
    return static_cast<int>(velquorn_split(row->capacity, ";").size());
}

int Building::starExperience(bool shown) const {
    if (!GameData::exists())
        return 0;
    mox::Player* player =
        shown ? GameData::getInstance()->getCurShowPlayer() : GameData::getInstance()->getPlayer();
    return player ? player->getBuildStarExp(cid) : 0;
}

int Building::curStarLevel(bool shown) const {
    BuildingConfig* row = getConfig();
    int experience = starExperience(shown);
    if (experience == 0 || row == nullptr || countOf(row->starExp.get()) == 0)
        return 0;
    int star = 0;
    // Counts the thresholds reached, which must rise because the first one missed ends the count.
    // With 100, 300 and 600, an experience of 350 gives 2 stars, and exactly 300 also gives 2.
    for (engine::Ref* value : row->starExp->snapshot()) {
        auto* threshold = dynamic_cast<engine::Integer*>(value);
        if (threshold == nullptr || threshold->getValue() > experience)
            break;
        ++star;
    }
    return star;
}

int Building::getStarExp(int n) const {
    BuildingConfig* row = getConfig();
    std::size_t count = row ? countOf(row->starExp.get()) : 0;
    if (count == 0)
        return 0;
    // Clamps n to the list: with three thresholds, 0 gives the first and 4 gives the third.
    // Callers can thus ask for the star after the last one without reading past the end.
    std::size_t index = n < 1 ? 0 : std::min(static_cast<std::size_t>(n - 1), count - 1);
    return intAt(row->starExp.get(), index);
}

void Building::addStarExp(int n) {
    mox::Player* host = hostPlayer();
    if (host == nullptr)
        return;
    // The level must be read before the experience is added, or the comparison below could not
    // notice a new star.
    int before = curStarLevel(false);
    host->addBuildStarExp(cid, n);
    if (curStarLevel(false) > before)
        WindowManagerSeam::get()->showStarLevelUp(this);
}

int Building::getSpeedStarNeedMoney() const {
    BuildingConfig* row = getConfig();
    int star = curStarLevel(false);
    if (row == nullptr || star >= kMaxShownStar)
        return 0;
    // The missing experience is priced like a time: with 350 gained and the next star at 600, the
    // price is for 250.
    return speedUpPrice(getStarExp(star + 1) - starExperience(false), row->starSpeedTime);
}

std::string Building::getCurShowStar() const {
    int next = getStarExp(curStarLevel(false) + 1);
    // Past the last star, next is still the last threshold, so the cap keeps the first number from
    // exceeding the second. A threshold of 1800 is shown in seconds, such as 900/1800, while 7200
    // with 5400 gained is shown in hours as 1.5/2.0.
    int reached = std::min(starExperience(false), next);
    if (next <= kSecondsPerHour)
        return getLocalizedFormat("timeSeconds", "%d/%d秒", {reached, next});
    return getLocalizedFormat(
        "timeHours", "%.1f/%.1f小时",
        {static_cast<double>(reached) / kSecondsPerHour, static_cast<double>(next) / kSecondsPerHour});
}

bool Building::canShowStar() const {
    BuildingConfig* row = getConfig();
    mox::Player* host = hostPlayer();
    SystemConfig* system = GameData::getSystemConfig();
    return row != nullptr && row->type == BuildingConfig::kMachine && host != nullptr && system != nullptr &&
           host->level >= system->unlockLevelForStar;
}

int Building::curEffect(int id) const {
    BuildingConfig* row = getConfig();
    if (row == nullptr || row->starEff.empty())
        return 0;
    // Searches down from the current star, so the highest reached entry with this effect wins and
    // values are not added up. For "1:5;2:10;1:8", effect 1 is worth 8 at three stars and 5 at
    // two.
    for (int n = curStarLevel(false); n >= 1; --n) {
        auto [effect, value] = starEffect(row, n);
        if (effect == id)
            return value;
    }
    return 0;
}

int Building::getStarEffValue(int n) const {
    return starEffect(getConfig(), n).second;
}

int Building::getStarEffId(int n) const {
    return starEffect(getConfig(), n).first;
}

std::string Building::getStarEffDesc(int n, const std::string& buildingName) const {
    static const char* const kFallbacks[] = {"所有%s生产的物品通过小卡车运输可多获得+%d%%的金币",
                                             "所有%s生产的物品通过小卡车运输可多获得+%d%%的经验值",
                                             "所有%s的生产时间将减少%d%%"};
    auto [effect, value] = starEffect(getConfig(), n);
    // Keeps effect - 1 inside the three fallback texts. An absent entry has effect 0 and so gives
    // an empty description.
    if (effect < kFirstDescribedEffect || effect > kLastDescribedEffect)
        return {};
    std::string key = "EffectConfig:desc:" + std::to_string(effect);
    return getLocalizedFormat(key.c_str(), kFallbacks[effect - 1], {buildingName, value});
}

bool Building::canSendThanksToHelper() const {
    SystemConfig* system = GameData::getSystemConfig();
    int window = system ? system->thanksCardTime : 0;
    // Helped at 1000 with a window of 3600, thanks can be sent up to and including 4600. Without a
    // system config the window is 0.
    return !helperName.empty() && helpTime + window >= now();
}

// Bit n of dogFood stands for bowl n, so 5 means bowls 0 and 2 are full, and filling bowl 1 makes
// it 7. The work is done on unsigned values because bowl 31 uses the sign bit. Numbers outside the
// range are ignored, since shifting by them would be undefined.
void Building::setHasDogFood(int n) {
    if (n >= 0 && n <= kLastBowl)
        dogFood = static_cast<int>(static_cast<unsigned>(dogFood) | (1u << n));
}

void Building::setNoDogFood(int n) {
    // Clears the one bit and keeps the others: emptying bowl 2 turns 7 into 3.
    if (n >= 0 && n <= kLastBowl)
        dogFood = static_cast<int>(static_cast<unsigned>(dogFood) & ~(1u << n));
}

bool Building::hasDogFood(int n) const {
    return n >= 0 && n <= kLastBowl && (static_cast<unsigned>(dogFood) & (1u << n)) != 0;
}

int Building::postionToPutFood() const {
    // Only bowls that belong to an animal are searched, up to the 32 bits there are. With three
    // animals and dogFood 5 the answer is bowl 1; with no animals, or all their bowls full, it is
    // -1.
    int bowls = std::min(animalCount(), kLastBowl + 1);
    for (int n = 0; n < bowls; ++n) {
        if (!hasDogFood(n))
            return n;
    }
    return -1;
}
