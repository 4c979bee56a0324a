/*
 * Runs the client's commands on a stored farm by calling the game core's own actions. answer()
 * finds the command's row in rules(), turns the argument text into whole numbers, builds a player
 * from the stored record and passes both to the row's function as a Turn. The function looks up
 * the objects named, calls one core action and returns whether it applied; only then is the player
 * written back, so a function may alter the player and still refuse. The config tables must be
 * current before a row is looked up, and the actions on the PlayerManager singleton need the
 * ActingPlayer block around them to reach the right player.
 */
#include "devserver/AccountRules.h"

#include <iostream>
#include <optional>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/CommandFields.h"
#include "devserver/EventRules.h"
#include "devserver/ExploreRules.h"
#include "devserver/FriendRules.h"
#include "devserver/ObstacleRules.h"
#include "devserver/OrderRules.h"
#include "devserver/RoadsideRules.h"
#include "devserver/TreeRules.h"
#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/ReadFile.h"
#include "model/AnimalActions.h"
#include "model/Building.h"
#include "model/BuildingActions.h"
#include "model/BuildingConfig.h"
#include "model/CheatManager.h"
#include "model/CommandText.h"
#include "model/ConfigPackage.h"
#include "model/CropFieldActions.h"
#include "model/ExpansionConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "model/MachineActions.h"
#include "model/ModelHelpers.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/PlacementRule.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerManager.h"
#include "model/SystemActivity.h"
#include "model/SystemOrder.h"
#include "net/codec/MoxASObject.h"
#include "state/ActingPlayer.h"
#include "state/DataManager.h"
#include "state/GameData.h"

