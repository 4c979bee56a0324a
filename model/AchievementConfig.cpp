/*
 * Works out how far the host player has come in a phased achievement and pays the reward. Nothing
 * about progress is kept in the row: the count comes from the player's record and the last
 * rewarded phase from the player's achievement map, so each query reads the player afresh. Phases
 * are 1-based while the lists are 0-based, and the length of nums sets the number of phases.
 */
#include "model/AchievementConfig.h"

#include <algorithm>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Integer.h"
#include "model/ConfigKeyTable.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/PlayerRecord.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"

AchievementConfig::~AchievementConfig() = default;

AchievementConfig* AchievementConfig::generateByAmf(mox::MoxASObject* node) {
    // Built once, on the first call, and shared by all rows. The text keys must match those in the
    // source data.
    static const ConfigKeyTable<AchievementConfig> keys = {
        {"gid", &AchievementConfig::gid},
        {"lockLevel", &AchievementConfig::lockLevel},
        {"optType", &AchievementConfig::optType},
        {"optType1", &AchievementConfig::optType1},
        ConfigKey<AchievementConfig>::intList("nums", &AchievementConfig::nums),
        ConfigKey<AchievementConfig>::intList("exps", &AchievementConfig::exps),
        ConfigKey<AchievementConfig>::intList("moneys", &AchievementConfig::moneys),
        ConfigKey<AchievementConfig>::intList("scores", &AchievementConfig::scores),
        {"type", &AchievementConfig::type},
    };
    return keys.create(node);
}

namespace {

using model::hostPlayer;

}  // namespace

std::string AchievementConfig::getKey() const {
    return PlayerRecord::optKey(optType, optType1);
}

int AchievementConfig::curTimes() const {
    mox::Player* host = hostPlayer();
    return host && host->pRecord ? host->pRecord->getOptTimes(getKey()) : 0;
}

int AchievementConfig::getAlreadyRewardPhase() const {
    mox::Player* host = hostPlayer();
    // The map is keyed by the gid as decimal text. No host, no map, no entry or an entry of
    // another type all give 0, which makes phase 1 the current one.
    auto* phase = host && host->archMap
                      ? dynamic_cast<engine::Integer*>(host->archMap->objectForKey(std::to_string(gid)))
                      : nullptr;
    return phase ? phase->getValue() : 0;
}

int AchievementConfig::maxPhase() const {
    return static_cast<int>(countOf(nums.get()));
}

bool AchievementConfig::canReward() const {
    int phase = getCurPhase();
    // Keeps the index below within nums; once all phases are rewarded the current phase is
    // maxPhase() + 1. With nums {10, 50, 200} and phase 1 rewarded, phase 2 needs a count of 50.
    if (phase < 1 || phase > maxPhase())
        return false;
    return curTimes() >= intAt(nums.get(), static_cast<std::size_t>(phase - 1));
}

int AchievementConfig::targetTimes(int phase) const {
    if (phase < 1 || phase > maxPhase())
        return 0;
    return intAt(nums.get(), static_cast<std::size_t>(phase - 1));
}

int AchievementConfig::nextRewardNeedTimes() const {
    if (isFinishAll())
        return 0;
    // With a target of 50 and a count of 60 this gives -10, so callers must expect negative
    // values.
    return targetTimes(getCurPhase()) - curTimes();
}

std::string AchievementConfig::getName(int phase) {
    // Lowered because the current phase runs one past the last when everything is done: phase 4 of
    // 3 shows as 3.
    int shown = std::min(phase, maxPhase());
    std::string key =
        std::string(tableName.empty() ? kTableName : tableName) + ":name:" + std::to_string(gid);
    std::string text = getLocalizedString123(key, key);
    if (text.find("%d") == std::string::npos)
        return text;
    // The text is outside text: only a lone %d is filled in, anything else shows as it stands.
    return formatLocalized(text, text, {FormatArg(shown)});
}

std::string AchievementConfig::getDesc(int phase) {
    int shown = std::min(phase, maxPhase());
    std::string key = std::string(kTableName) + ":desc:" + std::to_string(gid);
    std::string text = getLocalizedString123(key, key);
    if (text.find("%d") == std::string::npos)
        return text;
    // Fills in the phase's target, not its number: for nums {10, 50, 200}, phase 2 shows 50.
    return formatLocalized(text, text, {FormatArg(targetTimes(shown))});
}

int AchievementConfig::getExp(int phase) const {
    // The upper bound makes a finished achievement show its last phase's reward; the lower one
    // keeps phase 0 or an empty nums from turning -1 into a huge unsigned index.
    return intAt(exps.get(), static_cast<std::size_t>(std::max(1, std::min(phase, maxPhase())) - 1));
}

int AchievementConfig::getMoney(int phase) const {
    return intAt(moneys.get(), static_cast<std::size_t>(std::max(1, std::min(phase, maxPhase())) - 1));
}

void AchievementConfig::reward(const engine::Point& from) {
    mox::Player* host = hostPlayer();
    if (host == nullptr || !canReward())
        return;
    // Read once, before anything is granted, so that experience, money and the recorded phase all
    // belong together. One call pays one phase, even when the count has already passed several
    // targets.
    int phase = getCurPhase();
    if (int exp = getExp(phase); exp > 0)
        host->addExp(exp, from);
    if (int money = getMoney(phase); money > 0)
        host->addItems(ItemConfig::kMoney, money, from);
    host->addReceiveArch(gid, phase);
}
