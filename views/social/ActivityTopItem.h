#pragma once

#include <string>

#include "views/social/PlayerSummaryNode.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// One entry of an event ranking: a player's shown name, head image and rank, from the player's
// summary once it is there.
class ActivityTopItem : public PlayerSummaryNode {
public:
    static constexpr float kWidth = 60;
    static constexpr float kHeight = 87;
    static constexpr const char* kNoName = "NAME";
    static constexpr const char* kDefaultHead = "ui/util/001020.png";

    static ActivityTopItem* create();
    ~ActivityTopItem() override;

    void initWithName(const std::string& name, int rank);
    void refreshView() override;

    engine::LabelTTF* getNameLabel() const { return nameLabel_; }
    engine::Sprite* getHead() const { return head_; }
    engine::Node* getRankLabel() const { return rank_; }

private:
    ActivityTopItem() = default;
    void createView();
    void showHead(const std::string& picture);

    engine::LabelTTF* nameLabel_ = nullptr;  // children
    engine::Sprite* head_ = nullptr;
    engine::Node* rank_ = nullptr;
};
