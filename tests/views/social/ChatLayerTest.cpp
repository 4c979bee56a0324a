/*
 * Drives the chat panel through the home screen: opening it, choosing tabs, sending, clearing,
 * closing and scrolling. The home layer owns the list of ChatMessage lines, and the panel shows
 * those of the chosen tab, so lines outlive a closed panel. The last tab is kept in UserDefault,
 * which is why tests set that key before opening. A sent line appears locally at once, and its
 * copy from the server joins after settle().
 */
#include "views/social/ChatLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/UserDefault.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "platform/I18nLocal.h"
#include "tests/world/ChatFixture.h"
#include "ui/CustomerScissorLayer.h"
#include "ui/HomeViewTypes.h"
#include "ui/MenuItemImageLabel.h"

namespace chat_test {
namespace {

class ChatLayerTest : public ChatFixture {
protected:
    // Opens the panel directly through the home layer, without the HUD button; which tab it lands
    // on depends on the player and on the stored key.
    ChatLayer* open() {
        home_->openChatLayer();
        stepSeconds(0.5);  // the opening animation
        return home_->getChatLayer();
    }
    engine::Node* button(ChatLayer* chat, int tag) const { return chat->getMenu()->getChildByTag(tag); }
    static engine::Point middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tapButton(ChatLayer* chat, int tag) {
        tap(middleOf(button(chat, tag)));
        stepFrames(1);
    }
    // The lines the list shows, lowest first (the newest).
    std::vector<std::string> listed(ChatLayer* chat) const {
        // The children are copied into a local vector, so sorting them leaves the layer's own
        // order alone.
        std::vector<engine::Node*> views = chat->getListLayer()->getContentLayer()->getChildren();
        // Sorts by rising y, which puts the lowest line first; the stable sort keeps the child
        // order for lines at equal height.
        std::stable_sort(views.begin(), views.end(), [](engine::Node* a, engine::Node* b) {
            return a->getPositionY() < b->getPositionY();
        });
        std::vector<std::string> texts;
        for (engine::Node* view : views) {
            auto* text = static_cast<engine::LabelTTF*>(view->getChildByTag(ChatMessage::kContentTag));
            const std::string& shown = text->getString();
            // A shown text starts with spaces that leave room for the channel and sender labels,
            // so these are cut: "      hello" becomes "hello". The line needs at least one other
            // character, as substr would throw on the npos that a blank text yields.
            texts.push_back(shown.substr(shown.find_first_not_of(' ')));
        }
        return texts;
    }
    // Puts a line straight into the home layer's list, with no request sent. When the panel is
    // already open, refreshView or a reopening is needed to show it.
    void addLine(int type, const std::string& content) {
        ChatMessage* line = ChatMessage::create();
        line->type = type;
        line->content = content;
        home_->getChatList()->addObject(line);
    }
};

TEST_F(ChatLayerTest, HudButtonOpensThePanelOnTheGuildTabOrTheAllTab) {
    struct Case {
        const char* player;
        int stored;  // -1: never closed before
        // The tab the panel must open on. Without a usable stored value it is the guild tab if the
        // guild button is shown, otherwise the all tab.
        int tab;
        bool guildButton;
    };
    const Case cases[] = {
        {"rich", -1, ChatLayer::kGuildTab, true},
        {"new", -1, ChatLayer::kAllTab, false},
        {"new", 2, ChatLayer::kGuildTab, false},  // a stored guild tab stays, its button hidden
        {"rich", 0, ChatLayer::kSystemTab, true},
        {"rich", 7, ChatLayer::kGuildTab, true},  // out of range: the default
    };
    homeOf("rich");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " " + std::to_string(c.stored));
        host(c.player);
        // Closing stores the panel's current tab, so the panel of the previous pass has to go
        // before the key is set for this one.
        home_->closeChatLayer();
        stepFrames(1);
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        // A negative value stands for a missing key, so the key is deleted rather than set to -1.
        if (c.stored < 0)
            defaults->deleteValueForKey(ChatLayer::kLastTabKey);
        else
            defaults->setIntegerForKey(ChatLayer::kLastTabKey, c.stored);
        home_->getChatList()->removeAllObjects();
        addLine(2, "guild only");
        addLine(1, "world only");

