/*
 * Builds the shop's settings row and works out the extra slots that friends open. Both
 * calculations walk extNeedFriends from the front and stop at the first threshold the friend count
 * misses, so the list has to be in ascending order for them to agree.
 */
#include "model/RoadsideShopConfig.h"

#include "model/ConfigKeyTable.h"

RoadsideShopConfig::~RoadsideShopConfig() = default;

RoadsideShopConfig* RoadsideShopConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<RoadsideShopConfig> keys = {
        {"gid", &RoadsideShopConfig::gid},
        {"lockLevel", &RoadsideShopConfig::lockLevel},
        {"capacity", &RoadsideShopConfig::capacity},
        {"speedTime", &RoadsideShopConfig::speedTime},
        {"adTime", &RoadsideShopConfig::adTime},
        {"adCoolTime", &RoadsideShopConfig::adCoolTime},
        {"maxSellNum", &RoadsideShopConfig::maxSellNum},
        {"needMoney", &RoadsideShopConfig::needMoney},
        ConfigKey<RoadsideShopConfig>::intList("extNeedFriends", &RoadsideShopConfig::extNeedFriends),
        {"removeNeedMoney", &RoadsideShopConfig::removeNeedMoney},
    };
    return keys.create(node);
}

int RoadsideShopConfig::extCapacity(int friends) const {
    int slots = 0;
    // With thresholds 5, 10 and 20 and 12 friends, the loop counts 5 and 10, stops at 20 and
    // returns 2.
    for (std::size_t i = 0; i < countOf(extNeedFriends.get()); ++i) {
        if (friends < intAt(extNeedFriends.get(), i))
            break;
        ++slots;
    }
    return slots;
}

int RoadsideShopConfig::nextCapacityNeed(int friends) const {
    for (std::size_t i = 0; i < countOf(extNeedFriends.get()); ++i) {
        // The same 12 friends pass 5 and 10, and the result is 20 - 12 = 8.
        int threshold = intAt(extNeedFriends.get(), i);
        if (friends < threshold)
            return threshold - friends;
    }
    return 0;
}
