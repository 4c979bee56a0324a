/*
 * Runs one exploration record: it is decoded or created for a site, given adventurers and perhaps
 * a helper, started, and reset by cancelExplore. Outcomes are drawn in startExplore from the
 * player's shared random sequence, so the number and order of draws must not change. Own
 * adventurers keep their results on their PlayerExploreNPC objects, while the helper's are stored
 * here. The helper is packed into one colon-separated string that the accessors split again on
 * each call.
 */
#include "model/PlayerExplore.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/ExploreConfig.h"
#include "model/ModelKeyTable.h"
#include "model/Player.h"
#include "model/PlayerExploreNPC.h"
#include "model/SpeedUpPrice.h"
#include "model/SystemConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

namespace {

constexpr int kHelperParts = 3;
constexpr int kScoreCap = 100;

// The outcome of one roll: the single-precision score r x (f x b), truncated and capped, walked over the
// outcome weights.
int rollOutcome(int r, float factor, float clover, const engine::Array* probability) {
    // Factor and clover are multiplied first. Another grouping can round differently in single
    // precision and move the truncated score by one.
    float scaled = static_cast<float>(r) * (factor * clover);
    int score = static_cast<int>(scaled);
    // Factors above 1 can push the score past 100. A roll of 60 with factor 1.5 and clover 1.2
    // gives about 108, capped to 100; with weights 20, 50, 30 it then walks to the last entry,
    // outcome 2.
    if (score > kScoreCap)
        score = kScoreCap;
    int outcome = 0;
    std::size_t count = probability != nullptr ? probability->count() : 0;
    while (static_cast<std::size_t>(outcome) < count) {
        int weight =
            static_cast<engine::Integer*>(probability->objectAtIndex(static_cast<std::size_t>(outcome)))
                ->getValue();
        // The comparison is inclusive: with weights 20, 50, 30 a score of 20 stays at outcome 0,
        // while 21 carries 1 over to the second weight and gives outcome 1.
        if (score <= weight)
            break;
        score -= weight;
        ++outcome;
    }
    // Weights summing to less than 100 walk off the list: that outcome has no drop table and no draws.
    return outcome;
}

// Appends to the list it is given and returns that same list, so several item texts can be
// gathered into one array. Repeated ids are kept: "3,3,7" adds three entries.
engine::Array* idsOf(const std::string& text, engine::Array* into) {
    if (text.empty())
        return into;
    for (const std::string& part : velquorn_split(text, ","))
        into->addObject(engine::Integer::create(std::atoi(part.c_str())));
    return into;
}

}  // namespace

PlayerExplore::~PlayerExplore() = default;

const ModelKeyTable<PlayerExplore>& PlayerExplore::keys() {
    using K = ModelKeyTable<PlayerExplore>;
    static const K keys = {
        K::integer<&PlayerExplore::configId>("configId"),
        K::integer<&PlayerExplore::status>("status"),
        K::integer<&PlayerExplore::startTime>("startTime"),
        K::integer<&PlayerExplore::useExtItem>("useExtItem"),
        K::intList<&PlayerExplore::npcList>("npcList"),
        K::text<&PlayerExplore::helpers>("helpers"),
        K::integer<&PlayerExplore::exploreLevel>("exploreLevel"),
        K::integer<&PlayerExplore::exploreNum>("exploreNum"),
        K::text<&PlayerExplore::helperItems>("helperItems"),
        K::integer<&PlayerExplore::helperResult>("helperResult"),
    };
    return keys;
}

mox::MoxASObject* PlayerExplore::toAmf() const {
    return keys().encode(*this);
}

PlayerExplore* PlayerExplore::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

double PlayerExplore::finishTime() const {
    ExploreConfig* row = GameConfig::getRow<ExploreConfig>(configId);
    if (status != kExploring || row == nullptr)
        return 0;
    return static_cast<double>(startTime) + row->getTiemByLevel(exploreLevel);
}

