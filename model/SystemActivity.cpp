/*
 * Carries the state of a running event and answers questions about its bonuses and phases. The
 * object itself holds only times, scores and cid; the rules come from the config row that cid
 * names, looked up again for each question. That row can be null, so the methods here that read it
 * test for that first and fall back to a neutral answer.
 */
#include "model/SystemActivity.h"

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "model/ModelKeyTable.h"
#include "model/SystemActivityConfig.h"
#include "state/GameData.h"

namespace {
constexpr int kBonusActivity = 1;
// Rows store the factor in percent: 150 becomes 1.5.
constexpr float kPercent = 100.0f;
// The two bonus values are bits of personalAddType, so 3 means both kinds.
constexpr int kExpBonus = 1;
constexpr int kGoldBonus = 2;
}  // namespace

SystemActivity::~SystemActivity() = default;

const ModelKeyTable<SystemActivity>& SystemActivity::keys() {
    using K = ModelKeyTable<SystemActivity>;
    static const K keys = {
        K::text<&SystemActivity::gid>("gid"),
        K::integer<&SystemActivity::startTime>("startTime"),
        K::integer<&SystemActivity::endTime>("endTime"),
        K::integer<&SystemActivity::totalScore>("totalScore"),
        K::integer<&SystemActivity::myPhase>("myPhase"),
        K::integer<&SystemActivity::myScore>("myScore"),
        K::integer<&SystemActivity::cid>("cid"),
        K::textList<&SystemActivity::topList>("topList"),
    };
    return keys;
}

mox::MoxASObject* SystemActivity::toAmf() const {
    return keys().encode(*this);
}

SystemActivity* SystemActivity::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

SystemActivityConfig* SystemActivity::getActivityConfig() const {
    return GameConfig::getRow<SystemActivityConfig>(cid);
}

bool SystemActivity::isInAction() const {
    double now = GameData::getInstance()->secondNow();
    return startTime <= now && now <= endTime;
}

float SystemActivity::getPersonlActivityAddFactor(int family, int bits) const {
    // A cid of 0 or less names no row, so the lookup is skipped.
    SystemActivityConfig* row = cid > 0 ? getActivityConfig() : nullptr;
    // One shared bit is enough: a row with 3 matches a request for 2, while a row with 1 gives 1 &
    // 2 = 0 and the factor stays 1.0.
    if (row == nullptr || row->type != kBonusActivity || row->personalType != family ||
        (row->personalAddType & bits) <= 0)
        return 1.0f;
    return static_cast<float>(row->addFactor) / kPercent;
}

float SystemActivity::addFactor() const {
    SystemActivityConfig* row = getActivityConfig();
    // This is the raw percentage, 150 where getPersonlActivityAddFactor gives 1.5; do not multiply
    // by it directly.
    return row != nullptr ? static_cast<float>(row->addFactor) : 0.0f;
}

bool SystemActivity::hasExpFactor() const {
    SystemActivityConfig* row = getActivityConfig();
    return row != nullptr && (row->personalAddType & kExpBonus) != 0;
}

bool SystemActivity::hasGoldFactor() const {
    SystemActivityConfig* row = getActivityConfig();
    return row != nullptr && (row->personalAddType & kGoldBonus) != 0;
}

bool SystemActivity::checkCanGetPhaseReward(int phase) const {
    SystemActivityConfig* row = getActivityConfig();
    // The range test must come before objectAtIndex, because its result is cast and used without a
    // null check.
    if (row == nullptr || !row->personalNums || phase < 0 ||
        static_cast<std::size_t>(phase) >= row->personalNums->count())
        return false;
    // With personalNums 100 and 300 and a score of 250, phase 0 passes and phase 1 does not.
    // myPhase plays no part in the answer.
    return myScore >=
           static_cast<engine::Integer*>(row->personalNums->objectAtIndex(static_cast<std::size_t>(phase)))
               ->getValue();
}
