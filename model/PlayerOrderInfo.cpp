#include "model/PlayerOrderInfo.h"

#include "model/ModelKeyTable.h"

PlayerOrderInfo::~PlayerOrderInfo() = default;

PlayerOrderInfo* PlayerOrderInfo::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<PlayerOrderInfo>;
    static const K keys = {
        K::integer<&PlayerOrderInfo::maxCapacity>("maxCapacity"),
        K::integer<&PlayerOrderInfo::lastAdTime>("lastAdTime"),
        K::integer<&PlayerOrderInfo::adNums>("adNums"),
        K::integer<&PlayerOrderInfo::orderSellNum>("orderSellNum"),
        K::integer<&PlayerOrderInfo::orderSellGold>("orderSellGold"),
        K::integer<&PlayerOrderInfo::orderBuyNum>("orderBuyNum"),
        K::integer<&PlayerOrderInfo::orderBuyGold>("orderBuyGold"),
        K::integer<&PlayerOrderInfo::lastReqOrderTime>("lastReqOrderTime"),
        K::textList<&PlayerOrderInfo::reqOrderInfoList>("reqOrderInfoList"),
    };
    return keys.create(node);
}
