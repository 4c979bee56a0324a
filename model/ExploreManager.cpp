/*
 * Carries out the player's moves in the tavern and at the exploration sites, from hiring
 * adventurers to collecting what a party brings home. An action first gets its target through
 * checkCanOptEmployHouse or checkCanOptExplore, then tests the rules of the move, then takes the
 * price and changes the model. Success ends in done, which hands the matching command to the
 * DataManager; otherwise the result is kRefused or kShort. The state worked on belongs to the host
 * player. An exploration goes from kIdle to kExploring to kFinished, and endExploreAction brings
 * it back to kIdle.
 */
#include "model/ExploreManager.h"

#include <algorithm>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/EmployHouseConfig.h"
#include "model/EmployInfo.h"
#include "model/ExploreConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "model/PlayerManager.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "model/SystemConfig.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

// The same number serves as the config row id and as the building kind looked up with
// getBuildByCid.
constexpr int kTavern = EmployHouseConfig::kRowId;
// Both ends belong to the range of building kinds that are sites: 1011 and 1099 count, 1100 does
// not.
constexpr int kFirstSite = 1011;
constexpr int kLastSite = 1099;
// The event bonus factors of explorations: family 2, experience 1 and gold 2.
constexpr int kExploreFactors = 2;
constexpr int kExpFactor = 1;
constexpr int kGoldFactor = 2;

// May be null. Code that dereferences it directly relies on one of the two checks, or on its
// caller, having tested it first.
mox::Player* host() {
    return model::hostPlayer();
}

// For states that the rules of the game should not allow. It returns kRefused so that a caller can
// report and leave in one statement.
int outOfStep() {
    GameData::getInstance()->throwDataNoSync();
    return ExploreManager::kRefused;
}

// For refusals the player can run into during normal play: a message is shown and the data is not
// declared out of step.
int tip(const char* key, const char* fallback) {
    TipManagerSeam::get()->showTipInfo(getLocalizedString(key, fallback));
    return ExploreManager::kRefused;
}

// Call it last, when the model already holds the new state. Without a DataManager no command is
// added, yet the result is still kDone.
int done(const commandtext::Command& command) {
    GameData* data = GameData::getInstance();
    if (DataManager* commands = data->getDataManager())
        commands->addCommand(command.type, command.args.c_str(), command.immediate ? 1 : 0);
    if (mox::Player* player = host())
        data->setHostPlayer(player);
    return ExploreManager::kDone;
}

// The whole server second: rests and stamps are kept in whole seconds.
int currentSecond() {
    return static_cast<int>(model::now());
}

EmployHouseConfig* tavernRow() {
    return GameConfig::getRow<EmployHouseConfig>(kTavern);
}

// Spends premium money (kDone) or opens its purchase window (kShort); nothing for a price below 1.
int payMoney(mox::Player& player, int price) {
    if (price < 1)
        return ExploreManager::kDone;
    if (!GameData::getInstance()->checkMoneyEnough(price))
        return ExploreManager::kShort;
    player.useItems(ItemConfig::kMoney, price, true);
    return ExploreManager::kDone;
}

// Gold counterpart of payMoney, with the same results: kDone for a free or paid move, kShort when
// the gold does not suffice.
int payGold(mox::Player& player, int price) {
    if (price < 1)
        return ExploreManager::kDone;
    if (!GameData::getInstance()->checkGoldEnough(price))
        return ExploreManager::kShort;
    player.useItems(ItemConfig::kGold, price, true);
    return ExploreManager::kDone;
}

// The extra of an amount under an event factor, computed in double precision and truncated.
int eventBonus(int amount, float factor) {
    if (factor <= 1.0f || amount <= 0)
        return 0;
    // The factor includes the base amount, which is paid separately, so 1 is taken off: 25 at
    // factor 1.5 gives 25 * 0.5 = 12.5, cut to 12.
    return static_cast<int>(static_cast<double>(amount) * (static_cast<double>(factor) - 1.0));
}

// Creates the record on first use and stores it in the player, so callers get a reference that
// needs no null test and later calls see the same marks.
PlayerDailyInfo& dailyOf(mox::Player& player) {
    if (!player.dailyInfo)
        player.dailyInfo = PlayerDailyInfo::generateByAmf(mox::MoxASObject::create());
    return *player.dailyInfo;
}

