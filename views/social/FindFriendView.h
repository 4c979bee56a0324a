#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/EditBox.h"
#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class FriendItem;
class SimplePlayerInfo;

// The search tab: the host's own id to share (copied to the clipboard), a field for another player's
// id, the search, and the request to the player found.
class FindFriendView : public CustomerLayer, public engine::EditBoxDelegate {
public:
    static constexpr int kCopyTag = 1;
    static constexpr int kSearchTag = 2;
    static constexpr int kAddTag = 3;
    static constexpr int kMenuTag = 300;
    static constexpr int kMenuPriorityOffset = 129;
    static constexpr int kEditPriorityOffset = 2000;
    static constexpr int kMaxIdLength = 20;

    static FindFriendView* create(int priority) { return createWithPriority<FindFriendView>(priority); }
    ~FindFriendView() override;
    bool init() override;

    // The host's own id.
    void refreshView();
    // "SEARCH" is on while the field holds a character.
    void checkOkBtn();
    // The search's answer: the player found, or anything else for none.
    void resultComeBack(engine::Ref* object);
    void menuCallback(engine::Ref* sender);

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    engine::EditBox* getEditBox() const { return editBox_; }
    engine::LabelTTF* getOwnId() const { return ownId_; }
    engine::MenuItem* getButton(int tag) const;
    FriendItem* getFoundCell() const { return found_; }
    SimplePlayerInfo* getFoundInfo() const { return foundInfo_.get(); }

protected:
    FindFriendView();
    friend class engine::Layer;

private:
    void setEnabled(int tag, bool enabled);

    engine::Node* container_ = nullptr;  // children
    engine::EditBox* editBox_ = nullptr;
    engine::LabelTTF* ownId_ = nullptr;
    FriendItem* found_ = nullptr;
    engine::RefPtr<SimplePlayerInfo> foundInfo_;
};
