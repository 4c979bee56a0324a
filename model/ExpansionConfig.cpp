/*
 * Loads land expansion areas from their table rows and answers questions about their place and
 * state. Areas are compared in whole tiles, with tx and ty as the low corner and tw and th as the
 * size. The two neighbour tests share anyLockedArea, which walks the table, while isUnlock asks
 * the farm on screen.
 */
#include "model/ExpansionConfig.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "model/ConfigKeyTable.h"
#include "model/Player.h"
#include "state/GameData.h"

#include <functional>

namespace {

// Whether some locked area of the table matches.
bool anyLockedArea(const std::function<bool(const ExpansionConfig&)>& matches) {
    engine::Dictionary* rows = GameConfig::getConfig(ExpansionConfig::kTableName);
    if (rows == nullptr)
        return false;
    // The position test runs before isUnlock, so the player lookup happens just for rows in the
    // right place.
    for (const auto& entry : rows->snapshot()) {
        auto* row = dynamic_cast<ExpansionConfig*>(entry.second);
        if (row != nullptr && matches(*row) && !row->isUnlock())
            return true;
    }
    return false;
}

}  // namespace

ExpansionConfig::~ExpansionConfig() = default;

ExpansionConfig* ExpansionConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<ExpansionConfig> keys = {
        {"gid", &ExpansionConfig::gid},
        {"lockLevel", &ExpansionConfig::lockLevel},
        {"tw", &ExpansionConfig::tw},
        {"th", &ExpansionConfig::th},
        {"tx", &ExpansionConfig::tx},
        {"ty", &ExpansionConfig::ty},
        {"preId", &ExpansionConfig::preId},
        {"exp", &ExpansionConfig::exp},
        {"material", &ExpansionConfig::material},
    };
    return keys.create(node);
}

bool ExpansionConfig::checkIsInRect(const engine::Rect& rect) const {
    auto left = static_cast<float>(tx);
    auto top = static_cast<float>(ty);
    auto right = left + static_cast<float>(tw);
    auto bottom = top + static_cast<float>(th);
    // All four comparisons are strict: an area with tx 10 and tw 5 ends at 15, and a rect starting
    // at x 15 fails 15 < 15.
    return rect.origin.x < right && left < rect.origin.x + rect.size.width && rect.origin.y < bottom &&
           top < rect.origin.y + rect.size.height;
}

bool ExpansionConfig::isUnlock() {
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    // With no farm shown the area counts as locked, and so do its neighbours.
    return shown != nullptr && shown->checkMapIsExpan(gid);
}

// With ty 20 and th 5 it looks for a locked area at the same tx whose ty is exactly 25; one
// shifted by a single tile does not count.
bool ExpansionConfig::hasLeftArea() const {
    return anyLockedArea(
        [this](const ExpansionConfig& other) { return other.tx == tx && other.ty == ty + th; });
}

bool ExpansionConfig::hasRightArea() const {
    return anyLockedArea(
        [this](const ExpansionConfig& other) { return other.tx == tx + tw && other.ty == ty; });
}
