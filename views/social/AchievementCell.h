#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/scene/TableView.h"

namespace engine {
class LabelTTF;
class Layer;
class Node;
class Sprite;
class Touch;
}  // namespace engine
class AchievementConfig;
class ItemNameWithNum;
class MenuItemImageLabelFnt;

// One row of the achievements window: the achievement's name and description for its current phase,
// the phase's money and experience rewards, then either the progress bar or the take button, and a
// medal on each of up to three places for every phase already rewarded.
class AchievementCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 560;
    static constexpr float kHeight = 125;
    static constexpr int kMedalPlaces = 3;
    // onClick's answers beside the medal places 1 to 3.
    static constexpr int kTakeButton = 0;
    static constexpr int kNothing = -1;

    static AchievementCell* create();
    ~AchievementCell() override;

    void initWithConfig(AchievementConfig* achievement);
    void refreshView();
    // What the touch lies on: kTakeButton (the visible take button, which plays the tap sound), 1 to
    // 3 for a medal place (shown or not), kNothing otherwise or without an achievement.
    int onClick(engine::Touch* touch);

    AchievementConfig* getConfig() const { return achievement_.get(); }
    engine::Node* getNameLabel() const { return name_; }
    engine::LabelTTF* getDescLabel() const { return desc_; }
    ItemNameWithNum* getMoneyReward() const { return money_; }
    ItemNameWithNum* getExpReward() const { return exp_; }
    engine::Node* getProgressGroup() const { return progress_; }
    engine::Node* getBar() const { return bar_; }
    engine::LabelTTF* getCountLabel() const { return count_; }
    MenuItemImageLabelFnt* getTakeButton() const { return take_; }
    engine::Sprite* getMedal(int place) const { return medals_[static_cast<std::size_t>(place - 1)]; }
    engine::Sprite* getMedalPlace(int place) const { return places_[static_cast<std::size_t>(place - 1)]; }

protected:
    AchievementCell() = default;
    bool init() override;

private:
    void buildProgress();

    engine::RefPtr<AchievementConfig> achievement_;
    engine::Node* name_ = nullptr;  // children
    engine::LabelTTF* desc_ = nullptr;
    ItemNameWithNum* money_ = nullptr;
    ItemNameWithNum* exp_ = nullptr;
    engine::Layer* progress_ = nullptr;
    engine::Node* bar_ = nullptr;
    engine::LabelTTF* count_ = nullptr;
    MenuItemImageLabelFnt* take_ = nullptr;
    std::array<engine::Sprite*, kMedalPlaces> places_{};
    std::array<engine::Sprite*, kMedalPlaces> medals_{};
};
