#pragma once

#include <string>

#include "engine/scene/EditBox.h"
#include "ui/CustomerLayer.h"

class CustomerScissorLayer;
class HomeLayer;
class MenuItemImageLabel;

// The chat panel of the home screen: four tabs that show the home screen's chat lines by channel
// (system, world, guild, all), the clipped list dragged with the finger, the input box and the send,
// clear and close buttons. The lines stay with the home screen; the panel only shows them and sends
// through HomeLayer::sendChatMessage.
class ChatLayer : public CustomerLayer, public engine::EditBoxDelegate {
public:
    // Tabs are numbered like the channels; tab 3 shows every line.
    static constexpr int kSystemTab = 0;
    static constexpr int kWorldTab = 1;
    static constexpr int kGuildTab = 2;
    static constexpr int kAllTab = 3;
    static constexpr int kTabCount = 4;
    // Button tags beside the tabs'.
    static constexpr int kClearTag = 4;
    static constexpr int kSendTag = 5;
    static constexpr int kCloseTag = 100;
    // The tab shown when the panel last closed.
    static constexpr const char* kLastTabKey = "CHAT_LAST_SELECT_TYPE";
    // Below the panel's touch priority: the input box, the buttons and then the list see a touch first.
    static constexpr int kInputPriorityStep = 500;
    static constexpr int kListPriorityStep = 100;
    // Typed characters per line: the long limit for the text languages 1 and 5.
    static constexpr int kShortMaxLength = 30;
    static constexpr int kLongMaxLength = 60;

    static ChatLayer* create(int priority) { return createWithPriority<ChatLayer>(priority); }
    ~ChatLayer() override;

    bool init() override;
    // The keyboard's return key sends like the send button, without its sound. (Every touch that
    // reaches the panel is its own, as every window's.)
    void editBoxReturn(engine::EditBox* box) override;

    // Shows the tab's lines, newest lowest, and marks its button.
    void refreshView(int tab);
    // Sends what the box holds on the guild channel from the guild tab, else on the world channel.
    void sendChatContent();
    // Empties the home screen's lines, of every channel, and the list.
    void clearAllContent();
    void menuCallback(engine::Ref* sender);

    int getSelectType() const { return selectType_; }
    engine::EditBox* getInputBox() const { return inputBox_; }
    CustomerScissorLayer* getListLayer() const { return listLayer_; }
    MenuItemImageLabel* getTabButton(int tab) const;
    engine::Node* getFrame() const { return frame_; }
    engine::Node* getMenu() const;

protected:
    friend class engine::Layer;
    ChatLayer() = default;

private:
    void addButtons();
    void addInputBox();
    void refreshCurrent(engine::Ref* object);
    static HomeLayer* home();

    int selectType_ = -1;
    engine::Layer* frame_ = nullptr;             // a child
    engine::EditBox* inputBox_ = nullptr;        // a child of the frame
    CustomerScissorLayer* listLayer_ = nullptr;  // a child of the frame
    MenuItemImageLabel* tabs_[kTabCount] = {};   // items of the menu
};