// The index must be below the list's count; callers test that. An entry that is not an integer
// reads as 0.
int intAt(const engine::Array& list, std::size_t i) {
    auto* value = dynamic_cast<engine::Integer*>(list.objectAtIndex(i));
    return value ? value->getValue() : 0;
}

}  // namespace

// A true result promises a host player, a tavern row, an employInfo and an idle tavern, and the
// actions dereference these without testing again. A player exactly at lockLevel passes. On false
// the data has already been declared out of step, so callers just return.
bool ExploreManager::checkCanOptEmployHouse() {
    mox::Player* player = host();
    EmployHouseConfig* row = tavernRow();
    Building* tavern = player ? player->getBuildByCid(kTavern) : nullptr;
    if (!row || !player || player->level < row->lockLevel || !tavern || tavern->status != Building::kIdle ||
        !player->employInfo) {
        outOfStep();
        return false;
    }
    return true;
}

// The exploration is found by the building's kind, not by its own id, so two buildings of one kind
// lead to the same record. A null result has already been reported; callers return kRefused
// without calling outOfStep again.
PlayerExplore* ExploreManager::checkCanOptExplore(int buildingOid) {
    mox::Player* player = host();
    Building* building = player ? player->getBuildByOid(buildingOid) : nullptr;
    PlayerExplore* explore = building && building->status == Building::kIdle
                                 ? player->myPlayerExploreByCid(building->cid)
                                 : nullptr;
    if (!explore)
        outOfStep();
    return explore;
}

// Goes by the id and not by the pointer, so the status tested is that of the building the player
// holds now.
PlayerExplore* ExploreManager::exploreOf(Building* building) {
    return checkCanOptExplore(building ? building->gid : 0);
}

// The position is an index into canEmployNpcList. That index, not the NpcConfig id found there, is
// what the command and employNpcIndexInfo carry.
int ExploreManager::employNpcAction(int position) {
    if (!checkCanOptEmployHouse())
        return kRefused;
    mox::Player& player = *host();
    engine::Array* list = player.employInfo->canEmployNpcList.get();
    if (!list || position < 0 || static_cast<std::size_t>(position) >= list->count())
        return outOfStep();
    if (player.isAlreadyEmploy(position))
        return tip("isAlreadyEmploy", "已经雇佣了");
    if (!player.canEmployMore())
        return tip("ExploreNumLimit", "人数上限");
    NpcConfig* row = GameConfig::getRow<NpcConfig>(intAt(*list, static_cast<std::size_t>(position)));
    if (!row)
        return outOfStep();
    GameData* data = GameData::getInstance();
    // Both currencies are tested before either is taken. For a price of 5 money and 100 gold, a
    // player with just 50 gold gets kShort and keeps the 5 money.
    if ((row->money > 0 && !data->checkMoneyEnough(row->money)) ||
        (row->gold > 0 && !data->checkGoldEnough(row->gold)))
        return kShort;
    // The results can be ignored because both amounts were tested above; a price of 0 takes
    // nothing.
    payMoney(player, row->money);
    payGold(player, row->gold);
    // Positions are joined with commas: "0,2" becomes "0,2,3" after hiring position 3, and an
    // empty text becomes "3" without a leading comma.
    std::string& hired = player.employInfo->employNpcIndexInfo;
    if (!hired.empty())
        hired += ',';
    hired += std::to_string(position);
    PlayerExploreNPC* npc = PlayerExploreNPC::create(row);
    player.addEmployNpc(npc);
    // Counted after the new adventurer was added, so 1 means there is no other, and this one
    // becomes the helper.
    if (player.employInfo->employNpcList->count() == 1)
        npc->isMainHelper = 1;
    return done(commandtext::employNpc(position));
}

