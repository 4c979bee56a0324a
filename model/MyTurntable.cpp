#include "model/MyTurntable.h"

#include "model/ModelKeyTable.h"

MyTurntable::~MyTurntable() = default;

MyTurntable* MyTurntable::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<MyTurntable>;
    static const K keys = {
        K::integer<&MyTurntable::nextFreeTime>("nextFreeTime"),
        K::integer<&MyTurntable::lastOpenTime>("lastOpenTime"),
        K::integer<&MyTurntable::openTime>("openTime"),
        K::integer<&MyTurntable::luckTimes>("luckTimes"),
        K::text<&MyTurntable::items>("items"),
        K::integer<&MyTurntable::freeTime>("freeTime"),
        K::integer<&MyTurntable::cid>("cid"),
    };
    return keys.create(node);
}