        ASSERT_TRUE(piece(home_view::kChatButton)->isVisible());
        tap(centreOf(home_view::kChatButton));
        stepSeconds(0.5);
        ChatLayer* chat = home_->getChatLayer();
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->getTouchPriority(), -301500);
        EXPECT_EQ(chat->getZOrder(), HomeLayer::kChatZ);
        EXPECT_EQ(chat->getSelectType(), c.tab);
        EXPECT_EQ(chat->getTabButton(ChatLayer::kGuildTab)->isVisible(), c.guildButton);
        // Exactly one button may be selected, and its label colour must change along with it.
        for (int tab = 0; tab < ChatLayer::kTabCount; ++tab) {
            MenuItemImageLabel* item = chat->getTabButton(tab);
            EXPECT_EQ(item->isSelected(), tab == c.tab) << tab;
            EXPECT_EQ(item->getLabel()->getColor(), tab == c.tab ? MenuItemImageLabel::kPressedLabelColor
                                                                 : MenuItemImageLabel::kReleasedLabelColor);
        }
        // The list holds one line of type 2 and one of type 1; the guild tab must leave out the
        // second.
        if (c.tab == ChatLayer::kGuildTab) {
            EXPECT_EQ(listed(chat), std::vector<std::string>{"guild only"});
        }
    }
}

TEST_F(ChatLayerTest, SendFromTheAllTabGoesOnTheWorldChannelAndShowsOnWorldAndAll) {
    homeOf("rich");
    // Without this key the rich player would open on the guild tab, and the line would go to the
    // guild channel.
    engine::UserDefault::getInstance()->setIntegerForKey(ChatLayer::kLastTabKey, ChatLayer::kAllTab);
    ChatLayer* chat = open();
    chat->getInputBox()->setText("hello");
    tapButton(chat, ChatLayer::kSendTag);
    EXPECT_EQ(chat->getInputBox()->getText(), "");
    // Checked before settle(), so this is the line the panel added itself, without waiting for a
    // reply.
    EXPECT_EQ(listed(chat), std::vector<std::string>{"hello"});
    ASSERT_TRUE(settle());
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests().back().target, "/A_Golden+Acres/farmer-rich/0");
    EXPECT_EQ(requests().back().body, "{\n   \"message\" : \"hello\",\n   \"type\" : 1\n}\n");
    // The reply's copy joins the list while the panel is open.
    EXPECT_EQ(listed(chat), (std::vector<std::string>{"hello", "hello"}));

    struct Case {
        int tab;
        std::size_t lines;
    };
    // The list now holds two lines of type 1. The world and all tabs show both, while the system
    // and guild tabs show none.
    for (const Case& c : {Case{ChatLayer::kWorldTab, 2}, Case{ChatLayer::kSystemTab, 0},
                          Case{ChatLayer::kGuildTab, 0}, Case{ChatLayer::kAllTab, 2}}) {
        tapButton(chat, c.tab);
        EXPECT_EQ(chat->getSelectType(), c.tab);
        EXPECT_EQ(listed(chat).size(), c.lines) << c.tab;
    }

    // From the system tab too the line goes on the world channel; from the guild tab on the guild's.
    for (int tab : {ChatLayer::kSystemTab, ChatLayer::kGuildTab}) {
        advance(4);
        tapButton(chat, tab);
        chat->getInputBox()->setText("from " + std::to_string(tab));
        tapButton(chat, ChatLayer::kSendTag);
        ASSERT_TRUE(settle());
        const std::string body = requests().back().body;
        // Only the type field is matched: 2 for a line sent from the guild tab, 1 for one sent
        // from the system tab.
        EXPECT_NE(body.find(tab == ChatLayer::kGuildTab ? "\"type\" : 2" : "\"type\" : 1"), std::string::npos)
            << body;
    }
    EXPECT_TRUE(played("Menu_Tap.wav"));
}