// Redraws without adding a command, which lets buildCollectFinish use it as well as the player's
// action. The host player must exist; both callers make sure of it.
int ExploreManager::redrawHireList(bool paid) {
    mox::Player& player = *host();
    EmployHouseConfig* row = tavernRow();
    if (!row || !player.employInfo) {
        engine::log("refreshCanEmployNpcList config is NULL");
        return outOfStep();
    }
    if (paid) {
        // A paid redraw ignores the timer, and the list stays as it was when the money is short.
        if (payMoney(player, row->npcRefreshMoney) != kDone)
            return kShort;
    } else if (!freeRedrawDue()) {
        engine::log("refreshCanEmployNpcList config is NULL");
        return outOfStep();
    }
    row->refreshCanEmployNpc();
    return kDone;
}

bool ExploreManager::freeRedrawDue() const {
    mox::Player* player = host();
    EmployHouseConfig* row = tavernRow();
    if (!player || !row || !player->employInfo)
        return false;
    // A tavern without a redraw period never falls due again once its first list is drawn (else
    // the free redraw would run every frame).
    const bool drawn = player->employInfo->lastEmployNpcRefreshTime != 0;
    // With a period of 0 the very first draw still passes, because lastEmployNpcRefreshTime is 0
    // and drawn is therefore false.
    return player->nextFreeRefreshNpcTimeRetain() < 1 && !(drawn && row->npcRefreshTime < 1);
}

// Neither tests the tavern's status nor adds a command; refreshNpcListAction does both.
bool ExploreManager::refreshCanEmployNpcList(bool paid) {
    return host() && redrawHireList(paid) == kDone;
}

int ExploreManager::refreshNpcListAction(bool paid) {
    if (!checkCanOptEmployHouse())
        return kRefused;
    const int result = redrawHireList(paid);
    // A kShort or kRefused from the redraw is passed on unchanged, and the command is added just
    // for a list that was really redrawn.
    return result == kDone ? done(commandtext::refreshHireList(paid)) : result;
}

int ExploreManager::addEmployNPCNumAction() {
    if (!checkCanOptEmployHouse())
        return kRefused;
    mox::Player& player = *host();
    EmployHouseConfig* row = tavernRow();
    // The limit is tested before the payment, so a player who already has npcMaxNum slots is not
    // charged.
    if (player.employInfo->maxEmployNpcNum >= row->npcMaxNum)
        return tip("canEmployIsMax", "已经达到最大数量");
    if (payMoney(player, row->getAddNpcNeedMoney()) != kDone)
        return kShort;
    player.employInfo->maxEmployNpcNum += 1;
    return done(commandtext::addHireSlot());
}

int ExploreManager::fireNPCAction(int npcOid) {
    if (!checkCanOptEmployHouse())
        return kRefused;
    mox::Player& player = *host();
    PlayerExploreNPC* npc = player.myPlayerExploreNPC(npcOid);
    if (!npc)
        return outOfStep();
    // A value above 0 means the adventurer belongs to a party, even one that has not set out yet.
    // This test and the next come before the payment, so a refusal costs nothing.
    if (npc->exporeId > 0)
        return tip("isInExploreing", "正在探索中...");
    // The helper has to be replaced through setExplorNPCHelperAction before it can be dismissed.
    if (npc->isMainHelper > 0)
        return tip("curIsXieZZNoFire", "当前是协助者不能开除...");
    if (payGold(player, tavernRow()->fireNpcGold) != kDone)
        return kShort;
    if (!player.fireEmployNpc(npc)) {
        engine::log("fireNPCAction  error not find cur npc --%d", npcOid);
        return outOfStep();
    }
    return done(commandtext::fireAdventurer(npcOid));
}

// Shared start of the actions on one hired adventurer. On null the failure has already been
// reported, so callers return kRefused at once.
PlayerExploreNPC* ExploreManager::tavernAdventurer(int npcOid) {
    if (!checkCanOptEmployHouse())
        return nullptr;
    PlayerExploreNPC* npc = host()->myPlayerExploreNPC(npcOid);
    if (!npc) {
        engine::log("fireNPCAction  error npcis NULL --%d", npcOid);
        outOfStep();
    }
    return npc;
}

int ExploreManager::setExplorNPCHelperAction(int npcOid) {
    PlayerExploreNPC* npc = tavernAdventurer(npcOid);
    if (!npc)
        return kRefused;
    // The old flag is cleared before the new one is set. If the adventurer is already the helper,
    // the reverse order would leave the player with none.
    if (PlayerExploreNPC* current = host()->myPlayerHelperExploreNPC())
        current->isMainHelper = 0;
    npc->isMainHelper = 1;
    return done(commandtext::nameHelper(npcOid));
}

