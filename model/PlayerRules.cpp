/*
 * Applies the game rules to the state held by Player: stock and currency, experience, buildings,
 * map areas, orders, friends, hired helpers, settings and shop badges. Stock changes go through
 * addItems, which picks a currency field, a stock map or the building store by id; useItems takes
 * the same path with a negated count. Many lists and maps stay null until first use, so readers
 * treat null as empty and writers create them. Gaining experience does not raise the level;
 * validExp has to be called for that. Random picks advance randomKey, so their order affects the
 * results.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "model/AchievementConfig.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/CustomerRandom.h"
#include "model/EmployHouseConfig.h"
#include "model/EmployInfo.h"
#include "model/ExpansionConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerExpSheetConfig.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerManager.h"
#include "model/PlayerOrder.h"
#include "model/PlayerRecord.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemActivity.h"
#include "model/SystemConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

// The rules of the player model; loading a record is in Player.cpp.

namespace mox {

namespace {

using model::countIn;
using model::now;
using model::screenCentre;

// The remainder keeps randomKey between 0 and 9999999 after a draw.
constexpr long long kRandomKeyModulus = 10000000;
constexpr int kFirstShopTab = 1;
constexpr int kLastShopTab = 5;
constexpr int kAllShopTabs = -1;
// Key 0 of newBuildCounts is not a shop tab: it holds 1 once the stored counts have been read, so
// real tabs must not use it.
constexpr int kCountsLoadedMarker = 0;
constexpr int kHighestNotifyBit = 31;
constexpr int kSecondConfirmBit = 7;
constexpr int kHeadImageBase = 999;
constexpr int kFirstAmbientAnimal = 20000;
constexpr int kLastAmbientAnimal = 20003;
constexpr const char* kNewBuildKey = "NotifyNewBuild";

// A null map sums to 0, and values that are not Integers are skipped.
int sumOf(const engine::Dictionary* map) {
    int sum = 0;
    if (map == nullptr)
        return sum;
    for (const auto& entry : map->snapshot()) {
        if (auto* value = dynamic_cast<engine::Integer*>(entry.second))
            sum += value->getValue();
    }
    return sum;
}

// Returns the first match, or null if there is none or the list is null. The cast is unchecked, so
// the list must hold T objects and nothing else. A matcher that returns false for each item visits
// the whole list, which myRecyBuildNumByCid and getCanExploreNpcList use to count and to collect.
template <typename T>
T* findIn(const engine::Array* list, auto&& matches) {
    if (list == nullptr)
        return nullptr;
    for (engine::Ref* value : list->snapshot()) {
        auto* item = static_cast<T*>(value);
        if (matches(item))
            return item;
    }
    return nullptr;
}

bool containsInt(const engine::Array* list, int wanted) {
    if (list == nullptr)
        return false;
    for (engine::Ref* value : list->snapshot()) {
        auto* number = dynamic_cast<engine::Integer*>(value);
        if (number != nullptr && number->getValue() == wanted)
            return true;
    }
    return false;
}

}  // namespace

// Seeds a fresh generator with the current key, so the same key and bounds repeat the same draw.
// Equal bounds return at once and leave the key as it was, so such a call does not shift later
// draws.
int Player::nextRandValue(int a, int b) {
    if (a == b)
        return a;
    CustomerRandom generator(static_cast<std::uint32_t>(static_cast<unsigned long long>(randomKey)));
    // The key advances to (2 * key + 1) % 10000000: 5 becomes 11, and 6000000 becomes 2000001. The
    // generator above was already seeded with the old key.
    randomKey = static_cast<long long>((static_cast<unsigned long long>(randomKey) * 2u + 1u) %
                                       static_cast<unsigned long long>(kRandomKeyModulus));
    return generator.rand_int(a, b);
}

// Returns an index into weights, or -1 for an empty list, so callers must test for -1 before
// indexing.
int Player::weightedPick(const std::vector<int>& weights) {
    if (weights.empty())
        return -1;
    int total = 0;
    for (int weight : weights)
        total += weight;
    int r = nextRandValue(0, total);
    std::size_t j = 0;
    // Walks the weights, taking each passed one off the draw. With weights 10, 20, 30 and a draw
    // of 25, 25 > 10 leaves 15 and moves to index 1, where 15 is not above 20, so the result is 1.
    // The bound on j makes the last index catch whatever remains.
    while (j + 1 < weights.size() && r > weights[j]) {
        r -= weights[j];
        ++j;
    }
    return static_cast<int>(j);
}

// Gold, money and experience are plain fields, so they are answered before the item table is
// asked. Other ids are routed by putType exactly as addItems stores them; the two switches must
// stay in step, or stock would be added to one map and read from another. An id without an item
// row counts as 0.
int Player::getItems(int id) const {
    switch (id) {
        case ItemConfig::kGold:
            return gold;
        case ItemConfig::kMoney:
            return money;
        case ItemConfig::kExperience:
            return exp;
        default:
            break;
    }
    ItemConfig* item = GameConfig::getRow<ItemConfig>(id);
    if (item == nullptr)
        return 0;
    if (item->putType == ItemConfig::kGranaryGoods)
        return getFoods(id);
    if (item->putType == ItemConfig::kWarehouseGoods)
        return getGoods(id);
    return getOthers(id);
}

int Player::getFoods(int id) const {
    return countIn(foods.get(), std::to_string(id));
}

int Player::getGoods(int id) const {
    return countIn(goods.get(), std::to_string(id));
}

int Player::getOthers(int id) const {
    return countIn(others.get(), std::to_string(id));
}

// Takes the RefPtr by reference so that the first add can create the map in the caller's field.
// The entry is replaced by a new Integer holding the old count plus n; n may be negative, which is
// how useItems spends.
void Player::addTo(engine::RefPtr<engine::Dictionary>& stock, int id, int n) {
    if (!stock)
        stock = engine::Dictionary::create();
    std::string key = std::to_string(id);
    stock->setObject(engine::Integer::create(countIn(stock.get(), key) + n), key);
}

void Player::addFoods(int id, int n) {
    addTo(foods, id, n);
}

void Player::addGoods(int id, int n) {
    addTo(goods, id, n);
}

void Player::addOthers(int id, int n) {
    addTo(others, id, n);
}

// The test to make before useItems, which does not check the balance itself.
bool Player::checkEnoughForCID(int id, int n) const {
    return getItems(id) >= n;
}

void Player::addItems(int id, int n, bool show) {
    switch (id) {
        case ItemConfig::kGold:
            gold += n;
            break;
        case ItemConfig::kMoney:
            money += n;
            break;
        case ItemConfig::kExperience:
            // Passes false because the display at the end of this method already covers
            // experience; true would show the gain twice.
            addExp(n, false);
            break;
        default:
            if (ItemConfig* item = GameConfig::getRow<ItemConfig>(id)) {
                if (item->putType == ItemConfig::kGranaryGoods)
                    addFoods(id, n);
                else if (item->putType == ItemConfig::kWarehouseGoods)
                    addGoods(id, n);
                else
                    addOthers(id, n);
            } else if (BuildingConfig* kind = GameConfig::getRow<BuildingConfig>(id)) {
                // Buildings are created one by one and put in storage rather than on the map. A
                // kind that yields no building is skipped.
                for (int i = 0; i < n; ++i) {
                    if (Building* building = kind->createBuilding())
                        addBuildingToRecyle(building);
                }
            } else {
                // An id in neither table is reported as a data mismatch, and the return skips the
                // gain display below.
                GameData::getInstance()->throwDataNoSync();
                return;
            }
            break;
    }
    if (show)
        showGain(id, n, screenCentre());
}

// Adds with show off, then displays the gain from the given point, so it appears once and not also
// at the screen centre.
void Player::addItems(int id, int n, const engine::Point& from) {
    addItems(id, n, false);
    showGain(id, n, from);
}

// The count is negated for the add but shown as given, so spending 5 adds -5 and displays 5.
void Player::useItems(int id, int n, bool show) {
    addItems(id, -n, false);
    if (show)
        showSpend(id, n, screenCentre());
}

void Player::useItems(int id, int n, const engine::Point& at) {
    addItems(id, -n, false);
    showSpend(id, n, at);
}

// Leaves the level alone even when exp passes the limit; validExp does the step up.
void Player::addExp(int n, bool show) {
    exp += n;
    if (show)
        showGain(ItemConfig::kExperience, n, screenCentre());
}

void Player::addExp(int n, const engine::Point& from) {
    exp += n;
    showGain(ItemConfig::kExperience, n, from);
}

void Player::showGain(int id, int n, const engine::Point& from) const {
    GameViewSeam::get()->showGetItem(id, n, from);
}

void Player::showSpend(int id, int n, const engine::Point& at) const {
    GameViewSeam::get()->showDropItem(id, n, at);
}

int Player::foodsCount() const {
    return sumOf(foods.get());
}

int Player::goodsCount() const {
    return sumOf(goods.get());
}

// The limit comes from the first placed granary; without one it is 0, so no food fits.
int Player::foodsMax() const {
    Building* granary = getBuildByCid(BuildingConfig::kGranaryId);
    return granary ? granary->getFreeCapacity() : 0;
}

int Player::goodsMax() const {
    Building* warehouse = getBuildByCid(BuildingConfig::kWarehouseId);
    return warehouse ? warehouse->getFreeCapacity() : 0;
}

// The building's figure is compared with the stock plus the new goods, so it serves as the total
// limit, not the room left. With a limit of 50 and 40 in stock, 10 more fit and 11 do not.
bool Player::checkFoodsCapacityEnough(int n) const {
    return foodsMax() >= n + foodsCount();
}

bool Player::checkGoodsCapacityEnough(int n) const {
    return goodsMax() >= n + goodsCount();
}

// Unknown ids and items kept in neither the granary nor the warehouse have no limit, so the answer
// for them is true.
bool Player::checkItemsCapacityEnough(int id, int n) const {
    ItemConfig* item = GameConfig::getRow<ItemConfig>(id);
    if (item == nullptr)
        return true;
    if (item->putType == ItemConfig::kGranaryGoods)
        return checkFoodsCapacityEnough(n);
    if (item->putType == ItemConfig::kWarehouseGoods)
        return checkGoodsCapacityEnough(n);
    return true;
}

// Raises the level by at most one per call and returns true if it did, so a large gain needs calls
// until it returns false. With maxExp 100 and exp 250, the first call leaves 150 and the next
// level's limit applies to the second.
bool Player::validExp() {
    engine::Dictionary* table = GameConfig::getConfig(PlayerExpSheetConfig::kTableName);
    auto rows = static_cast<unsigned>(table ? table->count() : 0);
    // The row count is the top level. A level at or above it is set to the count and stops there,
    // keeping its exp.
    if (static_cast<unsigned>(level) >= rows) {
        level = static_cast<int>(rows);
        return false;
    }
    auto* row = GameConfig::getRow<PlayerExpSheetConfig>(level);
    if (row == nullptr || exp < row->maxExp)
        return false;
    // Exp and level change before the manager and the observers are told, so they read the new
    // level and the remainder.
    exp -= row->maxExp;
    level += 1;
    PlayerManager::getInstance()->playerLevelUp();
    engine::NotificationCenter::getInstance()->postNotification("PLAYER_LEVEL_UP");
    return true;
}

int Player::getNextExp() const {
    auto* row = GameConfig::getRow<PlayerExpSheetConfig>(level);
    return row ? row->maxExp : 0;
}

// Also pulls a level above the table back to the top, so this getter can change the player. At the
// top level it returns 0.
int Player::nextLevelNeedExp() {
    engine::Dictionary* table = GameConfig::getConfig(PlayerExpSheetConfig::kTableName);
    auto rows = static_cast<int>(table ? table->count() : 0);
    if (level >= rows) {
        level = rows;
        return 0;
    }
    return getNextExp() - exp;
}

// Increments before returning, so curOid holds the last id handed out.
int Player::nextCurOid() {
    return ++curOid;
}

void Player::addBuilding(Building* building) {
    if (building == nullptr)
        return;
    if (!buildList)
        buildList = engine::Array::create();
    buildList->addObject(building);
}

// Takes the building off the map list and does not store it. Moving it to storage also needs
// addBuildingToRecyle, which in turn leaves the map list alone.
void Player::recyleBuilding(Building* building) {
    if (buildList && building != nullptr)
        buildList->removeObject(building);
}

void Player::addBuildingToRecyle(Building* building) {
    if (building == nullptr)
        return;
    if (!recyBuildList)
        recyBuildList = engine::Array::create();
    recyBuildList->addObject(building);
    building->tx = 0;
    building->flip = 0;
}

Building* Player::getBuildByCid(int kind) const {
    return findIn<Building>(buildList.get(), [kind](Building* b) { return b->cid == kind; });
}

Building* Player::getBuildByOid(int oid) const {
    return findIn<Building>(buildList.get(), [oid](Building* b) { return b->gid == oid; });
}

// Searches the stored buildings, not the placed ones that getBuildByCid looks through.
Building* Player::myRecyBuildByCid(int kind) const {
    return findIn<Building>(recyBuildList.get(), [kind](Building* b) { return b->cid == kind; });
}

int Player::myRecyBuildNumByCid(int kind) const {
    int count = 0;
    // The matcher returns false throughout so that the search does not stop at the first hit and
    // the count covers the whole list.
    findIn<Building>(recyBuildList.get(), [kind, &count](Building* b) {
        count += b->cid == kind ? 1 : 0;
        return false;
    });
    return count;
}

// True only if the kind has a config row, the player's level has reached its lockLevel and one is
// placed on the map; a stored building does not count.
bool Player::isBuildingFind(int kind) const {
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(kind);
    return row != nullptr && level >= row->lockLevel && getBuildByCid(kind) != nullptr;
}

void Player::addBuildStarExp(int kind, int n) {
    addTo(buildStarExp, kind, n);
}

int Player::getBuildStarExp(int kind) const {
    return countIn(buildStarExp.get(), std::to_string(kind));
}

// Runs once: the list is created before the config is read, so a call that finds no config or an
// empty text also counts as done and leaves an empty list.
void Player::createObstacleBuild() {
    if (obstacleList)
        return;
    obstacleList = engine::Array::create();
    SystemConfig* system = GameData::getSystemConfig();
    if (system == nullptr || system->initObstacleInfo.empty())
        return;
    std::vector<std::string> entries = velquorn_split(system->initObstacleInfo, ";");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An obstacle is known by its position in the semicolon list. With three entries and index
        // 1 cleared, blocks are made for 0 and 2, and the skipped entry still uses up its number.
        // Reordering the config text would make saved indexes point at other obstacles.
        int index = static_cast<int>(i);
        if (isIndexClean(index))
            continue;
        if (Building* block = Building::createTempBuildForBlock(index, entries[i]))
            obstacleList->addObject(block);
    }
}

bool Player::isIndexClean(int index) const {
    return containsInt(cleanObstacleInfo.get(), index);
}

// Records the index without duplicates. It does not touch obstacleList, so a block already built
// stays there until it is removed elsewhere.
void Player::setIndexClean(int index) {
    if (isIndexClean(index))
        return;
    if (!cleanObstacleInfo)
        cleanObstacleInfo = engine::Array::create();
    cleanObstacleInfo->addObject(engine::Integer::create(index));
}

bool Player::checkMapIsExpan(int id) const {
    return GameConfig::getRow<ExpansionConfig>(id) != nullptr && containsInt(expansionIds.get(), id);
}

// The first area that accepts the rectangle decides, by whether its id was opened. A rectangle
// that no area accepts, or a missing table, counts as unlocked.
bool Player::checkIsInUnlockArea(const engine::Rect& rect) const {
    engine::Dictionary* table = GameConfig::getConfig(ExpansionConfig::kTableName);
    if (table == nullptr)
        return true;
    for (const auto& entry : table->snapshot()) {
        auto* area = dynamic_cast<ExpansionConfig*>(entry.second);
        if (area != nullptr && area->checkIsInRect(rect))
            return checkMapIsExpan(area->gid);
    }
    return true;
}

// An id already opened returns early, without a duplicate or a refresh. An id with no config row
// is not stored, but the grid is still refreshed.
void Player::expanMap(int id) {
    if (containsInt(expansionIds.get(), id))
        return;
    if (GameConfig::getRow<ExpansionConfig>(id) != nullptr) {
        if (!expansionIds)
            expansionIds = engine::Array::create();
        expansionIds->addObject(engine::Integer::create(id));
    }
    GridLayerSeam::get()->refreshUnlockArea();
}

void Player::addNpcFavor(int npc, int n) {
    addTo(npcFavor, npc, n);
}

// Positions are counted from 1, so n = 1 reads element 0. The check on n also keeps n - 1 from
// going negative and turning into a huge size_t.
PlayerOrder* Player::getOrderByIndex(int n) const {
    if (!playerOrderList || n < 1)
        return nullptr;
    return static_cast<PlayerOrder*>(playerOrderList->objectAtIndex(static_cast<std::size_t>(n - 1)));
}

void Player::changeOrderInfo(PlayerOrder* order) {
    if (order == nullptr)
        return;
    if (!playerOrderList) {
        playerOrderList = engine::Array::create();
        playerOrderList->addObject(order);
        return;
    }
    // Later orders are matched by position and written into the existing slot object, so the list
    // keeps its objects. If the order passed in is the slot itself there is nothing to copy.
    PlayerOrder* slot = findIn<PlayerOrder>(
        playerOrderList.get(), [order](PlayerOrder* o) { return o->position == order->position; });
    if (slot != nullptr && slot != order)
        slot->changeByOrder(order);
}

bool Player::checkHasOrderSelled() const {
    return findIn<PlayerOrder>(playerOrderList.get(), [](PlayerOrder* o) { return o->status == 2; }) !=
           nullptr;
}

bool Player::playerNeedHelp(const std::string& accountName) const {
    return std::find(needHelpNames.begin(), needHelpNames.end(), accountName) != needHelpNames.end();
}

void Player::addNeedHelpName(const std::string& accountName) {
    if (!playerNeedHelp(accountName))
        needHelpNames.push_back(accountName);
}

void Player::removeNeedHelpName(const std::string& accountName) {
    needHelpNames.erase(std::remove(needHelpNames.begin(), needHelpNames.end(), accountName),
                        needHelpNames.end());
}

// A friend already known by name is updated in place, so pointers handed out by
// getSimpleFriendInfo keep showing current data; a new name is stored under itself as key.
void Player::addSimpleFrindInfo(SimplePlayerInfo* info) {
    if (info == nullptr)
        return;
    if (SimplePlayerInfo* known = getSimpleFriendInfo(info->name)) {
        known->updateInfo(info);
        return;
    }
    if (!simpleFriendMap)
        simpleFriendMap = engine::Dictionary::create();
    simpleFriendMap->setObject(info, info->name);
}

SimplePlayerInfo* Player::getSimpleFriendInfo(const std::string& accountName) const {
    return simpleFriendMap ? static_cast<SimplePlayerInfo*>(simpleFriendMap->objectForKey(accountName))
                           : nullptr;
}

int Player::getHasNewFriendAddReq() const {
    if (!friendInfo || !friendInfo->reqFriendList)
        return 0;
    return static_cast<int>(friendInfo->reqFriendList->count());
}

// A returned drop is not yet credited to the player; addDropItems does that. Null means no drop
// fell due.
engine::Dictionary* Player::addPlayerOptTimes(int op, int sub, int n) {
    if (!pRecord)
        pRecord = PlayerRecord::create();
    return pRecord->addOptTimes(op, sub, n);
}

// The map goes from item id as text to count, so an entry "12" with 3 adds three of item 12 and
// shows that gain from the given point.
void Player::addDropItems(engine::Dictionary* drop, const engine::Point& from) {
    if (drop == nullptr)
        return;
    for (const auto& [id, value] : drop->snapshot()) {
        if (auto* count = dynamic_cast<engine::Integer*>(value))
            addItems(std::atoi(id.c_str()), count->getValue(), from);
    }
}

void Player::addDropItems(engine::Dictionary* drop) {
    addDropItems(drop, screenCentre());
}

int Player::getPlayerOptTimes(int op, int sub) const {
    return pRecord ? pRecord->getOptTimes(PlayerRecord::optKey(op, sub)) : 0;
}

// Overwrites the stored value for the id, unlike addTo, which sums.
void Player::addReceiveArch(int id, int value) {
    if (!archMap)
        archMap = engine::Dictionary::create();
    archMap->setObject(engine::Integer::create(value), std::to_string(id));
}

// Returns the id of the first row that can be rewarded, or 0 if there is none, so 0 cannot serve
// as an achievement id.
int Player::getCanRewardArchId() const {
    engine::Dictionary* table = GameConfig::getConfig(AchievementConfig::kTableName);
    if (table == nullptr)
        return 0;
    for (const auto& entry : table->snapshot()) {
        auto* achievement = dynamic_cast<AchievementConfig*>(entry.second);
        if (achievement != nullptr && achievement->canReward())
            return achievement->gid;
    }
    return 0;
}

PlayerExplore* Player::myPlayerExploreByCid(int kind) const {
    return findIn<PlayerExplore>(exploreList.get(), [kind](PlayerExplore* e) { return e->configId == kind; });
}

PlayerExploreNPC* Player::myPlayerExploreNPC(int oid) const {
    return findIn<PlayerExploreNPC>(employInfo ? employInfo->employNpcList.get() : nullptr,
                                    [oid](PlayerExploreNPC* n) { return n->gid == oid; });
}

PlayerExploreNPC* Player::myPlayerHelperExploreNPC() const {
    return findIn<PlayerExploreNPC>(employInfo ? employInfo->employNpcList.get() : nullptr,
                                    [](PlayerExploreNPC* n) { return n->isMainHelper > 0; });
}

engine::Array* Player::getCanExploreNpcList() const {
    auto* list = engine::Array::create();
    findIn<PlayerExploreNPC>(employInfo ? employInfo->employNpcList.get() : nullptr,
                             [list](PlayerExploreNPC* n) {
                                 if (n->canExploreNow())
                                     list->addObject(n);
                                 return false;
                             });
    return list;
}

// A missing list counts as nobody hired, while missing employInfo means no hiring at all.
// addEmployNpc does not check the limit, so this is to be asked first.
bool Player::canEmployMore() const {
    if (!employInfo)
        return false;
    auto hired = static_cast<int>(employInfo->employNpcList ? employInfo->employNpcList->count() : 0);
    return hired < employInfo->maxEmployNpcNum;
}

void Player::addEmployNpc(PlayerExploreNPC* npc) {
    if (npc == nullptr || !employInfo)
        return;
    if (!employInfo->employNpcList)
        employInfo->employNpcList = engine::Array::create();
    employInfo->employNpcList->addObject(npc);
}

// Looks up the hired helper by gid, so the argument may be a different object with the same gid.
// False means that nothing was removed.
bool Player::fireEmployNpc(PlayerExploreNPC* npc) {
    if (npc == nullptr || !employInfo || !employInfo->employNpcList)
        return false;
    PlayerExploreNPC* hired = myPlayerExploreNPC(npc->gid);
    if (hired == nullptr)
        return false;
    employInfo->employNpcList->removeObject(hired);
    return true;
}

bool Player::isAlreadyEmploy(int index) const {
    if (!employInfo || employInfo->employNpcIndexInfo.empty())
        return false;
    for (const std::string& entry : velquorn_split(employInfo->employNpcIndexInfo, ",")) {
        // Empty entries are skipped because atoi turns them into 0, which would make index 0 look
        // hired in a text such as "3,,5".
        if (!entry.empty() && std::atoi(entry.c_str()) == index)
            return true;
    }
    return false;
}

// Returns the wait until the next free refresh, with 0 meaning that it is free now, also when none
// was recorded. With a period of 600 and 250 passed, 350 is left; a past due time gives 0, not a
// negative.
int Player::nextFreeRefreshNpcTimeRetain() const {
    if (!employInfo || employInfo->lastEmployNpcRefreshTime == 0)
        return 0;
    auto* tavern = GameConfig::getRow<EmployHouseConfig>(EmployHouseConfig::kRowId);
    int period = tavern ? tavern->npcRefreshTime : 0;
    auto passed = static_cast<long long>(now() - employInfo->lastEmployNpcRefreshTime);
    long long left = period - passed;
    return left > 0 ? static_cast<int>(left) : 0;
}

// A set bit switches a notice off, so notifyOption 0 enables them all and 128, which is bit 7,
// makes needSecondConfirm false.
bool Player::isNotifyEnable(int n) const {
    // Keeps the shift within 32 bits, since a larger one is undefined; an n of 40 reads bit 31.
    int bit = std::clamp(n, 0, kHighestNotifyBit);
    return (static_cast<unsigned>(notifyOption) & (1u << bit)) == 0;
}

bool Player::needSecondConfirm() const {
    return isNotifyEnable(kSecondConfirmBit);
}

// Image 0 is owned by default and its bit is not read. For the rest, bit k of buyHead marks a
// purchase: a value of 6 means images 1 and 2. Numbers outside 0 to 31 are rejected before the
// shift.
bool Player::isImageBuy(int k) const {
    if (k == 0)
        return true;
    return k > 0 && k <= kHighestNotifyBit && (static_cast<unsigned>(buyHead) & (1u << k)) != 0;
}

// File numbers start at 1000, so k = 1 gives 1000.png. Image 0 and missing files give an empty
// string, which callers must handle.
std::string Player::getHeadImage(int k) const {
    if (k == 0)
        return {};
    std::string path = "var/npc/head/" + std::to_string(k + kHeadImageBase) + ".png";
    return engine::FileUtils::getInstance()->isFileExist(path) ? path : std::string();
}

bool Player::isNpcPlayer() const {
    return GameData::isNpcName(name);
}

// The wait comes from the system config, not from a fixed three days; without a config it is 0. A
// player with recharge above 0 gets false regardless of age.
bool Player::isThreeDayNoRecharge() const {
    if (recharge > 0)
        return false;
    SystemConfig* system = GameData::getSystemConfig();
    int wait = system ? system->noRechargeShowAdTime : 0;
    return now() - createTime >= wait;
}

int Player::buyMoneyOfferTimeRetain() const {
    if (moneyOffer == 0)
        return 0;
    auto left = static_cast<long long>(buyMoneyOfferEndTime - now());
    return left > 0 ? static_cast<int>(left) : 0;
}

// Without a current activity the factor is 1, which leaves a multiplied value unchanged.
float Player::getPersonlActivityAddFactor(int type, int addType) const {
    return curActivity ? curActivity->getPersonlActivityAddFactor(type, addType) : 1.0f;
}

// Reads text such as "1:2;3:1" into tab 1 with 2 and tab 3 with 1, once per player object. Entries
// without exactly two fields are ignored.
void Player::loadNewBuildCounts() {
    if (newBuildCounts[kCountsLoadedMarker] == 1)
        return;
    std::string stored = engine::UserDefault::getInstance()->getStringForKey(kNewBuildKey);
    for (const std::string& entry : velquorn_split(stored, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (fields.size() == 2)
            newBuildCounts[std::atoi(fields[0].c_str())] = std::atoi(fields[1].c_str());
    }
    // Set after parsing, so an entry for key 0 in the stored text cannot replace the marker.
    newBuildCounts[kCountsLoadedMarker] = 1;
}

int Player::getNewBuildCount(int tab) {
    loadNewBuildCounts();
    if (tab == kAllShopTabs) {
        int sum = 0;
        for (int t = kFirstShopTab; t <= kLastShopTab; ++t)
            sum += newBuildCounts[t];
        return sum;
    }
    auto found = newBuildCounts.find(tab);
    // Uses find so that asking for an unknown tab adds no entry, and hides the marker's 1 by
    // answering 0 for key 0.
    return tab == kCountsLoadedMarker || found == newBuildCounts.end() ? 0 : found->second;
}

void Player::setHasNewBuilding(int tab, int n) {
    if (tab == kCountsLoadedMarker)
        return;
    // The stored counts must be loaded before the change, because the text below is rebuilt from
    // the map and would otherwise overwrite the other tabs with 0.
    loadNewBuildCounts();
    newBuildCounts[tab] = n;
    std::string text;
    // Writes tabs 1 to 5 in order, with 0 for unset ones, for example "1:0;2:3;3:0;4:0;5:0". A
    // count for another tab stays in memory and is not saved.
    for (int t = kFirstShopTab; t <= kLastShopTab; ++t) {
        if (!text.empty())
            text += ";";
        text += std::to_string(t) + ":" + std::to_string(newBuildCounts[t]);
    }
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey(kNewBuildKey, text);
    defaults->flush();
}

// Returns a pointer to a member cache that is cleared and refilled on the next call, so callers
// must not keep it or its elements. Null means no building list, which differs from an empty
// result.
const std::vector<NotifyBuilding>* Player::notifyBuildings() const {
    if (!buildList)
        return nullptr;
    notifyCache_.clear();
    notifyCache_.reserve(buildList->count());
    for (engine::Ref* value : buildList->snapshot()) {
        auto* building = static_cast<Building*>(value);
        BuildingConfig* row = building->getConfig();
        // Buildings without a config row are left out, so positions in the result need not match
        // those in buildList.
        if (row == nullptr)
            continue;
        NotifyBuilding facts;
        facts.kind = row->type;
        facts.configId = row->gid;
        facts.productLeft = building->needTimeToProductFinish();
        facts.productName = building->getProductName();
        int animalLeft = 0;
        int animalKind = 0;
        building->getAnimalFullLessTime(animalLeft, animalKind);
        facts.animalFullLeft = animalLeft;
        if (auto* animalRow = GameConfig::getRow<FeedAnimalConfig>(animalKind))
            facts.animalName = animalRow->getName();
        facts.buildLeft = building->needTimeToBuildFinish();
        facts.exploreLeft = building->needTimeToExploreFinish();
        facts.buildingName = row->getName();
        notifyCache_.push_back(std::move(facts));
    }
    return &notifyCache_;
}

// Lists aType for the kinds 20000 to 20003 of which at least one animal lives in a placed
// building, in order of kind and once per kind.
std::vector<int> Player::ownedAnimalTypes() const {
    std::vector<int> types;
    for (int kind = kFirstAmbientAnimal; kind <= kLastAmbientAnimal; ++kind) {
        auto* row = GameConfig::getRow<FeedAnimalConfig>(kind);
        if (row == nullptr)
            continue;
        bool owned =
            findIn<Building>(buildList.get(), [kind](Building* b) {
                // The inner search's pointer serves as the outer matcher's answer: a building
                // matches if it holds such an animal, and one with a null aniList does not.
                return findIn<Animal>(b->aniList.get(), [kind](Animal* a) { return a->cid == kind; });
            }) != nullptr;
        if (owned)
            types.push_back(row->aType);
    }
    return types;
}

bool Player::isActivityRunning() const {
    return curActivity && curActivity->isInAction();
}

}  // namespace mox
