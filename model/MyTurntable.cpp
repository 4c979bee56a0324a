/*
 * Runs a daily prize wheel: its renewal, its spins and the purchase of further spins. refresh
 * picks the config row for the host's level, keeps its number in cid and writes the drawn prizes
 * to items as "id:pieces" pairs joined by semicolons. open splits that text again, draws a sector
 * and grants the prize, while getLuckGold and retryNeedMoney read their lists from the row behind
 * cid. freeTime, openTime and luckTimes carry the state between these calls, so a new record needs
 * a refresh before it has item sectors to win.
 */
#include "model/MyTurntable.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/DropConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelKeyTable.h"
#include "model/Player.h"
#include "model/TurntableConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

constexpr int kDay = 86400;
constexpr int kMaxLuckTimes = 3;
constexpr int kLuckySector = 0;
constexpr int kAgainSector = 6;
constexpr int kSpinOperation = 15;
constexpr const char* kLuckyKey = "1";
constexpr const char* kAgainKey = "0";

// The cast is unchecked: the index must lie within the list and the entry must be an Integer. Both
// callers rule out a null or empty list and clamp the index first.
int listEntry(const engine::Array* list, std::size_t index) {
    return static_cast<engine::Integer*>(list->objectAtIndex(index))->getValue();
}

}  // namespace

MyTurntable::~MyTurntable() = default;

const ModelKeyTable<MyTurntable>& MyTurntable::keys() {
    using K = ModelKeyTable<MyTurntable>;
    // One table serves both encode and create, so a field listed here is written and read back
    // under the same name.
    static const K keys = {
        K::integer<&MyTurntable::nextFreeTime>("nextFreeTime"),
        K::integer<&MyTurntable::lastOpenTime>("lastOpenTime"),
        K::integer<&MyTurntable::openTime>("openTime"),
        K::integer<&MyTurntable::luckTimes>("luckTimes"),
        K::text<&MyTurntable::items>("items"),
        K::integer<&MyTurntable::freeTime>("freeTime"),
        K::integer<&MyTurntable::cid>("cid"),
    };
    return keys;
}

mox::MoxASObject* MyTurntable::toAmf() const {
    return keys().encode(*this);
}

MyTurntable* MyTurntable::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

MyTurntable* MyTurntable::create() {
    // nextFreeTime stays 0 in a new record, so the first refresh with a host present renews the
    // wheel at once.
    auto* wheel = new MyTurntable();
    wheel->autorelease();
    wheel->gid = 1;
    return wheel;
}

TurntableConfig* MyTurntable::getConfig() const {
    return GameConfig::getRow<TurntableConfig>(cid);
}

void MyTurntable::refresh() {
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    double now = data->secondNow();
    if (host == nullptr || now < nextFreeTime)
        return;
    // Counted from now rather than from the old due time, so a late refresh shifts the renewals
    // that follow.
    nextFreeTime = static_cast<int>(now) + kDay;
    openTime = 0;
    luckTimes = 0;
    items.clear();
    cid = 0;
    freeTime = 1;

    std::vector<TurntableConfig*> rows;
    if (engine::Dictionary* table = GameConfig::getConfig(TurntableConfig::kTableName)) {
        for (const auto& entry : *table) {
            if (auto* row = dynamic_cast<TurntableConfig*>(entry.second))
                rows.push_back(row);
        }
    }
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end(),
              [](TurntableConfig* a, TurntableConfig* b) { return a->gid < b->gid; });
    // lockLevel works as the highest level a row serves. With lock levels 10, 20 and 30, a host at
    // level 15 gets the row with 20, and a host at level 40 gets the last row. This relies on
    // lockLevel rising with gid.
    auto chosen = std::find_if(rows.begin(), rows.end(),
                               [host](TurntableConfig* row) { return row->lockLevel >= host->level; });
    TurntableConfig* row = chosen != rows.end() ? *chosen : rows.back();
    cid = row->gid;

    DropConfig* drop = row->dropConfigByPlayer();
    if (drop == nullptr) {
        engine::log("TurntableConfig %d has no drop table", cid);
        return;
    }
    std::vector<std::pair<std::string, int>> sectors;
    for (const auto& [id, pieces] : *drop->dropItem())
        sectors.emplace_back(id, static_cast<engine::Integer*>(pieces)->getValue());
    // Ordered by number, not as text, so 9 comes before 10. The position in this order decides
    // which sector an item takes in open.
    std::stable_sort(sectors.begin(), sectors.end(), [](const auto& a, const auto& b) {
        return std::atoi(a.first.c_str()) < std::atoi(b.first.c_str());
    });
    for (const auto& [id, pieces] : sectors) {
        if (!items.empty())
            items += ";";
        items += id + ":" + std::to_string(pieces);
    }
}