int ExploreManager::speedUpNpcExploreCoolTimeAction(int npcOid) {
    PlayerExploreNPC* npc = tavernAdventurer(npcOid);
    if (!npc)
        return kRefused;
    const int price = npc->speedCoolTimeNeedMoney();
    // No price means there is no rest to buy off, so asking for it shows that the data disagrees.
    if (price <= 0) {
        engine::log("speedUpBuildEmployHouseAction  error speedTime is 0");
        return outOfStep();
    }
    if (payMoney(*host(), price) != kDone)
        return kShort;
    // The rest ends at the current second, not at 0, and only after the payment went through.
    npc->nextExplorTime = currentSecond();
    return done(commandtext::endAdventurerRest(npcOid));
}

// The first member fixes the level: while exploreLevel is 0, a level from 1 to canExplorMaxLevel
// is accepted, and later members must come with the same one. A party prepared for level 2 refuses
// a member sent for level 3. The tests run before anything is changed or consumed.
int ExploreManager::addNpcToExploreAction(int npcOid, Building* building, int level,
                                          const engine::Point& at) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    mox::Player& player = *host();
    PlayerExploreNPC* npc = player.myPlayerExploreNPC(npcOid);
    ExploreConfig* row = explore->getConfig();
    if (!npc)
        return outOfStep();
    if (npc->exporeId > 0) {
        engine::log("addNpcToExploreAction  error npc already in explore %d", npc->exporeId);
        return outOfStep();
    }
    if (!npc->canExploreNow()) {
        engine::log("addNpcToExploreAction  error npc in cool %ld", static_cast<long>(npc->nextExplorTime));
        return outOfStep();
    }
    // A running party took its rolls at the start: a later member would come home with nothing.
    if ((explore->exploreLevel > 0 && explore->exploreLevel != level) || level < 1 ||
        level > explore->canExplorMaxLevel() || explore->status != PlayerExplore::kIdle) {
        engine::log("addNpcToExploreAction  level erro %d,%d", explore->exploreLevel, level);
        return outOfStep();
    }
    const int members = explore->npcList ? static_cast<int>(explore->npcList->count()) : 0;
    // Without a config row the limit is 0, so nobody can join; a missing npcList counts as an
    // empty party.
    if (members >= (row ? row->npcNum : 0))
        return tip("npcNumLimist1", "人数上限");
    engine::RefPtr<engine::Dictionary> needs = npc->exploreNeedItems();
    ConsumeHelper* consume = ConsumeHelper::getInstance();
    // Short materials open the purchase window and leave both the party and the stock untouched.
    if (!consume->checkMaterialEnough(needs.get())) {
        WindowManagerSeam::get()->showBuyMaterial(needs.get(), {}, true);
        return kShort;
    }
    // Set after the last test, so that a refused first member does not tie an empty party to a
    // level.
    explore->exploreLevel = level;
    if (needs)
        consume->consumeMateria(needs.get(), at);
    npc->addToExpore(explore);
    return done(commandtext::addToParty(npcOid, building->gid, level));
}

int ExploreManager::addFrinedNPCToExploreAction(Building* building, const std::string& friendName) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    // A name that fails this test is refused here without declaring the data out of step.
    if (!PlayerManager::checkReceivedText("friend account name", friendName))
        return kRefused;
    mox::Player& player = *host();
    // The helper joins a party being prepared only; a running one rolled without it.
    if (explore->status != PlayerExplore::kIdle || !explore->helpers.empty()) {
        engine::log("error addFrinedNPCToExploreAction helopers is not null");
        return outOfStep();
    }
    SimplePlayerInfo* info = player.getSimpleFriendInfo(friendName);
    if (!info) {
        engine::log("error,no friend detail");
        return outOfStep();
    }
    if (info->npcId <= 0) {
        engine::log("error,friend no npc %d,%d", info->npcId, info->npcLevel);
        return outOfStep();
    }
    // A friend lends the helper once a day.
    PlayerDailyInfo& daily = dailyOf(player);
    if (daily.checkFriendIsAlreadyHelper(friendName)) {
        engine::log("error addFrinedNPCToExploreAction helper taken today");
        return outOfStep();
    }
    explore->setHelpers(friendName, info->npcId, info->npcLevel);
    // The list created here is empty, which is why startExploreAction tests the count as well as
    // the pointer.
    if (!explore->npcList)
        explore->npcList = engine::Array::create();
    // Marks the friend as used for today. cancelFriendNpcToExploreAction takes the mark back while
    // the party is still being prepared.
    daily.addExploreHelper(friendName);
    return done(commandtext::addFriendHelper(building->gid, friendName));
}

