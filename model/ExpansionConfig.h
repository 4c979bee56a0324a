#pragma once

#include <string>

#include "model/GameConfig.h"

namespace engine {
class Dictionary;
struct Rect;
}  // namespace engine

// A land expansion area: tile rectangle, predecessor and price.
class ExpansionConfig : public GameConfig {
public:
    static constexpr const char* kTableName = "ExpansionConfig";
    static constexpr const char* kStoredTableName = "ExpansionConfig";

    static ExpansionConfig* generateByAmf(mox::MoxASObject* node);
    ~ExpansionConfig() override;

    int tw = 0;
    int th = 0;
    int tx = 0;
    int ty = 0;
    int preId = 0;
    int exp = 0;
    std::string material;

    // The price as a material dictionary; null when there is none.
    engine::Dictionary* getNeedMaterial() const { return createItemDict(material); }
    // The tile rectangle overlaps the area; rectangles that only share an edge do not.
    bool checkIsInRect(const engine::Rect& rect) const;
    // Open on the farm being shown (own or visited).
    bool isUnlock() override;
    // A locked area directly next to this one along y / along x.
    bool hasLeftArea() const;
    bool hasRightArea() const;

private:
    friend class ConfigKeyTable<ExpansionConfig>;
    ExpansionConfig() = default;
};
