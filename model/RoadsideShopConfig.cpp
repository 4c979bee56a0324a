#include "model/RoadsideShopConfig.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

RoadsideShopConfig::~RoadsideShopConfig() = default;

RoadsideShopConfig* RoadsideShopConfig::generateByAmf(mox::MoxASObject* node) {
    auto* row = createRow<RoadsideShopConfig>(node);
    if (row == nullptr)
        return nullptr;
    readInt(node, "capacity", row->capacity);
    readInt(node, "speedTime", row->speedTime);
    readInt(node, "adTime", row->adTime);
    readInt(node, "adCoolTime", row->adCoolTime);
    readInt(node, "maxSellNum", row->maxSellNum);
    readInt(node, "needMoney", row->needMoney);
    readIntList(node, "extNeedFriends", row->extNeedFriends);
    readInt(node, "removeNeedMoney", row->removeNeedMoney);
    return row;
}

int RoadsideShopConfig::extCapacity(int friends) const {
    int slots = 0;
    for (std::size_t i = 0; i < countOf(extNeedFriends.get()); ++i) {
        if (friends < intAt(extNeedFriends.get(), i))
            break;
        ++slots;
    }
    return slots;
}

int RoadsideShopConfig::nextCapacityNeed(int friends) const {
    for (std::size_t i = 0; i < countOf(extNeedFriends.get()); ++i) {
        int threshold = intAt(extNeedFriends.get(), i);
        if (friends < threshold)
            return threshold - friends;
    }
    return 0;
}