int ExploreManager::startExploreAction(Building* building) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    if (!explore->npcList || explore->npcList->count() == 0) {
        engine::log("startExploreAction  error npclist is NULL");
        return outOfStep();
    }
    if (explore->status != PlayerExplore::kIdle) {
        engine::log("startExploreAction  error status %d", explore->status);
        return outOfStep();
    }
    explore->startExplore();
    // startExplore declares the data out of step itself when a member is missing.
    if (explore->status != PlayerExplore::kExploring)
        return kRefused;
    return done(commandtext::startExplore(building->gid));
}

int ExploreManager::endExploreAction(Building* building, const engine::Point& at) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    mox::Player& player = *host();
    // A trip whose time has run out is marked finished here, when the player collects. The
    // comparison includes finishTime itself; one second earlier the call is refused.
    if (explore->status == PlayerExplore::kExploring && model::now() >= explore->finishTime())
        explore->status = PlayerExplore::kFinished;
    if (explore->status != PlayerExplore::kFinished) {
        engine::log("startExploreAction  error status %d", explore->status);
        return outOfStep();
    }
    // The currencies count in no storage; an id without a row cannot be given and is left out.
    std::vector<int> given;
    // Each entry of the array stands for one unit, so an id listed three times needs three places
    // and is given three times.
    int granary = 0, warehouse = 0;
    engine::RefPtr<engine::Array> items = explore->getExplorItems();
    for (std::size_t i = 0; i < items->count(); ++i) {
        const int id = intAt(*items, i);
        ItemConfig* row = model::itemRow(id);
        // Tested before the row, so that a currency is accepted even when it has no ItemConfig
        // row.
        if (id == ItemConfig::kGold || id == ItemConfig::kMoney || id == ItemConfig::kExperience) {
            given.push_back(id);
        } else if (row) {
            granary += row->putType == ItemConfig::kGranaryGoods ? 1 : 0;
            warehouse += row->putType == ItemConfig::kWarehouseGoods ? 1 : 0;
            given.push_back(id);
        } else {
            engine::log("endExploreAction skips item %d without a row", id);
        }
    }
    // Both storages are tested before anything is handed out, so the player gets everything or
    // nothing. After kShort the exploration stays finished and can be collected once there is
    // room.
    if (granary > 0 && !player.checkFoodsCapacityEnough(granary)) {
        WindowManagerSeam::get()->showCapacityNoEnough(ItemConfig::kGranaryGoods);
        return kShort;
    }
    if (warehouse > 0 && !player.checkGoodsCapacityEnough(warehouse)) {
        WindowManagerSeam::get()->showCapacityNoEnough(ItemConfig::kWarehouseGoods);
        return kShort;
    }
    for (int id : given)
        player.addItems(id, 1, at);
    // Payout and homecoming must run before the reset below, as they still read npcList and
    // exploreLevel. With the level already at 0, getCoolTimeByLevel would give 0 and the
    // adventurers would come home without a rest.
    payOutEnding(player, *explore, at);
    sendAdventurersHome(player, *explore);
    explore->exploreLevel = 0;
    explore->helpers.clear();
    explore->helperItems.clear();
    explore->helperResult = 0;
    // From here to the status change the record is made ready for the next party, while exploreNum
    // keeps counting finished trips.
    explore->npcList = nullptr;
    explore->useExtItem = 0;
    explore->status = PlayerExplore::kIdle;
    explore->exploreNum += 1;
    return done(commandtext::endExplore(building->gid));
}