namespace devserver {

namespace {

using orderrules::orderOf;

constexpr std::size_t kMaxPackageBytes = ConfigPackage::kMaxInflatedBytes;
// The PlayerManager result that counts as applied; the cheat rules compare with it as well, while
// collectCar() has a value of its own.
constexpr int kDone = PlayerManager::kDone;
// collectCarItems: a load was collected.
constexpr int kCollected = 1;

// The manager's actions take no player argument: they work on the current host. A rule may
// therefore call this only from within answer()'s ActingPlayer block.
PlayerManager& actions() {
    return *PlayerManager::getInstance();
}

// Both mystery box rules refuse any other number here, before the manager sees it.
bool isBox(int box) {
    return box == MysteryBox::kOwnFarmBox || box == MysteryBox::kVisitBox;
}

// "id:count," entries, the last "," kept; nothing for any other text.
engine::Dictionary* materialsOf(const std::string& args) {
    // The text "12:3,15:1," splits into "12:3", "15:1" and an empty last field, which is dropped,
    // and gives 12 -> 3 and 15 -> 1. An empty field anywhere else fails as a number and refuses
    // the whole text. An empty argument gives an empty dictionary, not null.
    engine::Dictionary* need = engine::Dictionary::create();
    std::vector<std::string> entries = commandFields(args);
    if (!entries.empty() && entries.back().empty())
        entries.pop_back();
    for (const std::string& entry : entries) {
        const std::size_t colon = entry.find(':');
        const std::optional<int> id = wholeNumber(std::string_view(entry).substr(0, colon));
        // Without a colon, substr(0, npos) above takes the whole entry as the id, so the missing
        // count is what refuses an entry such as "12".
        const std::optional<int> count = colon == std::string::npos
                                             ? std::nullopt
                                             : wholeNumber(std::string_view(entry).substr(colon + 1));
        // An id named twice refuses the command rather than letting the second count replace the
        // first. The key is the parsed number printed again, so the comparison is by value and not
        // by spelling.
        if (!id || !count || need->hasKey(std::to_string(*id)))
            return nullptr;
        need->setObject(engine::Integer::create(*count), std::to_string(*id));
    }
    return need;
}

// A null value becomes an empty object, so the named field is present in the reply even when the
// player has nothing to show.
mox::MoxASObject* replyWith(const char* name, mox::MoxASObject* value) {
    mox::MoxASObject* reply = GameChannel::object(1);
    GameChannel::add(reply, name, value ? value : mox::MoxASObject::create());
    return reply;
}

bool isFlip(int flip) {
    return flip == 0 || flip == 1;
}

// Searches the storage list only; a building standing on the map is found with getBuildByOid()
// instead. A player without a list has nothing stored and gets null.
Building* storedBuilding(const mox::Player& player, int oid) {
    engine::Array* list = player.recyBuildList.get();
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        auto* building = static_cast<Building*>(list->objectAtIndex(i));
        if (building->gid == oid)
            return building;
    }
    return nullptr;
}

// The tiles of the command ("kind or oid, tx, ty, flip") free for a building of the kind, on the map
// the farm's records make (the building moved standing nowhere).
bool isFree(const AccountRules::Turn& turn, int kind, const Building* moving) {
    // Reads numbers[1] to numbers[3], so it fits only rows with four numbers. For "7,10,12,1" it
    // asks about tile 10,12 with flip 1; the 7 is left to the caller, since it is a kind for a
    // purchase and an object id for a move.
    return PlacementRule::isFreeOnFarm(turn.player, kind, turn.numbers[1], turn.numbers[2], turn.numbers[3],
                                       moving);
}

// A bought building is new: had the player one of the kind in storage, that one would be placed (10011).
bool placeBought(AccountRules::Turn& turn) {
    // The first number is a building kind here, not an object id. The row is looked up first
    // because the later checks dereference it.
    BuildingConfig* config = GameConfig::getRow<BuildingConfig>(turn.numbers[0]);
    if (!config || !isFlip(turn.numbers[3]) || BuildingActions::placesFromStorage(turn.player, *config) ||
        !isFree(turn, config->gid, nullptr))
        return false;
    // Payment uses what place() returns, so it can only follow a successful placing. An empty
    // result pays nothing and refuses the command.
    std::optional<BuildingActions::Placed> placed =
        BuildingActions::place(turn.player, *config, turn.numbers[1], turn.numbers[2], turn.numbers[3]);
    if (placed)
        BuildingActions::payFor(turn.player, *placed, {});
    return placed.has_value();
}

// The stored building placed is the first of its kind in storage, as the game takes it.
bool placeStored(AccountRules::Turn& turn) {
    // The first number is the object id of a stored building. place() is given only the kind, so
    // it cannot be told which object to take; the id must therefore match the one
    // myRecyBuildByCid() returns. With 7 and 9 of one kind in storage and 7 returned, a command
    // naming 9 is refused, as client and server would otherwise place different objects.
    Building* stored = storedBuilding(turn.player, turn.numbers[0]);
    BuildingConfig* config = stored ? stored->getConfig() : nullptr;
    if (!config || !isFlip(turn.numbers[3]) || !BuildingActions::placesFromStorage(turn.player, *config) ||
        turn.player.myRecyBuildByCid(config->gid) != stored || !isFree(turn, config->gid, nullptr))
        return false;
    return BuildingActions::place(turn.player, *config, turn.numbers[1], turn.numbers[2], turn.numbers[3])
        .has_value();
}

bool moveBuilding(AccountRules::Turn& turn) {
    // Passing the building itself to isFree() lets it move onto tiles that overlap its present
    // place, for example one tile aside. A purchase or a placing from storage passes null instead.
    Building* building = turn.player.getBuildByOid(turn.numbers[0]);
    if (!building || !isFlip(turn.numbers[3]) || !isFree(turn, building->cid, building))
        return false;
    BuildingActions::move(*building, turn.numbers[1], turn.numbers[2], turn.numbers[3]);
    return true;
}

bool storeBuilding(AccountRules::Turn& turn) {
    Building* building = turn.player.getBuildByOid(turn.numbers[0]);
    return building && isFlip(turn.numbers[3]) &&
           BuildingActions::store(turn.player, *building, turn.numbers[1], turn.numbers[2], turn.numbers[3]);
}

// The building upkeep commands: the core's rule on the building of the object id, paid at no point.
using Upkeep = BuildingActions::Outcome (*)(mox::Player&, Building&, const engine::Point&);

// The core action is a template argument, so each instantiation is a plain function of the type
// Rule::apply holds; a lambda with a capture would not convert to it. An action fits when it has
// the Upkeep signature, as BuildingActions::repair does for 10009.
template <Upkeep rule>
bool upkeep(AccountRules::Turn& turn) {
    Building* building = turn.player.getBuildByOid(turn.numbers[0]);
    return building && rule(turn.player, *building, {}) == BuildingActions::Outcome::kDone;
}

// Kept apart from upkeep() because the core action takes no player and so does not match the
// Upkeep signature.
bool raiseStorage(AccountRules::Turn& turn) {
    Building* building = turn.player.getBuildByOid(turn.numbers[0]);
    return building && BuildingActions::raiseStorage(*building, {}) == BuildingActions::Outcome::kDone;
}

// Whether the construction can be finished is asked first, so one that is not ready is refused
// before the action runs. Experience gained here is turned into levels by answer() afterwards.
bool openConstruction(AccountRules::Turn& turn) {
    Building* building = turn.player.getBuildByOid(turn.numbers[0]);
    return building && building->canFinishBuildingCreate() &&
           BuildingActions::openConstruction(turn.player, *building, {});
}

bool openLand(AccountRules::Turn& turn) {
    ExpansionConfig* area = GameConfig::getRow<ExpansionConfig>(turn.numbers[0]);
    return area && BuildingActions::openLand(turn.player, *area, {}) == BuildingActions::Outcome::kDone;
}

// The animal commands: the animal (where one is named) is one of the house's, ripened as the map's
// tick ripens it, since the server has no tick.
Animal* animalIn(AccountRules::Turn& turn, Building*& house) {
    // The animal's id comes first in the argument and the house's second. The house is handed out
    // through the reference, and an animal is found only in a house that exists, so callers need
    // to test only the animal before they dereference both. Ripening has to happen before the
    // action, which would otherwise judge the animal by the state last stored.
    house = turn.player.getBuildByOid(turn.numbers[1]);
    Animal* animal = house ? house->getAnimalByOid(turn.numbers[0]) : nullptr;
    if (animal)
        AnimalActions::ripen(*animal);
    return animal;
}

// Here the first number is a kind to buy and names no living animal, so animalIn() cannot be used.
// Both the kind's row and the house must exist before the purchase runs.
bool buyAnimal(AccountRules::Turn& turn) {
    FeedAnimalConfig* kind = GameConfig::getRow<FeedAnimalConfig>(turn.numbers[0]);
    Building* house = turn.player.getBuildByOid(turn.numbers[1]);
    return kind && house &&
           AnimalActions::buy(turn.player, *house, *kind, {}).outcome == AnimalActions::Outcome::kDone;
}

bool feedAnimal(AccountRules::Turn& turn) {
    Building* house = nullptr;
    Animal* animal = animalIn(turn, house);
    return animal && AnimalActions::feed(turn.player, *house, *animal, turn.numbers[2], {}) ==
                         AnimalActions::Outcome::kDone;
}

bool collectAnimal(AccountRules::Turn& turn) {
    Building* house = nullptr;
    Animal* animal = animalIn(turn, house);
    return animal &&
           AnimalActions::collect(turn.player, *house, *animal, {}) == AnimalActions::Outcome::kDone;
}

bool speedUpAnimal(AccountRules::Turn& turn) {
    Building* house = nullptr;
    Animal* animal = animalIn(turn, house);
    return animal && AnimalActions::speedUp(turn.player, *animal, {}) == AnimalActions::Outcome::kDone;
}

bool fillBowl(AccountRules::Turn& turn) {
    // The house comes first in this argument, unlike in the other animal commands, where it is
    // second.
    Building* house = turn.player.getBuildByOid(turn.numbers[0]);
    return house && AnimalActions::fillBowl(*house, turn.numbers[1], {}) == AnimalActions::Outcome::kDone;
}

bool sowField(AccountRules::Turn& turn) {
    Building* field = turn.player.getBuildByOid(turn.numbers[0]);
    ItemConfig* crop = model::itemRow(turn.numbers[1]);
    return field && crop && CropFieldActions::sow(turn.player, *field, *crop, {});
}

bool harvestField(AccountRules::Turn& turn) {
    Building* field = turn.player.getBuildByOid(turn.numbers[0]);
    return field && CropFieldActions::harvest(turn.player, *field).has_value();
}

bool speedUpField(AccountRules::Turn& turn) {
    Building* field = turn.player.getBuildByOid(turn.numbers[0]);
    // A field whose productCID has no item row is refused before the core action runs.
    return field && model::itemRow(field->productCID) && CropFieldActions::speedUp(turn.player, *field);
}

// The machine with the goods whose time has come finished, as the map's tick finishes them.
Building* machineOf(const mox::Player& player, int oid) {
    // Each machine rule gets its building here, so a good whose time has come counts as finished
    // before the rule looks at the queue. An id of another type of building gives null. The
    // finishing happens on the player in memory and is lost with it when the rule refuses.
    Building* building = player.getBuildByOid(oid);
    BuildingConfig* config = building ? building->getConfig() : nullptr;
    if (!config || config->type != BuildingConfig::kMachine)
        return nullptr;
    building->finishCurProduct();
    return building;
}

bool queueGood(AccountRules::Turn& turn) {
    Building* machine = machineOf(turn.player, turn.numbers[0]);
    ItemConfig* good = model::itemRow(turn.numbers[1]);
    return machine && good && MachineActions::queue(*machine, *good, {});
}

// A finished good without an item row is dropped by the collect as the client drops it.
bool collectGood(AccountRules::Turn& turn) {
    // One command does one of the two: when dropUngivable() has dropped something, collect() is
    // not run and the command counts as applied without giving an item.
    Building* machine = machineOf(turn.player, turn.numbers[0]);
    return machine && (MachineActions::dropUngivable(*machine) ||
                       MachineActions::collect(turn.player, *machine, {}).has_value());
}

// The good named is the one the client finished: it must be the machine's current product.
bool speedUpGood(AccountRules::Turn& turn) {
    // machineOf() may already have finished the good the client names. productCID is compared
    // after that step, so the command is refused if the machine has moved on to a different good,
    // and the player does not pay for one that was not named.
    Building* machine = machineOf(turn.player, turn.numbers[0]);
    return machine && machine->productCID == turn.numbers[1] &&
           MachineActions::speedUp(turn.player, *machine, {}).has_value();
}

bool moneyToGold(AccountRules::Turn& turn) {
    return actions().moneyToGoldAction(turn.numbers[0], turn.numbers[1], {}) == kDone;
}

bool buyMaterial(AccountRules::Turn& turn) {
    // A malformed list is null and refuses the whole purchase, so no part of it is bought.
    engine::Dictionary* need = materialsOf(turn.args);
    return need && actions().buyMaterial(need, {}, {}, false) == kDone;
}

bool cancelOrder(AccountRules::Turn& turn) {
    SystemOrder* order = orderOf(turn.player, turn.numbers[0]);
    // The second number is a flag for the manager, and values other than 0 and 1 are refused here.
    // An order id that orderOf() does not find is refused as well.
    const int expired = turn.numbers[1];
    return order && (expired == 0 || expired == 1) && actions().cancelOrder(order, expired) == kDone;
}

bool speedOrderCool(AccountRules::Turn& turn) {
    SystemOrder* order = orderOf(turn.player, turn.numbers[0]);
    return order && actions().speedOrderCool(order) == kDone;
}

bool orderLeaveTime(AccountRules::Turn& turn) {
    SystemOrder* order = orderOf(turn.player, turn.numbers[0]);
    return order && actions().addSystemOrderLeaveTime(order) == kDone;
}

bool collectCar(AccountRules::Turn&) {
    return actions().collectCarItems({}) == kCollected;
}

bool openWheel(AccountRules::Turn&) {
    return actions().openTruntable() == kDone;
}

bool wheelTime(AccountRules::Turn&) {
    return actions().addTruntableTime() == kDone;
}

bool openBox(AccountRules::Turn& turn) {
    const int box = turn.numbers[0], paid = turn.numbers[1];
    // A negative paid value is refused before the manager is called; zero is accepted.
    return isBox(box) && paid >= 0 && actions().openMySteryBox(box, paid, 0, 0) == kDone;
}

bool cancelBox(AccountRules::Turn& turn) {
    return isBox(turn.numbers[0]) && actions().cancelOpenMySteryBox(turn.numbers[0], 0, 0) == kDone;
}

bool dailyInfo(AccountRules::Turn& turn) {
    // Nothing is changed here, yet the rule returns true, because answer() sends turn.reply only
    // for an applied command. The record is written back too, along with the daily renewal done
    // before the rule.
    PlayerDailyInfo* daily = turn.player.dailyInfo.get();
    turn.reply = replyWith("PlayerDailyInfo", daily ? daily->toAmf() : nullptr);
    return true;
}

bool giftCards(AccountRules::Turn& turn) {
    return turn.player.thanksCard > 0 && actions().getDailyLiPingCardAction() == kDone;
}

bool archiveReward(AccountRules::Turn& turn) {
    return actions().getRewardFromArchiveAction({}, turn.numbers[0]) == kDone;
}

// A farm name that could add fields, or none, is answered as refused ({"succ": 0}) and kept out.
bool cityName(AccountRules::Turn& turn) {
    // A reserved account name is on the refusal list.
    const bool valid =
        !turn.args.empty() && commandtext::isSafeField(turn.args) && !GameData::isNpcName(turn.args);
    // The reply is set and true is returned for a bad name as well; returning false would replace
    // "succ" 0 with the general error object. The player is changed only in the valid branch, and
    // the name is echoed only there.
    turn.reply = GameChannel::object(2);
    GameChannel::add(turn.reply, "succ", mox::MoxASObject::objectWithInt(valid ? 1 : 0));
    if (valid) {
        turn.player.showName = turn.args;
        turn.player.addPlayerOptTimes(DataManager::kRenameOperation, 0);
        GameChannel::add(turn.reply, "name", mox::MoxASObject::objectWithString(turn.args.c_str()));
    }
    return true;
}

bool buyHead(AccountRules::Turn& turn) {
    return actions().buyHeadImageAction(turn.numbers[0]) == kDone;
}

bool changeHead(AccountRules::Turn& turn) {
    return actions().changeHeadImageAction(turn.numbers[0]) == kDone;
}

bool notifyOption(AccountRules::Turn& turn) {
    return actions().changeNotifyAction(turn.numbers[0]) == kDone;
}

bool activities(AccountRules::Turn& turn) {
    SystemActivity* current = turn.player.curActivity.get();
    SystemActivity* last = turn.player.lastActivity.get();
    // Both fields are in the answer even when there is no activity, each as an empty object then.
    // replyWith() makes the reply with the first field, so the second has to handle its own null.
    turn.reply = replyWith("curActivity", current ? current->toAmf() : nullptr);
    GameChannel::add(turn.reply, "lastActivity", last ? last->toAmf() : mox::MoxASObject::create());
    return true;
}

bool tutoStage(AccountRules::Turn& turn) {
    return actions().setPlayerTutoAction(turn.numbers[0]) == kDone;
}

// The usage logs are taken and kept nowhere.
bool usageLog(AccountRules::Turn&) {
    // The row still asks for two whole numbers, which answer() checks before coming here, so a
    // malformed log gets the error and a readable one the empty acknowledgement.
    return true;
}

bool cheatLevelUp(AccountRules::Turn&) {
    return CheatManager::getInstance()->cheatLevelUp() == kDone;
}

bool cheatAddMoney(AccountRules::Turn& turn) {
    return CheatManager::getInstance()->cheatAddMoney(turn.numbers[0]) == kDone;
}

// What the map's tick renews on the client without a command, renewed on the server before each
// command at its own time: the wheel's day (its prizes come from the shared draw, so the renewal must
// come before the command's own draws, as on the client).
void renewDaily(mox::Player& player) {
    // Called inside an ActingPlayer block by both answer() and catchUpAtLogIn(), so the renewal
    // goes by the server's clock. A player without a wheel is left alone.
    if (player.myTurntable)
        player.myTurntable->refresh();
}

}  // namespace

