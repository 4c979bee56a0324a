#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine
class CustomerSprite;
class PlayerExploreNPC;

// The card of one party member in the party, choose and detail windows: its picture, name and level
// on a plain ground, or on the helper's ground for a friend's helper; without a member, the empty
// picture.
class ExploreNpcItem : public engine::Layer {
public:
    static constexpr float kWidth = 181;
    static constexpr float kHeight = 196;
    static constexpr int kNameTag = 1;
    static constexpr int kLevelTag = 2;
    static constexpr int kPictureTag = 3;
    static constexpr int kOwnType = 0;
    static constexpr int kHelperType = 1;
    static constexpr const char* kEmptyImage = "ui/dialog/005024.png";
    static constexpr const char* kHelperGround = "ui/dialog/005026.png";

    static ExploreNpcItem* create();
    bool init() override;

    // The member shown, or none for the empty card.
    void initWithNPC(PlayerExploreNPC* npc);
    // The helper's ground for kHelperType, the plain one otherwise.
    void changeType(int type);
    // The name and level lines stay hidden from now on.
    void hideAllLabel();

    PlayerExploreNPC* getNpc() const { return npc_.get(); }
    int getType() const { return type_; }
    engine::LabelTTF* getNameLabel() const { return name_; }
    engine::LabelTTF* getLevelLabel() const { return level_; }
    CustomerSprite* getPicture() const { return picture_; }

protected:
    friend class engine::Layer;
    ExploreNpcItem();
    ~ExploreNpcItem() override;

private:
    void setPicture(const std::string& image, float width, float height);

    engine::RefPtr<PlayerExploreNPC> npc_;
    int type_ = -1;
    bool labelsHidden_ = false;
    engine::Node* ground_ = nullptr;  // children
    engine::LabelTTF* name_ = nullptr;
    engine::LabelTTF* level_ = nullptr;
    CustomerSprite* picture_ = nullptr;
};