engine::Dictionary* MyTurntable::open() {
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    if (freeTime < 0 || host == nullptr) {
        data->throwDataNoSync();
        return nullptr;
    }
    std::vector<std::string> sectors = velquorn_split(items, ";");
    auto n = static_cast<int>(sectors.size());
    // The two extra sectors are lucky gold and spin again. Eight items give draws from 0 to 9,
    // where 5 maps to item index 4, 7 to index 5 and 9 to index 7.
    int r = host->nextRandValue(0, n + 2);
    auto* result = engine::Dictionary::create();
    if (r == kLuckySector) {
        // Offsets the decrement at the end, so a lucky spin uses up nothing. luckTimes rises
        // before the lookup, so the first hit reads the first gold amount.
        freeTime += 1;
        luckTimes = std::min(kMaxLuckTimes, luckTimes + 1);
        int gold = getLuckGold(luckTimes);
        host->addItems(ItemConfig::kGold, gold, false);
        result->setObject(engine::Integer::create(gold), kLuckyKey);
    } else if (r == kAgainSector) {
        freeTime += 1;
        result->setObject(engine::Integer::create(1), kAgainKey);
    } else {
        // Sectors 1-5 hold items 0-4, sectors 7 and up items 5 and up.
        auto index = static_cast<std::size_t>(r < kAgainSector ? r - 1 : r - 2);
        std::vector<std::string> fields =
            index < sectors.size() ? velquorn_split(sectors[index], ":") : std::vector<std::string>();
        if (fields.size() < 2) {
            // A wheel with fewer than five item sectors: the draw names a sector the wheel lacks.
            engine::log("MyTurntable sector %d missing", r);
            data->throwDataNoSync();
            // Leaves before the bookkeeping below, so freeTime, openTime and lastOpenTime keep
            // their values.
            return result;
        }
        int pieces = std::atoi(fields[1].c_str());
        host->addItems(std::atoi(fields[0].c_str()), pieces, false);
        result->setObject(engine::Integer::create(pieces), fields[0]);
    }
    double now = data->secondNow();
    // Must run before lastOpenTime is overwritten. The gap is measured from the previous spin, not
    // by calendar day, and a record that was never spun holds 0, so its first spin qualifies.
    if (now - lastOpenTime >= kDay)
        host->addDropItems(host->addPlayerOptTimes(kSpinOperation, 0));
    lastOpenTime = static_cast<int>(now);
    openTime += 1;
    freeTime -= 1;
    return result;
}

int MyTurntable::retryNeedMoney() const {
    if (freeTime > 0)
        return 0;
    TurntableConfig* row = getConfig();
    if (row == nullptr || !row->reTryMoney || row->reTryMoney->empty())
        return 0;
    // With prices 10, 20 and 30, openTime 1 reads 10, openTime 2 reads 20, and 3 or more reads 30.
    std::size_t count = row->reTryMoney->count();
    // openTime 0 (no spin since the renewal) reads the first price rather than index -1.
    std::size_t index = openTime >= 1 && static_cast<std::size_t>(openTime) < count
                            ? static_cast<std::size_t>(openTime - 1)
                        : openTime < 1 ? 0
                                       : count - 1;
    return listEntry(row->reTryMoney.get(), index);
}

int MyTurntable::addFreeTime() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    // The price has to be read before freeTime goes up, since retryNeedMoney returns 0 while
    // freeTime is positive.
    int price = retryNeedMoney();
    if (host == nullptr || host->getItems(ItemConfig::kMoney) < price) {
        WindowManagerSeam::get()->showBuyMoneyWindows();
        return 3;
    }
    host->useItems(ItemConfig::kMoney, price, true);
    freeTime += 1;
    return 1;
}

int MyTurntable::getLuckGold(int n) const {
    TurntableConfig* row = getConfig();
    if (n <= 0 || row == nullptr || !row->luckGold || row->luckGold->empty())
        return 0;
    std::size_t count = row->luckGold->count();
    // n counts from 1 and is held at the last entry: with two amounts, n = 3 reads index 1.
    return listEntry(row->luckGold.get(), std::min(static_cast<std::size_t>(n - 1), count - 1));
}
