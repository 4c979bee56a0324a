#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
}  // namespace engine

// The information panel of a building in a list: name, description and construction time.
class BuildingTipInfo : public engine::Layer {
public:
    static BuildingTipInfo* create();
    // The time line only for a construction time of at least one second.
    void initWithNameAndDesc(int id, float w, float h);

    engine::LabelTTF* getNameLabel() const { return nameLabel_; }
    engine::LabelTTF* getDescLabel() const { return descLabel_; }
    engine::LabelTTF* getTimeLabel() const { return timeLabel_; }

private:
    BuildingTipInfo() = default;

    int buildingId_ = 0;
    engine::LabelTTF* nameLabel_ = nullptr;
    engine::LabelTTF* descLabel_ = nullptr;
    engine::LabelTTF* timeLabel_ = nullptr;
};
