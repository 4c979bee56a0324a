#pragma once

#include <functional>
#include <string>

#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class Layer;
class Ref;
}  // namespace engine
class FriendItem;

// Asks before a friend is removed or a friend request is sent, showing the player. The answer is the
// pressed button: 1 sure, 2 cancel; the close button answers nothing.
class FriendOptConfirm : public CustomerLayer {
public:
    using Answer = std::function<void(int button)>;
    static constexpr int kCloseTag = 0;
    static constexpr int kSureTag = 1;
    static constexpr int kCancelTag = 2;
    static constexpr int kMenuTag = 300;

    static FriendOptConfirm* create(int priority) { return createWithPriority<FriendOptConfirm>(priority); }
    ~FriendOptConfirm() override;
    bool init() override;

    void initWithFName(const std::string& name, bool removal, Answer answer);
    void menuCallback(engine::Ref* sender);

    engine::Layer* getContent() const { return content_; }
    engine::LabelTTF* getMessage() const { return message_; }
    FriendItem* getItem() const { return item_; }
    bool isRemoval() const { return removal_; }

protected:
    FriendOptConfirm() = default;
    friend class engine::Layer;

private:
    std::string name_;
    bool removal_ = false;
    Answer answer_;
    engine::Layer* content_ = nullptr;  // children
    engine::LabelTTF* message_ = nullptr;
    FriendItem* item_ = nullptr;
};
