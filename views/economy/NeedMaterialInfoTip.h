#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Dictionary;
class LabelTTF;
}  // namespace engine
class ItemConfig;
class ItemNameWithNum;

// The tooltip that follows a product dragged out of the production strip: its name (with " X" and
// the count above one), the materials it needs with owned against needed counts in rows of three,
// and its production time. Its content size is its background's.
class NeedMaterialInfoTip : public engine::Layer {
public:
    static constexpr float kFullWidth = 200;
    static constexpr float kRowHeight = 80;
    static constexpr float kLabelsHeight = 60;
    static constexpr float kIconSide = 56;
    static constexpr float kNameFontSize = 16;
    static constexpr float kTimeFontSize = 14;
    static constexpr const char* kBackImage = "ui/dialog/003009.png";

    static NeedMaterialInfoTip* create();

    void initWithConfig(ItemConfig* item, int count);
    // The material grid of a bare need, without name and time.
    void initWithConfig(engine::Dictionary* need);

    // The width for n materials: a third of the full width per material up to three, truncated; a
    // product without materials gets the two-material width, so its name has room.
    static int widthFor(int materials);
    // The x of the grid's column of material i.
    static float columnX(int i);
    const std::vector<ItemNameWithNum*>& getIcons() const { return icons_; }
    engine::LabelTTF* getNameLabel() const { return nameLabel_; }
    engine::LabelTTF* getTimeLabel() const { return timeLabel_; }

private:
    NeedMaterialInfoTip() = default;
    // Empties the tip and lays the grid of the need out, its top row topY - 80 high; returns W.
    float layGrid(engine::Dictionary* need, float topY);
    void addBackground(float w, float h);

    std::vector<ItemNameWithNum*> icons_;
    engine::LabelTTF* nameLabel_ = nullptr;
    engine::LabelTTF* timeLabel_ = nullptr;
};
