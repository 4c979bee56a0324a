#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Node;
class Ref;
}  // namespace engine

// The social account tab: the sign-in buttons while the account is bound to no social account, and
// which one it is bound to once it is. A sign-in that succeeds binds the account.
class CommunityView : public CustomerLayer {
public:
    static constexpr int kFacebookTag = 1;
    static constexpr int kGooglePlusTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kMenuPriorityOffset = 129;
    static constexpr const char* kLoginNotice = "THIRD_PART_LOGIN_SUCC";
    // The label's place, and how much higher it stands with no button shown.
    static constexpr float kLabelY = 152;
    static constexpr float kLabelRise = 100;

    static CommunityView* create(int priority) { return createWithPriority<CommunityView>(priority); }
    ~CommunityView() override;
    bool init() override;

    // The buttons and the label by the host's binding.
    void refreshView();
    // The binding's reply.
    void resultComeBack(engine::Ref* object);
    void thirdPartLoginSucc(engine::Ref* object);
    void menuCallback(engine::Ref* sender);

    engine::MenuItem* getButton(int tag) const;
    engine::LabelTTF* getLabel() const { return label_; }

protected:
    CommunityView() = default;
    friend class engine::Layer;

private:
    engine::Node* container_ = nullptr;  // children
    engine::LabelTTF* label_ = nullptr;
};