// The second value of a row is a promise to its function: the functions index turn.numbers without
// looking at its size, so the count must cover the highest index they read. isFree() reads
// numbers[3], hence the 4 for 10000, 10001 and 10011. With kTextArgument the numbers stay empty
// and the function must read turn.args.
const std::vector<AccountRules::Rule>& AccountRules::rules() {
    static const std::vector<Rule> table = {
        {2005, 2, &moneyToGold},
        {2007, 1, &tutoStage},
        {2008, 2, &usageLog},
        {3000, 0, &cheatLevelUp},
        {3001, 1, &cheatAddMoney},
        {60000, kTextArgument, &buyMaterial},
        {60002, 2, &cancelOrder},
        {60003, 1, &speedOrderCool},
        {60004, 0, &collectCar},
        {60005, 0, &openWheel},
        {60006, 0, &wheelTime},
        {60007, 2, &openBox},
        {60009, 1, &cancelBox},
        {60010, 0, &dailyInfo},
        {60011, 0, &giftCards},
        {60013, 1, &archiveReward},
        {60014, kTextArgument, &cityName},
        {60015, 1, &buyHead},
        {60016, 1, &changeHead},
        {60017, 1, &notifyOption},
        {60018, 0, &activities},
        {60023, 1, &orderLeaveTime},
        // The orders, letters and gift cards.
        {60001, 1, &orderrules::deliverOrder},
        {60021, 0, &orderrules::rewardList},
        {60022, kTextArgument, &orderrules::claimReward},
        {60012, 1, &orderrules::exchangeCards},
        {30000, 2, &sowField},
        {30001, 1, &harvestField},
        {30002, 1, &speedUpField},
        {10000, 4, &placeBought},
        {10001, 4, &moveBuilding},
        {10002, 4, &storeBuilding},
        {10011, 4, &placeStored},
        // The buildings' upkeep and the land.
        {10003, 1, &raiseStorage},
        {10004, 1, &upkeep<&BuildingActions::buyStar>},
        {10005, 1, &upkeep<&BuildingActions::finishConstruction>},
        {10007, 1, &openConstruction},
        {10008, 1, &upkeep<&BuildingActions::addCapacity>},
        {10009, 1, &upkeep<&BuildingActions::repair>},
        {10010, 1, &openLand},
        // The animals.
        {20000, 2, &buyAnimal},
        {20001, 3, &feedAnimal},
        {20002, 2, &speedUpAnimal},
        {20003, 2, &collectAnimal},
        {20004, 2, &fillBowl},
        // Machines.
        {40000, 2, &queueGood},
        {40001, 1, &collectGood},
        {40002, 2, &speedUpGood},
        // Obstacles.
        {10006, 1, &obstaclerules::clear},
        // Fruit trees.
        {50000, 1, &treerules::harvest},
        {50001, 1, &treerules::speedUp},
        {50002, 1, &treerules::remove},
        {50003, 1, &treerules::askForHelp},
        {50004, kTextArgument, &treerules::help},
        {50005, 1, &treerules::confirmHelp},
        {50006, 1, &treerules::sendThanks},
        // The roadside shop, the newspaper and the daily offer.
        {90000, 5, &RoadsideRules::listOrder},
        {90001, 1, &RoadsideRules::advertiseOrder},
        {90002, 1, &RoadsideRules::withdrawOrder},
        {90003, 1, &RoadsideRules::newspaper},
        {90004, kTextArgument, &RoadsideRules::buyOrder},
        {90005, 1, &RoadsideRules::collectOrder},
        {90006, 0, &RoadsideRules::buyOrderSlot},
        {90007, 0, &RoadsideRules::payAdvertWait},
        {60008, 0, &RoadsideRules::buyOffer},
        // The event board.
        {60019, 1, &eventrules::contribute},
        {60020, 0, &eventrules::phaseReward},
        // The tavern and the explorations.
        {70002, 1, &explorerules::hire},
        {70003, 1, &explorerules::redrawHireList},
        {70004, 0, &explorerules::addHireSlot},
        {70005, 1, &explorerules::dismiss},
        {70006, 1, &explorerules::nameHelper},
        {70007, 1, &explorerules::endRest},
        {70102, 3, &explorerules::addToParty},
        {70103, kTextArgument, &explorerules::addFriendHelper},
        {70104, 1, &explorerules::start},
        {70105, 1, &explorerules::end},
        {70106, 1, &explorerules::speedUp},
        {70108, 2, &explorerules::leaveParty},
        {70109, 1, &explorerules::useClover},
        {70110, 1, &explorerules::removeFriendHelper},
    };
    // The friends, the visits and the way home, and the binding.
    static const std::vector<Rule> withFriends = [] {
        // Built once, on the first call, and kept for the life of the process, so pointers to rows
        // stay valid. The friend rows are appended last, and since answer() keeps the last match,
        // one of them would win over a row above with the same type.
        std::vector<Rule> rows = table;
        rows.insert(rows.end(), FriendRules::rules().begin(), FriendRules::rules().end());
        return rows;
    }();
    return withFriends;
}