void ExploreManager::payOutEnding(mox::Player& player, PlayerExplore& explore, const engine::Point& at) {
    const int exp = explore.getExp();
    const int gold = explore.getGold();
    const int adventurers = explore.npcList ? static_cast<int>(explore.npcList->count()) : 0;
    if (exp > 0)
        player.addExp(exp, at);
    if (gold > 0) {
        player.addItems(ItemConfig::kGold, gold, at);
        // Base gold and event gold are counted under separate operations: 200 gold at factor 1.5
        // counts 200 here and 100 under kBonusGoldOperation.
        player.addPlayerOptTimes(kGoldOperation, 0, gold);
    }
    // The collect drops these counts may return are not granted by an ending.
    player.addPlayerOptTimes(kExploreOperation, 0, 1);
    player.addPlayerOptTimes(kAdventurerOperation, 0, adventurers);
    // The extra is worked out from the base amount and added on its own; 0, meaning no bonus,
    // skips the call.
    if (const int extra = eventBonus(exp, player.getPersonlActivityAddFactor(kExploreFactors, kExpFactor)))
        player.addExp(extra, at);
    if (const int extra =
            eventBonus(gold, player.getPersonlActivityAddFactor(kExploreFactors, kGoldFactor))) {
        player.addItems(ItemConfig::kGold, extra, at);
        player.addPlayerOptTimes(kBonusGoldOperation, 0, extra);
    }
    SystemActivity* event = player.curActivity.get();
    SystemActivityConfig* eventRow = event ? event->getActivityConfig() : nullptr;
    // The event scores just while it is running and when its row names this site as a target; a
    // missing event or row is passed over.
    if (event && event->isInAction() && eventRow && eventRow->checkCurExploreIsTarget(explore.configId)) {
        event->totalScore += 1;
        event->myScore += 1;
    }
}

void ExploreManager::sendAdventurersHome(mox::Player& player, PlayerExplore& explore) {
    ExploreConfig* row = explore.getConfig();
    // The rest depends on the party's level and is 0 when the site has no row.
    const int rest = row ? row->getCoolTimeByLevel(explore.exploreLevel) : 0;
    for (std::size_t i = 0; explore.npcList && i < explore.npcList->count(); ++i) {
        PlayerExploreNPC* npc = player.myPlayerExploreNPC(intAt(*explore.npcList, i));
        // An id in the party that no longer matches a hired adventurer is skipped, and the others
        // still come home.
        if (!npc)
            continue;
        // Read before exploreNum goes up and compared afterwards, so that a level gained through
        // this trip queues its window.
        const int before = npc->curLevel();
        npc->exporeId = 0;
        npc->exporeItems.clear();
        npc->exporeResult = 0;
        // The rest counts from the collection, not from the end of the trip: collected at second
        // 1000 with a rest of 600, the adventurer is free at 1600.
        npc->nextExplorTime = static_cast<int>(model::now() + rest);
        npc->exploreNum += 1;
        if (npc->curLevel() > before)
            WindowManagerSeam::get()->addExploreNpcLevelUpToSeq(npc->configId);
    }
}

int ExploreManager::speedExploreAction(Building* building) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    if (explore->status != PlayerExplore::kExploring) {
        engine::log("speedExploreAction  error status %d", explore->status);
        return outOfStep();
    }
    const int price = explore->speedFinisiNeedMoney();
    // A running exploration with no price has nothing left to speed up, which is treated as data
    // out of step.
    if (price <= 0) {
        engine::log("speedExploreAction  error needMoney %d", price);
        return outOfStep();
    }
    if (payMoney(*host(), price) != kDone)
        return kShort;
    // Just the status changes. Items, experience and gold are still handed out by
    // endExploreAction, which accepts the new status without looking at the time.
    explore->status = PlayerExplore::kFinished;
    return done(commandtext::speedUpExplore(building->gid));
}

