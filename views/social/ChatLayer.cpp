/*
 * Builds a framed chat panel that filters the home screen's lines by channel into a clipped list
 * and passes typed text back to the home screen. init makes the frame first because the buttons,
 * input box and list are its children, and calls refreshView last because that needs the list
 * layer. From then on tab taps and the two chat notices both end in refreshView, which rebuilds
 * the list from the home screen's array. selectType_ ties it together: it is the filter, it
 * decides the channel a message goes to, and it is stored when the panel is destroyed.
 */
#include "views/social/ChatLayer.h"

#include <vector>

#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "model/Player.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/CustomerScissorLayer.h"
#include "ui/CustomerSprite.h"
#include "ui/GameView.h"
#include "ui/MenuItemImageLabel.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "views/social/ChatMessage.h"
#include "world/HomeLayer.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kFrameSize(600, 500);
constexpr int kMenuTag = 300;
constexpr int kInputZ = 10;
constexpr const char* kCloseSound = "close.wav";
constexpr const char* kCloseImage = "ui/common/x.png";
constexpr const char* kClosePressedImage = "ui/common/x-2.png";
constexpr const char* kClearImage = "ui/chat/clear.png";
constexpr const char* kClearPressedImage = "ui/chat/clear_press.png";
constexpr const char* kSendImage = "ui/common/130X48_1.png";
constexpr const char* kSendPressedImage = "ui/common/130X48_2.png";
// Top-left corners on the frame.
constexpr engine::Point kCloseAt{590, 520};
constexpr engine::Point kClearAt{540, 70};
constexpr engine::Point kSendAt{400, 63};
constexpr float kTabY = 480;
const engine::Rect kInputBox(30, 15, 380, 50);
constexpr engine::Color3B kInputColor{255, 247, 231};
const engine::Rect kList(10, 80, 550, 350);
constexpr engine::Color4B kListBackdrop{0, 0, 255, 128};

// The tab number doubles as the index into tabs_ and as the button's menu tag, so menuCallback can
// hand a tag straight to refreshView.
struct Tab {
    int tab;
    const char* key;
    const char* fallback;
    float x;
};
// In the order they stand, left to right.
constexpr Tab kTabs[] = {
    {ChatLayer::kAllTab, "UI:Button:ALL", "Public", 16},
    {ChatLayer::kWorldTab, "UI:Button:WORLD", "World", 156},
    {ChatLayer::kSystemTab, "UI:Button:SYSTEM", "System", 298},
    {ChatLayer::kGuildTab, "UI:Button:GUILD", "Guild", 440},
};

// The item with its top-left corner at the point, appended to the items; a button whose images
// cannot be read is left out.
void addTopLeft(std::vector<engine::MenuItem*>& items, engine::MenuItem* item, const engine::Point& at,
                int tag) {
    // A button that could not be made is skipped here, but its null stays in tabs_, so code that
    // reads that array has to test the entry.
    if (!item)
        return;
    item->setAnchorPoint({0, 1});
    item->setPosition(at);
    item->setTag(tag);
    items.push_back(item);
}

engine::MenuItem* imageButton(const char* normal, const char* pressed, const engine::MenuCallback& callback) {
    return engine::MenuItemSprite::create(CustomerSprite::create(normal), CustomerSprite::create(pressed),
                                          nullptr, callback);
}

// A line of the text languages 1 and 5 may hold twice as many characters.
int maxLength() {
    const int language = mox::I18nLocal::getCurLanguage();
    return language == 1 || language == 5 ? ChatLayer::kLongMaxLength : ChatLayer::kShortMaxLength;
}

}  // namespace

ChatLayer::~ChatLayer() {
    // The observers' callbacks capture this, so they have to go before the object does. The cast
    // names the same base pointer that init registered with, which matters in a class with two
    // bases.
    engine::NotificationCenter::getInstance()->removeAllObservers(static_cast<engine::Ref*>(this));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // If init stopped before its first refreshView, this stores -1, which the range test in init
    // later reads as no stored tab.
    defaults->setIntegerForKey(kLastTabKey, selectType_);
    defaults->flush();
}

