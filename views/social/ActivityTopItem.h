#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine
class SimplePlayerInfo;

// One entry of an event ranking: a player's shown name, head image and rank. The player's summary is
// asked for when the host does not hold it, and looked for every frame until it arrives.
class ActivityTopItem : public engine::Node {
public:
    static constexpr float kWidth = 60;
    static constexpr float kHeight = 87;
    static constexpr const char* kNoName = "NAME";
    static constexpr const char* kDefaultHead = "ui/util/001020.png";

    static ActivityTopItem* create();
    ~ActivityTopItem() override;

    void initWithName(const std::string& name, int rank);
    void refreshView();
    // Looks for the awaited summary.
    void update(float dt) override;

    const std::string& getName() const { return name_; }
    SimplePlayerInfo* getInfo() const { return info_.get(); }
    engine::LabelTTF* getNameLabel() const { return nameLabel_; }
    engine::Sprite* getHead() const { return head_; }
    engine::Node* getRankLabel() const { return rank_; }
    bool isWaiting() const { return waiting_; }

private:
    ActivityTopItem() = default;
    void createView();
    void showHead(const std::string& picture);

    std::string name_;
    engine::RefPtr<SimplePlayerInfo> info_;
    bool waiting_ = false;
    engine::LabelTTF* nameLabel_ = nullptr;  // children
    engine::Sprite* head_ = nullptr;
    engine::Node* rank_ = nullptr;
};