TEST_F(ChatLayerTest, ReturnKeySendsAnEmptyBoxDoesNothingAndTheBoxCountsCharacters) {
    homeOf("new");
    ChatLayer* chat = open();
    engine::EditBox* box = chat->getInputBox();
    EXPECT_EQ(box->getMaxLength(), ChatLayer::kShortMaxLength);
    // With the panel at -301500 the box comes to -302000.
    EXPECT_EQ(box->getTouchPriority(), chat->getTouchPriority() - 500);
    box->beginEditing();
    // The newline plays the return key. With an empty box it must neither send a request nor add a
    // line.
    box->insertText("\n");
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(home_->getChatList()->count(), 0u);

    // Thirty characters of three bytes each fit, the thirty-first does not; nothing is cut in two.
    std::string wide;
    // The character takes three bytes in UTF-8, so 31 of them make 93 bytes. The limit of 30
    // counts characters, which leaves 90 bytes, the length cut from the expected text below.
    for (int i = 0; i < 31; ++i)
        wide += "麦";
    box->beginEditing();
    box->insertText(wide + "\n");
    ASSERT_TRUE(settle());
    ASSERT_FALSE(home_->getChatList()->empty());
    EXPECT_EQ(static_cast<ChatMessage*>(home_->getChatList()->objectAtIndex(0))->content, wide.substr(0, 90));
    EXPECT_EQ(box->getText(), "");
}

TEST_F(ChatLayerTest, TextLanguagesOneAndFiveTakeSixtyCharacters) {
    homeOf("new");
    for (int language : {1, 3, 5}) {
        engine::UserDefault::getInstance()->setIntegerForKey("_Language", language);
        // The language instance is dropped and made again so that it picks up the value just
        // stored; the panel opened next takes its limit from it.
        mox::I18nLocal::Destory();
        mox::I18nLocal::instance();
        ChatLayer* chat = open();
        EXPECT_EQ(chat->getInputBox()->getMaxLength(), language == 3 ? 30 : 60) << language;
    }
    // Drops the instance made for language 5, so it does not reach later tests.
    mox::I18nLocal::Destory();
}

TEST_F(ChatLayerTest, ClearEmptiesEveryTabAndCloseKeepsTheLinesAndTheTab) {
    homeOf("rich");
    addLine(0, "notice");
    addLine(1, "world");
    addLine(2, "guild");
    ChatLayer* chat = open();
    tapButton(chat, ChatLayer::kWorldTab);
    EXPECT_EQ(listed(chat), std::vector<std::string>{"world"});
    tapButton(chat, ChatLayer::kClearTag);
    // Clearing acts on the shared list and not just on the shown tab, so the system and guild
    // lines are gone as well.
    EXPECT_EQ(home_->getChatList()->count(), 0u);
    EXPECT_TRUE(listed(chat).empty());
    // Added after the clearing and before the close, to prove that closing keeps the lines.
    addLine(1, "again");

    // The close button takes the panel down from inside its own callback (run under the sanitizers).
    tapButton(chat, ChatLayer::kCloseTag);
    // The panel is gone from here on and chat must not be used again.
    EXPECT_EQ(home_->getChatLayer(), nullptr);
    stepFrames(2);
    EXPECT_TRUE(played("close.wav"));
    // The default of -1 is no valid tab, so a key that was never written cannot pass for a stored
    // one.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(ChatLayer::kLastTabKey, -1),
              ChatLayer::kWorldTab);

    // Reopened: the same lines, on the tab it closed on, the kept views re-parented.
    ChatLayer* again = open();
    EXPECT_EQ(again->getSelectType(), ChatLayer::kWorldTab);
    EXPECT_EQ(listed(again), std::vector<std::string>{"again"});
}

TEST_F(ChatLayerTest, DragAnywhereScrollsTheListOnlyWhenTheLinesAreTallerThanTheClip) {
    homeOf("rich");
    addLine(1, "only line");
    ChatLayer* chat = open();
    engine::Layer* content = chat->getListLayer()->getContentLayer();
    // One touch that starts at y 300 and moves down by dy; for 30 it ends at 270.
    auto drag = [this](float dy) {
        touchBegan({40, 300});
        touchMoved({40, 300 - dy});
        touchEnded({40, 300 - dy});
    };
    drag(30);
    // A single line is lower than the clip, so the drag must not move the content.
    EXPECT_EQ(content->getPositionY(), 0);

    for (int i = 0; i < 19; ++i)
        addLine(1, "line " + std::to_string(i));
    // The lines were added behind the open panel's back, so it has to lay out its list again
    // before the height is read.
    chat->refreshView(ChatLayer::kWorldTab);
    // Makes sure that the twenty lines really are taller than the clip; otherwise the drag below
    // would prove nothing.
    ASSERT_GT(chat->getListLayer()->getTotalHeight(), 350);
    drag(30);  // down: older lines come into view
    // The content follows the finger one to one: 270 - 300 = -30.
    EXPECT_EQ(content->getPositionY(), -30);
}

}  // namespace
}  // namespace chat_test
