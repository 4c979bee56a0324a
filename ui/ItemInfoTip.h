#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// The small panel shown while the player holds a finger on an item in a list: name, description and
// production time, or the item's icon with a count.
class ItemInfoTip : public engine::Layer {
public:
    static ItemInfoTip* create();

    // The item row of the id, else the animal row; the time line only for a production time of at
    // least one second.
    void initWithNameAndDesc(int id, float w, float h);
    void initWithItemAndNum(int id, int num, float w, float h);
    void changeNum(int num);
    void showNumLabel(bool show);

    engine::LabelTTF* getNameLabel() const { return nameLabel_; }
    engine::LabelTTF* getDescLabel() const { return descLabel_; }
    engine::LabelTTF* getTimeLabel() const { return timeLabel_; }
    engine::LabelTTF* getCountLabel() const { return countLabel_; }

private:
    ItemInfoTip() = default;

    int cid_ = 0;
    int num_ = 0;
    engine::Sprite* icon_ = nullptr;
    engine::LabelTTF* nameLabel_ = nullptr;
    engine::LabelTTF* countLabel_ = nullptr;
    engine::LabelTTF* descLabel_ = nullptr;
    engine::LabelTTF* timeLabel_ = nullptr;
};
