#pragma once

#include <string>

#include "views/social/PlayerSummaryNode.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine
class CustomerLabelAtlas;
class CustomerSprite;

// One player of the friends window's lists: background, head picture, name and level on a badge,
// from the player's summary once it is there. The account name stays readable so that a list can
// tell whom a tapped cell shows.
class FriendItem : public PlayerSummaryNode {
public:
    static constexpr float kWideWidth = 250;
    static constexpr float kCompactSide = 95;
    static constexpr const char* kNoName = "NAME";
    static constexpr const char* kNoLevel = "66";
    static constexpr const char* kBackgroundImage = "ui/util/001021.png";
    static constexpr const char* kDefaultHead = "var/npc/head/1000.png";
    static constexpr const char* kLevelBadgeImage = "ui/home/001020-x.png";
    static constexpr const char* kArrowImage = "ui/dialog/003010.png";
    static constexpr int kArrowTag = 1;
    static constexpr float kMaxDigitsWidth = 24;

    static FriendItem* create();
    ~FriendItem() override;

    // Wide cells (250 x 95) carry the name beside the head, compact ones (95 x 95) below it.
    void createView(bool wide);
    // Shows the player, from the host's summary or, until it arrives, with the placeholders.
    void initWithName(const std::string& name);
    void refreshView() override;

    engine::LabelTTF* getNameLabel() const { return nameLabel_; }
    engine::Sprite* getHead() const { return head_; }
    CustomerLabelAtlas* getLevelLabel() const { return level_; }
    // The tutorial's arrow at the game's own farm; null when none points.
    engine::Sprite* getArrow() const;

private:
    FriendItem() = default;
    void showHead(const std::string& picture);
    void showLevel(const std::string& digits);
    void pointAtNpcFarm();

    engine::LabelTTF* nameLabel_ = nullptr;  // children
    engine::Sprite* head_ = nullptr;
    CustomerSprite* badge_ = nullptr;
    CustomerLabelAtlas* level_ = nullptr;
};