AccountRules::AccountRules(GameChannel& channel, std::string packagePath, AccountStore* store)
    : channel_(channel), packagePath_(std::move(packagePath)), store_(store) {}

mox::Player* AccountRules::Turn::otherFarm(const std::string& name) {
    // Farms already read in this turn are looked up first. A second request must get the same
    // player with the changes made so far; a fresh copy from the store would be a second entry in
    // others, and saving it would undo the first.
    for (const OtherFarm& other : others) {
        if (other.player->name == name)
            return other.player.get();
    }
    return name == player.name || !store ? nullptr : reach(store->findByName(name));
}

mox::Player* AccountRules::Turn::otherFarmByUuid(const std::string& uuid) {
    for (const OtherFarm& other : others) {
        if (other.uuid == uuid)
            return other.player.get();
    }
    // The host is not ruled out here, as it is for names; reach() does that by comparing uuids.
    return !store ? nullptr : reach(store->findByUuid(uuid));
}

mox::Player* AccountRules::Turn::reach(const std::optional<AccountStore::Account>& account) {
    // An empty farm belongs to an account that has not played. Both uuid and name are compared
    // with the host's, because a second copy of the host's farm would be saved after the host's
    // own record and overwrite it.
    if (!account || account->farm.empty() || account->uuid == player.uuid || account->name == player.name)
        return nullptr;
    mox::MoxASObject* record = GameChannel::recordFromBytes(account->farm);
    if (!record)
        return nullptr;
    // A record of its own, never the host's even when the uuids agree.
    engine::RefPtr<mox::Player> other(mox::Player::generateByAmf(record, mox::Player::create()));
    // The same two calls follow generateByAmf() wherever this code reads a player, for the host in
    // answer() as well. Keep them together and before any rule uses the farm.
    other->handlerTreeInfo();
    other->handlerBuldingInfo();
    // The entry holds a reference to the player, so the pointer returned stays valid after the
    // local one ends and when the vector grows. It also keeps the record and the uuid that
    // answer() needs to save the farm.
    others.push_back({account->uuid, engine::RefPtr<mox::MoxASObject>(record), other});
    return other.get();
}

