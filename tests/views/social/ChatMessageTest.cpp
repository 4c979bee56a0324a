/*
 * Checks how a chat line turns its channel, sender and game master flag into labels, colours and a
 * laid-out view. The channel and sender labels lie over the start of the text, which is pushed
 * right by leading spaces measured from the label widths. Both the padded text and the view are
 * built on first use and then kept, so a line's fields have to be set before either is asked for.
 */
#include "views/social/ChatMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

using Colour = engine::Color3B;

class ChatMessageTest : public engine::test::HeadlessRuntime {
protected:
    // Fills in every field before returning, because the text and the view do not follow later
    // changes. The sender is passed with its closing colon, as it is shown.
    static ChatMessage* line(int type, const std::string& content, const std::string& sender = "",
                             bool gm = false) {
        ChatMessage* message = ChatMessage::create();
        message->type = type;
        message->content = content;
        message->sender = sender;
        message->gm = gm;
        return message;
    }
    // Measures the text as a label in the chat's font size and drops the fraction, so that the
    // expected number of spaces is worked out from whole pixels.
    static float width(const std::string& text) {
        return std::trunc(engine::LabelTTF::create(text, "", ChatMessage::kFontSize)->getContentSize().width);
    }
    static engine::Node* part(engine::Layer* view, int tag) { return view->getChildByTag(tag); }
};

TEST_F(ChatMessageTest, CategoryAndColoursFollowTheChannelAndTheGameMaster) {
    struct Case {
        int type;
        bool gm;
        const char* category;
        Colour categoryColour, textColour, senderColour;
    };
    const Colour system{249, 69, 49}, world{9, 215, 31}, blue{18, 192, 246}, text{241, 229, 175},
        orange{255, 127, 0}, sender{255, 215, 31};
    // The game master flag replaces the category name and turns the text and sender orange, but
    // the category keeps its channel's colour: green for type 1, red for type 0.
    const Case cases[] = {
        {0, false, "【系统】", system, system, sender}, {1, false, "【世界】", world, text, sender},
        {2, false, "【公会】", blue, text, sender},     {10, false, "【活动】", blue, text, sender},
        {7, false, "【活动】", blue, text, sender},  // an unknown channel shows like an event
        {1, true, "【GM】", world, orange, orange},     {0, true, "【GM】", system, orange, orange},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: type 1 with the flag is 11, type 10
        // without it is 100.
        SCOPED_TRACE(c.type * 10 + c.gm);
        ChatMessage* message = line(c.type, "x", "", c.gm);
        EXPECT_EQ(message->getCategory(), c.category);
        EXPECT_EQ(message->getCategoryColor(), c.categoryColour);
        EXPECT_EQ(message->getColor(), c.textColour);
        EXPECT_EQ(message->getSendNameColor(), c.senderColour);
    }
}

TEST_F(ChatMessageTest, ShowContentLeavesRoomForTheLabelsAndIsComputedOnce) {
    const float space = width(" ");
    // The width is already a whole number, so being above zero means at least 1, which keeps the
    // division below from dividing by zero.
    ASSERT_GT(space, 0);
    for (const std::string sender : {"", "friend-a：", "小明："}) {
        SCOPED_TRACE(sender);
        ChatMessage* message = line(1, "hi there", sender);
        // Whole division rounds down and the added one makes up for it, so the spaces reach past
        // the labels. Labels 100 wide with a space of 6 give 16 + 1 = 17 spaces, or 102.
        const int spaces = static_cast<int>(width("【世界】" + sender)) / static_cast<int>(space) + 1;
        EXPECT_EQ(message->getShowContent(), std::string(static_cast<std::size_t>(spaces), ' ') + "hi there");
        // A change after the first call must not show, since the padded text is computed once.
        message->content = "changed";
        EXPECT_EQ(message->getShowContent().substr(static_cast<std::size_t>(spaces)), "hi there");
    }
}

TEST_F(ChatMessageTest, ViewStacksTheLabelsOnTheWrappedTextAndIsBuiltOnce) {
    ChatMessage* short_ = line(2, "short", "friend-b：");
    engine::Layer* view = short_->creteMessageLayer();
    engine::Node* category = part(view, ChatMessage::kCategoryTag);
    engine::Node* sender = part(view, ChatMessage::kSenderTag);
    engine::Node* text = part(view, ChatMessage::kContentTag);
    ASSERT_TRUE(category && sender && text);
    const float height = std::trunc(text->getContentSize().height);
    // The view is as high as its wrapped text and 550 wide; the text is 530 wide and starts at x
    // 5.
    EXPECT_EQ(view->getContentSize(), engine::Size(550, height));
    EXPECT_EQ(text->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(text->getPosition(), engine::Point(5, 0));
    EXPECT_EQ(text->getContentSize().width, 530);
    EXPECT_EQ(category->getAnchorPoint(), engine::Point(0, 1));
    // Anchored at its top left corner and placed at the full height, the label hangs from the top
    // edge and stays beside the first line however far the text wraps.
    EXPECT_EQ(category->getPosition(), engine::Point(0, height));
    EXPECT_EQ(sender->getAnchorPoint(), engine::Point(0, 1));
    // The sender starts where the category label ends, so its x is that label's width.
    EXPECT_EQ(sender->getPosition(), engine::Point(category->getContentSize().width, height));
    EXPECT_EQ(static_cast<engine::Sprite*>(sender)->getColor(), (Colour{255, 215, 31}));
    EXPECT_FALSE(short_->isMultiLine);
    // A second call must hand back the same layer, not build another.
    EXPECT_EQ(short_->creteMessageLayer(), view);
    EXPECT_EQ(short_->getMessageLayer(), view);

    // A long text wraps to several lines; a line without a sender has no sender label.
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "harvest ";
    ChatMessage* long_ = line(1, words);
    engine::Layer* tall = long_->creteMessageLayer();
    EXPECT_EQ(part(tall, ChatMessage::kSenderTag), nullptr);
    EXPECT_TRUE(long_->isMultiLine);
    // More than twice the height of the one-line category label shows that the view has grown with
    // the wrapped text.
    EXPECT_GT(tall->getContentSize().height,
              2 * part(tall, ChatMessage::kCategoryTag)->getContentSize().height);
}

}  // namespace
