/*
 * Models one adventurer, either hired by the player or rebuilt locally from a friend's name, kind
 * and level. Static data comes from the NpcConfig row chosen by configId, and a hired one's level
 * is not stored but counted from exploreNum. That level drives the item cost and the gain factor;
 * PlayerExplore uses the gain factor for its roll and writes the items and result back here. A
 * positive exporeId or a rest stamp still in the future keeps an adventurer from starting.
 */
#include "model/PlayerExploreNPC.h"

#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/GameConfig.h"
#include "model/ModelKeyTable.h"
#include "model/NpcConfig.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/SimplePlayerInfo.h"
#include "model/SpeedUpPrice.h"
#include "model/SystemConfig.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"

namespace {

// Answers 0 for a missing list or an index outside it, so a level past the gain list yields a gain
// factor of 0. The cost factor checks the range itself because it needs 1.0 in that case.
int entryOf(const engine::Array* list, int index) {
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->count())
        return 0;
    return static_cast<engine::Integer*>(list->objectAtIndex(static_cast<std::size_t>(index)))->getValue();
}

}  // namespace

PlayerExploreNPC::~PlayerExploreNPC() = default;

const ModelKeyTable<PlayerExploreNPC>& PlayerExploreNPC::keys() {
    using K = ModelKeyTable<PlayerExploreNPC>;
    // The friend names, givenLevel and isFriendCopy have no key, so a decoded object keeps their
    // defaults and counts as a hired adventurer.
    static const K keys = {
        K::integer<&PlayerExploreNPC::configId>("configId"),
        K::integer<&PlayerExploreNPC::employTime>("employTime"),
        K::integer<&PlayerExploreNPC::exploreNum>("exploreNum"),
        K::integer<&PlayerExploreNPC::favor>("favor"),
        K::integer<&PlayerExploreNPC::nextExplorTime>("nextExplorTime"),
        K::text<&PlayerExploreNPC::exporeItems>("exporeItems"),
        K::integer<&PlayerExploreNPC::exporeId>("exporeId"),
        K::integer<&PlayerExploreNPC::exporeResult>("exporeResult"),
        K::integer<&PlayerExploreNPC::isMainHelper>("isMainHelper"),
    };
    return keys;
}

mox::MoxASObject* PlayerExploreNPC::toAmf() const {
    return keys().encode(*this);
}

PlayerExploreNPC* PlayerExploreNPC::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

// Whole server seconds on both sides: an adventurer rests while its stamp is after the current
// second, so the list that offers it and the action that sends it agree to the second.
int PlayerExploreNPC::retainCoolTime() const {
    const auto second = static_cast<long long>(GameData::getInstance()->secondNow());
    // With a stamp of 1000 and a clock at 990.6 the second is 990 and 10 seconds are left; from
    // 1000 on the result is 0.
    const long long left = nextExplorTime - second;
    return left > 0 ? static_cast<int>(left) : 0;
}

bool PlayerExploreNPC::canExploreNow() const {
    return exporeId <= 0 && retainCoolTime() <= 0;
}

PlayerExploreNPC* PlayerExploreNPC::create(NpcConfig* row) {
    auto* npc = new PlayerExploreNPC();
    npc->autorelease();
    GameData* data = GameData::getInstance();
    if (mox::Player* host = data->getPlayer())
        npc->gid = host->nextCurOid();
    // A null row is accepted and leaves the adventurer with configId 0.
    npc->configId = row != nullptr ? row->gid : 0;
    npc->employTime = static_cast<int>(data->secondNow());
    return npc;
}

PlayerExploreNPC* PlayerExploreNPC::createFriendNPC(SimplePlayerInfo* info) {
    if (info == nullptr)
        return nullptr;
    PlayerExploreNPC* npc = createFriendNPC(info->name, info->npcId, info->npcLevel);
    // The shown name is set only on this path; a copy made from a bare account name leaves it
    // empty.
    npc->friendShowName = info->showName;
    return npc;
}

// Unlike create, this takes no object id from the player, so building a helper during startExplore
// does not use one up.
PlayerExploreNPC* PlayerExploreNPC::createFriendNPC(const std::string& accountName, int npcId, int level) {
    auto* npc = new PlayerExploreNPC();
    npc->autorelease();
    npc->configId = npcId;
    npc->givenLevel = level;
    npc->friendName = accountName;
    npc->isFriendCopy = true;
    return npc;
}

NpcConfig* PlayerExploreNPC::getConfig() const {
    return GameConfig::getRow<NpcConfig>(configId);
}

// A friend's copy has no exploration count of its own, so its given level is returned directly.
// For hired ones each threshold reached adds a level: with 10 and 30, an exploreNum of 30 gives
// level 3.
int PlayerExploreNPC::curLevel() const {
    if (isFriendCopy)
        return givenLevel;
    NpcConfig* row = getConfig();
    int level = 1;
    if (row != nullptr && row->levelExp) {
        for (engine::Ref* value : *row->levelExp) {
            if (static_cast<engine::Integer*>(value)->getValue() <= exploreNum)
                ++level;
        }
    }
    return level;
}

