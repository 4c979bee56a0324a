#include "model/PlayerRecord.h"

#include "engine/base/Integer.h"
#include "model/ModelKeyTable.h"

namespace {

int countIn(const engine::Dictionary* map, const std::string& key) {
    if (map == nullptr)
        return 0;
    auto* value = dynamic_cast<engine::Integer*>(map->objectForKey(key));
    return value != nullptr ? value->getValue() : 0;
}

}  // namespace

PlayerRecord::~PlayerRecord() = default;

PlayerRecord* PlayerRecord::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<PlayerRecord>;
    static const K keys = {
        K::intMap<&PlayerRecord::dailyMaxRecord>("dailyMaxRecord"),
        K::intMap<&PlayerRecord::totalRecord>("totalRecord"),
    };
    return keys.create(node);
}

PlayerRecord* PlayerRecord::create() {
    auto* record = new PlayerRecord();
    record->autorelease();
    return record;
}

std::string PlayerRecord::optKey(int op, int sub) {
    return sub < 1 ? std::to_string(op) : std::to_string(op) + ":" + std::to_string(sub);
}

void PlayerRecord::addOptTimes(int op, int sub, int n) {
    if (!totalRecord)
        totalRecord = engine::Dictionary::create();
    addTimesToTotalRecord(optKey(op, 0), n);
    if (sub > 0)
        addTimesToTotalRecord(optKey(op, sub), n);
}

int PlayerRecord::getOptTimes(const std::string& key) const {
    return countIn(totalRecord.get(), key);
}

int PlayerRecord::getOptTimesByMax(const std::string& key) const {
    return countIn(dailyMaxRecord.get(), key);
}

void PlayerRecord::addTimesToTotalRecord(const std::string& key, int n) {
    totalRecord->setObject(engine::Integer::create(countIn(totalRecord.get(), key) + n), key);
}