HomeLayer* ChatLayer::home() {
    // Null while there is no game view, so callers test the result before using it.
    return GameView::exists() ? GameView::getInstance()->getHomeLayer() : nullptr;
}

bool ChatLayer::init() {
    if (!CustomerLayer::init())
        return false;
    frame_ = dialog_frame::centredContent(this, kFrameSize);
    panel_pieces::addStretched(frame_, dialog_frame::kFrameImage, engine::Rect({0, 0}, kFrameSize));
    addButtons();
    addInputBox();

    engine::LayerColor* backdrop =
        engine::LayerColor::create(kListBackdrop, kList.size.width, kList.size.height);
    backdrop->setPosition(kList.origin);
    frame_->addChild(backdrop);
    listLayer_ = CustomerScissorLayer::create(getTouchPriority() - kListPriorityStep);
    if (!listLayer_)
        return false;
    listLayer_->setPosition(kList.origin);
    listLayer_->setScissorSize(kList.size);
    frame_->addChild(listLayer_);

    // Both notices lead to the same rebuild of the current tab. The object they carry is not read,
    // because the lines are taken from the home screen again.
    for (const char* name : {"HAS_NEW_CHAT", "HAS_NEW_HD_CHAT"}) {
        engine::NotificationCenter::getInstance()->addObserver(
            static_cast<engine::Ref*>(this), [this](engine::Ref* object) { refreshCurrent(object); }, name,
            nullptr);
    }

    const mox::Player* player = GameData::getInstance()->getPlayer();
    const bool hasGuild = player && player->guild;
    if (MenuItemImageLabel* guild = tabs_[kGuildTab])
        guild->setVisible(hasGuild);
    // The default of -1 lies outside the tab range and so means nothing stored. With it, a guild
    // member starts on tab 2 and a player without a guild on tab 3, while a stored 0 is a valid
    // choice and opens the system tab.
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey(kLastTabKey, -1);
    refreshView(stored >= 0 && stored < kTabCount ? stored : hasGuild ? kGuildTab : kAllTab);
    return true;
}

void ChatLayer::addButtons() {
    const engine::MenuCallback callback = engine::menuSelector(this, &ChatLayer::menuCallback);
    std::vector<engine::MenuItem*> items;
    addTopLeft(items, imageButton(kCloseImage, kClosePressedImage, callback), kCloseAt, kCloseTag);
    for (const Tab& tab : kTabs) {
        // The slot is the tab's number, not its place in the row: the button for all lines stands
        // first on screen but goes into slot 3.
        tabs_[tab.tab] = MenuItemImageLabel::create(getLocalizedString(tab.key, tab.fallback), callback, 0);
        addTopLeft(items, tabs_[tab.tab], {tab.x, kTabY}, tab.tab);
    }
    addTopLeft(items, imageButton(kClearImage, kClearPressedImage, callback), kClearAt, kClearTag);
    addTopLeft(items,
               MenuItemImageLabel::create(getLocalizedString("UI:Button:SEND", "Send"), kSendImage,
                                          kSendPressedImage, callback, 0),
               kSendAt, kSendTag);
    // getMenu finds the menu again by this tag, since no pointer to it is kept.
    window_panel::addMenu(frame_, items, getTouchPriority(), kMenuTag);
}

void ChatLayer::addInputBox() {
    inputBox_ = engine::EditBox::create(kInputBox.size, nullptr);
    inputBox_->setAnchorPoint({0, 0});
    inputBox_->setPosition(kInputBox.origin);
    inputBox_->setFontColor(kInputColor);
    inputBox_->setPlaceHolder(getLocalizedString("pleaseInputMessage", "请输入..."));
    inputBox_->setReturnType(engine::EditBox::ReturnType::Done);
    inputBox_->setDelegate(this);
    // The input box goes 500 below the panel's priority and the list 100 below. With the panel at
    // -200 they stand at -700 and -300.
    inputBox_->setTouchPriority(getTouchPriority() - kInputPriorityStep);
    // The limit follows the text language at the moment the panel is built; it is not updated
    // afterwards.
    inputBox_->setMaxLength(maxLength());
    frame_->addChild(inputBox_, kInputZ);
}