// Returns the distance to the first threshold above exploreNum, which relies on the list being
// ascending: with 10, 30, 60 and exploreNum 12 the answer is 18. 0 means no threshold is left, or
// no row or list was found.
int PlayerExploreNPC::nextLevelNeedValue() const {
    NpcConfig* row = getConfig();
    if (row == nullptr || !row->levelExp)
        return 0;
    for (engine::Ref* value : *row->levelExp) {
        int threshold = static_cast<engine::Integer*>(value)->getValue();
        if (exploreNum < threshold)
            return threshold - exploreNum;
    }
    return 0;
}

std::string PlayerExploreNPC::getNextLevelDesc() const {
    int need = nextLevelNeedValue();
    // A need of 0 also covers missing config data, so that case shows the maximum-level text too.
    if (need < 1)
        return getLocalizedString("ISMAX_LEVEL", "最高等级");
    return formatLocalized(getLocalizedString("needTimeToLevel", "需要%d次"), "需要%d次", {FormatArg(need)});
}

// A level past the end of the factor list pays the kind's needs in full (100 %).
float PlayerExploreNPC::curExporeCostFactor() const {
    NpcConfig* row = getConfig();
    if (row == nullptr)
        return 0.0f;
    const int index = curLevel() - 1;
    const engine::Array* factors = row->needItemFactor.get();
    const bool listed =
        factors != nullptr && index >= 0 && static_cast<std::size_t>(index) < factors->count();
    // The list holds percentages indexed from level 1: an entry of 80 gives a cost factor of 0.8.
    return listed ? static_cast<float>(entryOf(factors, index)) / 100.0f : 1.0f;
}

// The level is a parameter, so a caller can ask for one other than curLevel. A gain of 120 with
// typeFactor 2 gives 2.4 when the kind matches eType, otherwise 1.2.
float PlayerExploreNPC::curExporeGetFactor(int kind, int level) const {
    NpcConfig* row = getConfig();
    if (row == nullptr)
        return 0.0f;
    int gain = entryOf(row->lvGetItemFactor.get(), level - 1);
    if (kind == row->eType)
        gain *= row->typeFactor;
    return static_cast<float>(gain) / 100.0f;
}

// Null means there is no need list, either because this is a friend's copy or because its row is
// missing, so callers must check before using the result.
engine::Dictionary* PlayerExploreNPC::exploreNeedItems() const {
    NpcConfig* row = getConfig();
    if (isFriendCopy || row == nullptr)
        return nullptr;
    return row->getNeedForExplor(curExporeCostFactor());
}

int PlayerExploreNPC::speedCoolTimeNeedMoney() const {
    SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    return speedUpPrice(retainCoolTime(), settings != nullptr ? settings->npcExploreSpeedTime : 0);
}

// Links both sides: the adventurer remembers the exploration's gid, and the exploration lists the
// adventurer's gid, which getNpcByIndex later resolves. There is no duplicate check, and
// startExplore rolls once per listed entry, so call it once per trip.
void PlayerExploreNPC::addToExpore(PlayerExplore* explore) {
    if (explore == nullptr)
        return;
    exporeId = explore->gid;
    if (!explore->npcList)
        explore->npcList = engine::Array::create();
    explore->npcList->addObject(engine::Integer::create(gid));
}

// The result is an empty array rather than null when there are no items.
engine::Array* PlayerExploreNPC::getExploreItemIds() const {
    auto* ids = engine::Array::create();
    if (exporeItems.empty())
        return ids;
    for (const std::string& part : velquorn_split(exporeItems, ","))
        ids->addObject(engine::Integer::create(std::atoi(part.c_str())));
    return ids;
}

// Being the main helper or being out on an exploration blocks dismissal; resting does not.
bool PlayerExploreNPC::canFire() const {
    return isMainHelper <= 0 && exporeId <= 0;
}

// The cases follow the outcome index returned by the roll in PlayerExplore. A roll that runs past
// three weights gives 3, which has no text and returns an empty string.
std::string PlayerExploreNPC::getExploreResultDesc() const {
    switch (exporeResult) {
        case 0:
            return "大失败";
        case 1:
            return "小成功";
        case 2:
            return "大成功";
        default:
            return {};
    }
}

std::string PlayerExploreNPC::getImage() const {
    NpcConfig* row = getConfig();
    return row != nullptr ? row->getImage() : std::string();
}

std::string PlayerExploreNPC::getHeadImage() const {
    NpcConfig* row = getConfig();
    return row != nullptr ? row->getHeadImage() : std::string();
}
