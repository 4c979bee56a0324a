/*
 * Keeps a small shared list of used fly-in requests and hands them out again before making new
 * ones.
 */
#include "world/ShowGetItemInfo.h"

#include <algorithm>
#include <vector>

#include "engine/base/RefPtr.h"

namespace {

std::vector<engine::RefPtr<ShowGetItemInfo>>& pool() {
    static std::vector<engine::RefPtr<ShowGetItemInfo>> free;
    return free;
}

}  // namespace

// A reused object keeps its old values until fill() is called.
ShowGetItemInfo* ShowGetItemInfo::borrowObj() {
    auto& free = pool();
    if (free.empty()) {
        auto* info = new ShowGetItemInfo();
        info->autorelease();
        return info;
    }
    ShowGetItemInfo* info = free.back().get();
    // Retained before pop_back() drops the pool's reference, which could be the last;
    // autorelease() then balances this retain.
    info->retain();
    info->autorelease();
    free.pop_back();
    return info;
}

void ShowGetItemInfo::returnObject(ShowGetItemInfo* info) {
    auto& free = pool();
    if (!info || free.size() >= kPoolLimit ||
        std::any_of(free.begin(), free.end(), [info](const auto& kept) { return kept.get() == info; }))
        return;
    free.emplace_back(info);
}

std::size_t ShowGetItemInfo::poolSize() {
    return pool().size();
}