int PlayerExplore::speedFinisiNeedMoney() const {
    ExploreConfig* row = GameConfig::getRow<ExploreConfig>(configId);
    if (row == nullptr || row->collectSpeedTime <= 0)
        return 0;
    // The difference is cut to whole seconds before pricing, so 90.7 counts as 90. When nothing is
    // running finishTime is 0, which makes this value negative.
    auto left = static_cast<long long>(finishTime() - GameData::getInstance()->secondNow());
    return speedUpPrice(left, row->collectSpeedTime);
}

PlayerExplore* PlayerExplore::createNewByCID(int cid) {
    auto* record = new PlayerExplore();
    record->autorelease();
    // Without a player the record keeps its initial gid, as no id can be taken.
    if (mox::Player* host = GameData::getInstance()->getPlayer())
        record->gid = host->nextCurOid();
    record->configId = cid;
    return record;
}

ExploreConfig* PlayerExplore::getConfig() const {
    return GameConfig::getRow<ExploreConfig>(configId);
}

std::string PlayerExplore::getExploreLevelDesc() const {
    return ExploreConfig::getTitleByLevel(exploreLevel);
}

// Counts the thresholds that are not above exploreNum, so their order does not matter: with 5, 20,
// 50 and exploreNum 20 the result is 3. Without a row or a threshold list it is 1.
int PlayerExplore::canExplorMaxLevel() const {
    ExploreConfig* row = getConfig();
    int level = 1;
    if (row != nullptr && row->levelExp) {
        for (engine::Ref* value : *row->levelExp) {
            if (static_cast<engine::Integer*>(value)->getValue() <= exploreNum)
                ++level;
        }
    }
    return level;
}

// Name "ann", id 12 and level 3 become "ann:12:3". The accessors read the fields by position, so
// this order and the separator must match them.
void PlayerExplore::setHelpers(const std::string& accountName, int npcId, int npcLevel) {
    helpers = accountName + ":" + std::to_string(npcId) + ":" + std::to_string(npcLevel);
}

bool PlayerExplore::hasHelpers() const {
    // Text with fewer than three parts counts as no helper, in line with the accessors below,
    // which then answer an empty name or 0.
    return !helpers.empty() && velquorn_split(helpers, ":").size() >= kHelperParts;
}

std::string PlayerExplore::helperName() const {
    std::vector<std::string> parts = velquorn_split(helpers, ":");
    return parts.size() >= kHelperParts ? parts[0] : std::string();
}

int PlayerExplore::helperNPCID() const {
    std::vector<std::string> parts = velquorn_split(helpers, ":");
    return parts.size() >= kHelperParts ? std::atoi(parts[1].c_str()) : 0;
}

int PlayerExplore::helperNPCLevel() const {
    std::vector<std::string> parts = velquorn_split(helpers, ":");
    return parts.size() >= kHelperParts ? std::atoi(parts[2].c_str()) : 0;
}

// npcList holds object ids, not adventurers, so the entry is looked up through the player. The
// result is null for an index outside the list, without a player, or when the player does not hold
// that id.
PlayerExploreNPC* PlayerExplore::getNpcByIndex(int i) const {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (!npcList || i < 0 || static_cast<std::size_t>(i) >= npcList->count() || host == nullptr)
        return nullptr;
    return host->myPlayerExploreNPC(
        static_cast<engine::Integer*>(npcList->objectAtIndex(static_cast<std::size_t>(i)))->getValue());
}

int PlayerExplore::getNpcCount() const {
    return static_cast<int>(npcList ? npcList->count() : 0) + (hasHelpers() ? 1 : 0);
}

// The site's amount is multiplied by the party size, helper included: 100 gold with two
// adventurers and a helper gives 300. An empty party still counts as one.
int PlayerExplore::getGold() const {
    ExploreConfig* row = getConfig();
    return row != nullptr ? row->getGoldByLevel(exploreLevel) * std::max(1, getNpcCount()) : 0;
}