void AccountRules::install() {
    // Every type gets the same handler; answer() finds the row again from the command's type, so a
    // new row needs no change here.
    for (const Rule& rule : rules()) {
        channel_.setHandler(rule.type,
                            [this](const GameChannel::Command& command) { return answer(command); });
    }
    channel_.setLogInCatchUp([this] { catchUpAtLogIn(); });
}

void AccountRules::catchUpAtLogIn() {
    // The tables must be current before the farm is read and grown. When they cannot be loaded,
    // the catch-up is left out and the record stays as stored.
    loadTables();
    if (!GameConfig::currentConfig())
        return;
    channel_.editPlayerRecord([&](mox::MoxASObject* record) {
        engine::RefPtr<mox::Player> player(mox::Player::generateByAmf(record, mox::Player::create()));
        player->handlerTreeInfo();
        player->handlerBuldingInfo();
        bool changed = false;
        {
            // The block ends the acting before the record is written below; answer() is built the
            // same way.
            ActingPlayer acting(player.get(), channel_.serverTime());
            // Taken before the renewal, since a changed nextFreeTime is the only sign that the
            // wheel's day was renewed. The 0 for a player without a wheel is not compared with
            // anything.
            const int wheelDay = player->myTurntable ? player->myTurntable->nextFreeTime : 0;
            renewDaily(*player);
            // growAll() stands first on purpose: with the operands swapped, a renewed wheel would
            // short-circuit the expression and the trees would not be grown.
            changed = treerules::growAll(*player) ||
                      (player->myTurntable && player->myTurntable->nextFreeTime != wheelDay);
        }
        if (changed)
            player->writeAmf(record);
        return changed;
    });
}

