// An offscreen screenshot (960 x 640) of the chat panel over the home screen, after rich's first
// line reached the sample guild room: saved as build/<preset>/chat.png and checked at chosen points
// (the chosen tab and one at rest, the list's backdrop, the newest line's sender colour).
#include <gtest/gtest.h>

#include "devserver/ChatServer.h"
#include "engine/scene/Layer.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/ChatFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/CustomerScissorLayer.h"
#include "ui/MenuItemImageLabel.h"

namespace chat_test {
namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kChosenTab = 0xFB8C00FF;
constexpr std::uint32_t kTabAtRest = 0xFFE0B2FF;

class ChatScreenshotTest : public world_test::ScreenshotFixture<ChatFixture> {
protected:
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
};

TEST_F(ChatScreenshotTest, TheChatPanelWithTheGuildRoomsLines) {
    if (!attached_)
        return;
    chat_.addSampleRooms(devserver::ChatServer::kSampleGuild);
    homeOf("rich");
    home_->openChatLayer();
    ChatLayer* chat = home_->getChatLayer();
    ASSERT_NE(chat, nullptr);
    home_->sendChatMessage(1, "hello, neighbours");
    ASSERT_TRUE(settle());
    chat->refreshView(ChatLayer::kAllTab);
    stepSeconds(0.6);
    engine::Image shot = shoot("chat.png");

    EXPECT_TRUE(
        colorNear(at(shot, pointOf(chat->getTabButton(ChatLayer::kAllTab), 0.05f, 0.5f)), kChosenTab, 40));
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(chat->getTabButton(ChatLayer::kWorldTab), 0.05f, 0.5f)), kTabAtRest, 40));
    // The list's half-blue backdrop, right of the lines.
    const engine::Size clip = chat->getListLayer()->getScissorSize();
    const std::uint32_t backdrop =
        at(shot, chat->getListLayer()->convertToWorldSpace({clip.width - 10, clip.height - 10}));
    EXPECT_GT(backdrop >> 8 & 0xFF, (backdrop >> 24 & 0xFF) + 60);
    // The newest line, the service's copy of the own one, lowest: its sender in the sender colour.
    engine::Node* newest = nullptr;
    for (engine::Node* view : chat->getListLayer()->getContentLayer()->getChildren()) {
        if (!newest || view->getPositionY() < newest->getPositionY())
            newest = view;
    }
    ASSERT_NE(newest, nullptr);
    engine::Node* sender = newest->getChildByTag(ChatMessage::kSenderTag);
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->getColor(), (engine::Color3B{255, 215, 31}));
}

}  // namespace
}  // namespace chat_test