int ExploreManager::cancelSendNpcToExplor(Building* building, int npcOid) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    mox::Player& player = *host();
    PlayerExploreNPC* npc = player.myPlayerExploreNPC(npcOid);
    if (explore->status != PlayerExplore::kIdle) {
        engine::log("cancelSendNpcToExplor  error status %d", explore->status);
        return outOfStep();
    }
    // The adventurer must belong to this very exploration: exporeId holds the exploration's gid,
    // not the building's.
    if (!npc || npc->exporeId != explore->gid) {
        engine::log("cancelSendNpcToExplor  error %d %d", explore->gid, npc ? npc->exporeId : 0);
        return outOfStep();
    }
    SystemConfig* settings = GameData::getSystemConfig();
    // Without settings the price is 0 and the recall is free. Payment comes before the party is
    // changed, so kShort leaves the member in place.
    if (payMoney(player, settings ? settings->npcRecoverMoney : 0) != kDone)
        return kShort;
    npc->exporeId = 0;
    engine::Array* list = explore->npcList.get();
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        if (intAt(*list, i) == npcOid) {
            // Removal shifts the later entries down, so the loop stops at once instead of going on
            // with a stale index.
            list->removeObjectAtIndex(i);
            break;
        }
    }
    // When the last member has left, the preparation as a whole is cancelled.
    if (!list || list->count() == 0)
        explore->cancelExplore();
    return done(commandtext::leaveParty(building->gid, npcOid));
}

int ExploreManager::userItemForExploreAction(Building* building) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    mox::Player& player = *host();
    if (explore->status != PlayerExplore::kIdle) {
        engine::log("userItemForExploreAction  error status %d", explore->status);
        return outOfStep();
    }
    // One clover per trip: the flag stays set until endExploreAction clears it, and a second
    // attempt gets a message without using up an item.
    if (explore->useExtItem > 0)
        return tip("isAlreayInUse", "已经使用了");
    if (player.getItems(kCloverItem) < 1) {
        // The window expects the same form as other material needs: the item id as text for the
        // key and the amount, here 1, as the value.
        auto* need = engine::Dictionary::create();
        need->setObject(engine::Integer::create(1), std::to_string(kCloverItem));
        WindowManagerSeam::get()->showBuyMaterial(need, {}, true);
        return kShort;
    }
    player.useItems(kCloverItem, 1, false);
    explore->useExtItem = 1;
    return done(commandtext::useClover(building->gid));
}

int ExploreManager::cancelFriendNpcToExploreAction(Building* building) {
    PlayerExplore* explore = exploreOf(building);
    if (!explore)
        return kRefused;
    if (explore->status != PlayerExplore::kIdle || explore->helpers.empty()) {
        engine::log("error cancelFriendNpcToExploreAction helopers is not null");
        return outOfStep();
    }
    // The friend's name is the part before the first colon, so "x:7:2" gives "x". Without a colon,
    // find returns npos and the whole text is taken.
    const std::string name = explore->helpers.substr(0, explore->helpers.find(':'));
    // Gives the friend back for today, so that the same helper can be asked again.
    if (!name.empty())
        dailyOf(*host()).cancelExploreHelper(name);
    explore->helpers.clear();
    return done(commandtext::removeFriendHelper(building->gid));
}

// Sets up the records a newly finished building needs. It adds no command itself; other kinds of
// building pass through without effect.
void ExploreManager::buildCollectFinish(Building* building) {
    mox::Player* player = host();
    if (!player || !building)
        return;
    if (building->cid == kTavern) {
        EmployHouseConfig* row = tavernRow();
        if (!row) {
            outOfStep();
            return;
        }
        // An empty node gives a record with nothing hired, which has to exist before the slots are
        // set and the first list is drawn.
        if (!player->employInfo)
            player->employInfo = EmployInfo::generateByAmf(mox::MoxASObject::create());
        player->employInfo->maxEmployNpcNum = row->npcInitNum;
        refreshCanEmployNpcList(false);
    } else if (building->cid >= kFirstSite && building->cid <= kLastSite &&
               !player->myPlayerExploreByCid(building->cid)) {
        // One exploration per site: a second building of the kind shares it.
        if (!player->exploreList)
            player->exploreList = engine::Array::create();
        player->exploreList->addObject(PlayerExplore::createNewByCID(building->cid));
    }
}

std::string ExploreManager::getResultImage(int result) {
    static const char* const kPictures[] = {"ui/dialog/005104.png", "ui/dialog/005103.png",
                                            "ui/dialog/005102.png"};
    // Clamping keeps the index inside the three pictures: -1 shows the first and 5 the last.
    return kPictures[std::clamp(result, 0, 2)];
}
