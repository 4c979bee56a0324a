#include "model/ExpansionConfig.h"

#include "engine/base/Geometry.h"
#include "model/ConfigKeyTable.h"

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
    return rect.origin.x < right && left < rect.origin.x + rect.size.width && rect.origin.y < bottom &&
           top < rect.origin.y + rect.size.height;
}
