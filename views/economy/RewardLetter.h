#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
}  // namespace engine
class Reward;

// A reward letter the server mailed: it unfolds with its clip, then shows the reward's title, message
// and, when it carries one, the item and its count. Its only button claims the reward and closes it.
class RewardLetter : public CustomerLayer {
public:
    static constexpr int kClaimTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr const char* kMovie = "ui/animation/letter";
    static constexpr const char* kClip = "open";

    static RewardLetter* create(int priority) { return createWithPriority<RewardLetter>(priority); }
    ~RewardLetter() override;

    bool init() override;
    void initWithReward(Reward* reward);
    void showTitleView();
    void menuCallback(engine::Ref* sender);

    Reward* getReward() const { return reward_.get(); }
    engine::Layer* getLetter() const { return letter_; }
    engine::Layer* getTextLayer() const { return text_; }
    engine::Node* getTitle() const { return title_; }
    engine::Node* getMessage() const { return message_; }
    engine::Node* getCount() const { return count_; }
    engine::Node* getIcon() const { return icon_; }
    engine::Node* getButton() const { return button_; }

protected:
    friend class engine::Layer;
    RewardLetter();

private:
    void placeIcon(const std::string& image);

    engine::RefPtr<Reward> reward_;
    engine::Layer* letter_ = nullptr;  // children
    engine::Layer* text_ = nullptr;
    engine::Node* title_ = nullptr;
    engine::Node* message_ = nullptr;
    engine::Node* count_ = nullptr;
    engine::Node* icon_ = nullptr;
    engine::Node* button_ = nullptr;
};
