#include "model/SystemActivity.h"

#include "app/GameData.h"
#include "model/ModelKeyTable.h"
#include "model/SystemActivityConfig.h"

namespace {
constexpr int kBonusActivity = 1;
constexpr float kPercent = 100.0f;
}  // namespace

SystemActivity::~SystemActivity() = default;

SystemActivity* SystemActivity::generateByAmf(mox::MoxASObject* node) {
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
    return keys.create(node);
}

SystemActivityConfig* SystemActivity::getActivityConfig() const {
    return GameConfig::getRow<SystemActivityConfig>(cid);
}

bool SystemActivity::isInAction() const {
    double now = GameData::getInstance()->secondNow();
    return startTime <= now && now <= endTime;
}

float SystemActivity::getPersonlActivityAddFactor(int family, int bits) const {
    SystemActivityConfig* row = cid > 0 ? getActivityConfig() : nullptr;
    if (row == nullptr || row->type != kBonusActivity || row->personalType != family ||
        (row->personalAddType & bits) <= 0)
        return 1.0f;
    return static_cast<float>(row->addFactor) / kPercent;
}