void AccountRules::loadTables() {
    // Tables that are already current in the process are used as they are, so a server sharing a
    // process with the game works on the game's own tables and does not read the package.
    if (GameConfig::currentConfig())
        return;
    // The tables read are kept in the object, so they can be made current again without a second
    // read if the current config has been cleared in the meantime.
    if (!tables_) {
        std::vector<std::uint8_t> file;
        ConfigLoadResult loaded;
        if (engine::readFile(packagePath_, file, nullptr, kMaxPackageBytes))
            loaded = ConfigPackage::load(std::move(file));
        if (!loaded.ok()) {
            // After a failure tables_ stays null and no config is current: the command at hand is
            // answered as impossible, and the next one tries the file again.
            std::cerr << "farm-devserver: cannot read the configuration package " << packagePath_ << ": "
                      << loaded.error << "\n";
            return;
        }
        tables_ = loaded.tables;
    }
    GameConfig::setCurrentConfig(tables_.get());
}

mox::MoxASObject* AccountRules::answer(const GameChannel::Command& command) {
    const Rule* rule = nullptr;
    // The loop runs to the end, so the last row of a type counts. An unknown type leaves the
    // pointer null.
    for (const Rule& row : rules())
        rule = row.type == command.type ? &row : rule;
    std::vector<int> numbers;
    bool readable = rule != nullptr;
    if (rule && rule->numbers != kTextArgument && !command.args.empty()) {
        // For a row with two numbers, "5,3" gives 5 and 3. "5,x" gives 5 and 0 and clears
        // readable; the 0 only holds the place. An empty argument is not split at all, so it gives
        // no numbers and fits the rows that ask for 0.
        for (const std::string& field : commandFields(command.args)) {
            const std::optional<int> number = wholeNumber(field);
            readable = readable && number.has_value();
            numbers.push_back(number.value_or(0));
        }
    }
    // readable is false when no row was found, and testing it first keeps the null rule from being
    // dereferenced. Too many fields refuse the command just as too few do.
    readable =
        readable && (rule->numbers == kTextArgument || static_cast<int>(numbers.size()) == rule->numbers);
    loadTables();
    bool applied = false;
    mox::MoxASObject* reply = nullptr;
    std::vector<OtherFarm> others;
    if (readable && GameConfig::currentConfig()) {
        channel_.editPlayerRecord([&](mox::MoxASObject* record) {
            mox::Player* player = mox::Player::generateByAmf(record, mox::Player::create());
            player->handlerTreeInfo();
            player->handlerBuldingInfo();
            {
                ActingPlayer acting(player, channel_.serverTime());
                // Comes before the rule so that the wheel's renewal takes its random draws first.
                // When the rule refuses, the renewal is dropped with the player and is done again
                // at the next command.
                renewDaily(*player);
                Turn turn{*player, numbers, command.args};
                turn.store = store_;
                turn.record = record;
                applied = rule->apply(turn);
                // The game takes the level step whenever it re-publishes the host; a rule that adds
                // experience without a re-publish (opening a construction) takes it here, so the stored
                // account levels up (rewards, the new level's orders) with the game.
                if (applied)
                    player->validExp();
                reply = turn.reply;
                // Taken out of the turn because the other farms are saved only after the host's
                // edit has ended, when the turn is gone.
                others = std::move(turn.others);
            }
            if (applied)
                player->writeAmf(record);
            return applied;
        });
    }
    // A refused command goes over an empty list, so no other farm is touched. Entries exist only
    // if the turn had an account store, which is why store_ is used without a null test.
    for (const OtherFarm& other : applied ? others : std::vector<OtherFarm>{}) {
        other.player->writeAmf(other.record.get());
        store_->saveFarm(other.uuid, GameChannel::recordBytes(other.record.get()));
    }
    // One answer covers an unknown type, an unreadable argument, missing tables and a refusal by
    // the rule; the client is told only the command's type.
    if (!applied)
        return GameChannel::errorObject(kImpossible, "impossible command " + std::to_string(command.type));
    return reply ? reply : GameChannel::object(0);
}

}  // namespace devserver