engine::Node* ChatLayer::getMenu() const {
    return frame_ ? frame_->getChildByTag(kMenuTag) : nullptr;
}

MenuItemImageLabel* ChatLayer::getTabButton(int tab) const {
    return tab >= 0 && tab < kTabCount ? tabs_[tab] : nullptr;
}

void ChatLayer::editBoxReturn(engine::EditBox*) {
    sendChatContent();
}

void ChatLayer::refreshCurrent(engine::Ref* /*object*/) {
    refreshView(selectType_);
}

// Rebuilds the whole list instead of appending, so a tab change, a new line and the first display
// share one path. Calling it again for the current tab is how new lines appear.
void ChatLayer::refreshView(int tab) {
    listLayer_->setScissorSize(kList.size);
    selectType_ = tab;
    for (int i = 0; i < kTabCount; ++i) {
        if (!tabs_[i])
            continue;
        if (i == tab)
            tabs_[i]->selected();
        else
            tabs_[i]->unselected();
    }
    engine::Array* views = engine::Array::create();
    HomeLayer* owner = home();
    if (engine::Array* lines = owner ? owner->getChatList() : nullptr) {
        // Works on a snapshot and walks it from the back, so lines A, B, C reach the list layer as
        // C, B, A.
        const std::vector<engine::Ref*> all = lines->snapshot();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            auto* line = static_cast<ChatMessage*>(*it);
            // An event line has type 10, which equals none of the tabs 0 to 2, so it shows up on
            // the tab for all lines and nowhere else.
            if (tab != kAllTab && line->type != tab)
                continue;
            // The message keeps its view between rebuilds, so the view may still hang in the
            // previous list. It is detached first because a node can have one parent; the
            // message's own reference keeps it alive meanwhile.
            engine::Layer* view = line->creteMessageLayer();
            view->removeFromParent();
            views->addObject(view);
        }
    }
    // Reached with an empty array too, when there is no home screen or no line fits the tab, so
    // the lines of the previous tab do not stay on show.
    listLayer_->addChildList(views);
}

void ChatLayer::sendChatContent() {
    const std::string text = inputBox_->getText();
    // Both the send button and the return key come through here, so an empty box is turned away
    // for either of them.
    if (text.empty())
        return;
    if (HomeLayer* owner = home())
        owner->sendChatMessage(selectType_ == kGuildTab ? ChatMessage::kGuild : ChatMessage::kWorld, text);
    inputBox_->setText("");
}

void ChatLayer::clearAllContent() {
    if (HomeLayer* owner = home())
        owner->getChatList()->removeAllObjects();
    listLayer_->addChildList(nullptr);
}

void ChatLayer::menuCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item)
        return;
    const int tag = item->getTag();
    // Tags 0 to 3 are the tab numbers themselves; clear and send follow at 4 and 5. A new tab
    // would therefore collide with the clear tag unless those are moved.
    if (tag >= 0 && tag < kTabCount) {
        dialog_frame::tapSound();
        refreshView(tag);
    } else if (tag == kClearTag) {
        dialog_frame::tapSound();
        clearAllContent();
    } else if (tag == kSendTag) {
        dialog_frame::tapSound();
        sendChatContent();
    } else if (tag == kCloseTag) {
        // The home screen takes the panel down from inside its own button: it stays alive for the call.
        engine::RefPtr<ChatLayer> self(this);
        // Closing plays its own sound in place of the tap sound the other buttons share.
        AudioManager::getInstance()->addSoundToList(kCloseSound);
        if (HomeLayer* owner = home())
            owner->closeChatLayer();
    }
}