int PlayerExplore::getExp() const {
    ExploreConfig* row = getConfig();
    return row != nullptr ? row->getExpByLevel(exploreLevel) * std::max(1, getNpcCount()) : 0;
}

engine::Array* PlayerExplore::getExplorItems() const {
    auto* ids = engine::Array::create();
    for (int i = 0; npcList && static_cast<std::size_t>(i) < npcList->count(); ++i) {
        // Ids the player does not hold are skipped, so the result may cover fewer adventurers than
        // npcList names.
        if (PlayerExploreNPC* npc = getNpcByIndex(i))
            idsOf(npc->exporeItems, ids);
    }
    if (hasHelpers())
        idsOf(helperItems, ids);
    return ids;
}

engine::Array* PlayerExplore::getHelperExplorItems() const {
    return idsOf(helperItems, engine::Array::create());
}

void PlayerExplore::startExplore() {
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    // The ids are copied out first, so the ownership check and the rolls go over the same members
    // in the same order.
    std::vector<int> party;
    for (engine::Ref* value : npcList ? npcList->snapshot() : std::vector<engine::Ref*>())
        party.push_back(static_cast<engine::Integer*>(value)->getValue());
    // An adventurer the player does not hold cannot roll: the server would draw for it, so the model
    // is out of step with it, and rolling fewer times would put every later draw out of step too.
    for (int oid : party) {
        if (host != nullptr && host->myPlayerExploreNPC(oid) == nullptr) {
            engine::log("startExplore without adventurer %d", oid);
            data->throwDataNoSync();
            return;
        }
    }
    // Start time and status are set before the site is looked up, so the early return below keeps
    // them; no draw has been made by then.
    startTime = static_cast<int>(data->secondNow());
    status = kExploring;
    ExploreConfig* row = getConfig();
    if (row == nullptr || host == nullptr) {
        engine::log("startExplore without site %d", configId);
        return;
    }
    SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    float clover = 1.0f;
    // cloverAddition is a percentage: 120 scales the score by 1.2. Without the item or the
    // settings row the factor 1.0 leaves the score as it is.
    if (useExtItem >= 1 && settings != nullptr)
        clover = static_cast<float>(settings->cloverAddition) / 100.0f;

    for (int oid : party) {
        PlayerExploreNPC* npc = host->myPlayerExploreNPC(oid);
        float factor = npc->curExporeGetFactor(row->type, npc->curLevel());
        // The roll must come before exploreGetItems, because the outcome selects the drops and
        // their draws follow the roll in the shared sequence.
        int outcome = rollOutcome(host->nextRandValue(0, 100), factor, clover, row->probability.get());
        npc->exporeItems = row->exploreGetItems(exploreLevel, outcome);
        npc->exporeResult = outcome;
        // Favor grows by one for each start, whatever the outcome was.
        npc->favor += 1;
    }
    // The helper object lives only inside this block, so its items and outcome are copied to this
    // record. It gains no favor.
    if (hasHelpers()) {
        engine::RefPtr<PlayerExploreNPC> helper =
            PlayerExploreNPC::createFriendNPC(helperName(), helperNPCID(), helperNPCLevel());
        float factor = helper->curExporeGetFactor(row->type, helperNPCLevel());
        int outcome = rollOutcome(host->nextRandValue(0, 100), factor, clover, row->probability.get());
        helperItems = row->exploreGetItems(exploreLevel, outcome);
        helperResult = outcome;
    }
}

// configId, startTime and exploreNum stay, so the site's progress survives a cancel. Only the list
// of ids is emptied; the adventurers' own exporeId is not changed here.
void PlayerExplore::cancelExplore() {
    status = kIdle;
    useExtItem = 0;
    if (npcList)
        npcList->removeAllObjects();
    helpers.clear();
    helperItems.clear();
    helperResult = 0;
    exploreLevel = 0;
}
