#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

// One request of a fly-in: the item gained or spent, how many, the map point where it happened and a
// delay. The requests are pooled, since a harvest asks for many in a row.
class ShowGetItemInfo : public engine::Ref {
public:
    // Free objects kept for reuse at most.
    static constexpr std::size_t kPoolLimit = 10;

    // The last free object of the pool, else a new one (id 0, count 0, point (0, 0), delay 0);
    // auto-released, so the caller retains what it keeps.
    static ShowGetItemInfo* borrowObj();
    // Keeps the object for reuse while the pool holds fewer than kPoolLimit, else lets it go (the pool
    // does not retain it). An object already in the pool is not kept twice.
    static void returnObject(ShowGetItemInfo* info);
    static std::size_t poolSize();

    void fill(int id, int n, const engine::Point& point, float seconds) {
        itemId = id;
        count = n;
        mapPoint = point;
        delay = seconds;
    }

    int itemId = 0;  // 1 gold, 2 premium money, 3 experience, else an item or (gains) a building row
    int count = 0;
    engine::Point mapPoint;
    float delay = 0;  // seconds; 0 for queued requests

private:
    ShowGetItemInfo() = default;
};
