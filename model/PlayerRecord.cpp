/*
 * Keeps counts of the player's operations and turns them into collection drops and achievement
 * banners. addOptTimes counts an operation under its plain key, then either returns a due drop or
 * goes on to the key with the sub-kind. Both counts go through addTimesToTotalRecord, which looks
 * for a banner to show before it stores the new total. One key table links the two maps to their
 * record names for encoding and loading alike.
 */
#include "model/PlayerRecord.h"

#include "engine/base/Integer.h"
#include "model/AchievementConfig.h"
#include "model/CollectDropConfig.h"
#include "model/ModelHelpers.h"
#include "model/ModelKeyTable.h"
#include "platform/AudioManager.h"
#include "state/ScreenSeams.h"

namespace {

constexpr const char* kAchievementSound = "Achievemennt_Done.mp3";

using model::countIn;

}  // namespace

PlayerRecord::~PlayerRecord() = default;

const ModelKeyTable<PlayerRecord>& PlayerRecord::keys() {
    using K = ModelKeyTable<PlayerRecord>;
    static const K keys = {
        K::intMap<&PlayerRecord::dailyMaxRecord>("dailyMaxRecord"),
        K::intMap<&PlayerRecord::totalRecord>("totalRecord"),
    };
    return keys;
}

mox::MoxASObject* PlayerRecord::toAmf() const {
    return keys().encode(*this);
}

PlayerRecord* PlayerRecord::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

PlayerRecord* PlayerRecord::create() {
    auto* record = new PlayerRecord();
    record->autorelease();
    return record;
}

std::string PlayerRecord::optKey(int op, int sub) {
    return sub < 1 ? std::to_string(op) : std::to_string(op) + ":" + std::to_string(sub);
}

engine::Dictionary* PlayerRecord::addOptTimes(int op, int sub, int n) {
    if (!totalRecord)
        totalRecord = engine::Dictionary::create();
    std::string key = optKey(op, 0);
    addTimesToTotalRecord(key, n);
    CollectDropConfig* collect = GameConfig::getRow<CollectDropConfig>(op);
    // The test uses the total after the add: with pickNum 5, going from 9 to 10 gives 10 % 5 == 0
    // and a drop.
    if (collect != nullptr && collect->pickNum > 0 && getOptTimes(key) % collect->pickNum == 0)
        return collect->dropRandomItem();
    if (sub > 0)
        addTimesToTotalRecord(optKey(op, sub), n);
    return nullptr;
}

int PlayerRecord::getOptTimes(const std::string& key) const {
    return countIn(totalRecord.get(), key);
}

int PlayerRecord::getOptTimesByMax(const std::string& key) const {
    return countIn(dailyMaxRecord.get(), key);
}

void PlayerRecord::addTimesToTotalRecord(const std::string& key, int n) {
    if (!totalRecord)
        totalRecord = engine::Dictionary::create();
    // The rows are asked before the new total is stored, so a need of 1 describes the count before
    // this add. The first match ends the search, so one call shows at most one banner.
    if (engine::Dictionary* rows = GameConfig::getConfig(AchievementConfig::kTableName)) {
        for (const auto& entry : rows->snapshot()) {
            auto* row = dynamic_cast<AchievementConfig*>(entry.second);
            if (row == nullptr || row->getKey() != key || row->nextRewardNeedTimes() != 1)
                continue;
            TopLayerSeam::get()->showArchCanGetAni(row->getName(row->getCurPhase()));
            AudioManager::getInstance()->addSoundToList(kAchievementSound);
            break;
        }
    }
    totalRecord->setObject(engine::Integer::create(countIn(totalRecord.get(), key) + n), key);
}
