// Offscreen screenshots (960 x 640) of the friends window over the rich farm, saved as
// build/<preset>/friends-tab-<n>.png, friends-popup.png and friends-confirm.png, checked at chosen
// points: the chosen tab's button against the others, the popup's first button and the
// confirmation's sure button.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/render/GLTestContext.h"
#include "tests/views/social/FriendWindowFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/MenuItemImageLabel.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendOptConfirm.h"
#include "views/social/FriendOptView.h"
#include "views/social/MyFriendView.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kTab = 0xFFE0B2FF;
constexpr std::uint32_t kChosenTab = 0xFFB74DFF;
constexpr std::uint32_t kLabelButton = 0x42A5F5FF;

class FriendScreenshotTest : public world_test::ScreenshotFixture<friends_test::FriendWindowFixture> {
protected:
    // fx and fy are fractions of the node's own size, so (0.5, 0.85) on a 100 x 40 node is its
    // point (50, 34), which is then converted to world space for reading the picture.
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
};

TEST_F(FriendScreenshotTest, EachTabThePopupAndTheConfirmation) {
    // Without an attached context the test ends here and passes with no check made.
    if (!attached_)
        return;
    centreOn(66, 60);
    FriendView* window = openFriends();
    ASSERT_NE(window, nullptr);
    for (int tab = FriendView::kFriendsTab; tab <= FriendView::kCommunityTab; ++tab) {
        SCOPED_TRACE(tab);
        window->showPage(tab);
        stepFrames(2);
        engine::Image shot = shoot("friends-tab-" + std::to_string(tab) + ".png");
        // The comparison needs a button that is not chosen: the friends tab serves for the later
        // tabs, and the requests tab serves while the friends tab is the chosen one.
        const int other = tab == FriendView::kFriendsTab ? FriendView::kRequestsTab : FriendView::kFriendsTab;
        EXPECT_TRUE(colorNear(at(shot, pointOf(window->getTabButton(tab), 0.5f, 0.85f)), kChosenTab, 16));
        EXPECT_TRUE(colorNear(at(shot, pointOf(window->getTabButton(other), 0.5f, 0.85f)), kTab, 16));
    }

    // The loop ended on the community tab, so the friends tab is shown again first. Otherwise the
    // cast below would give null.
    window->showPage(FriendView::kFriendsTab);
    auto* friendsTab = dynamic_cast<MyFriendView*>(window->getTabView());
    ASSERT_NE(friendsTab, nullptr);
    // The cell is used again for the removal below, which works because the tab is not rebuilt in
    // between.
    FriendItem* first = friendsTab->getPages().getCells()[0];
    window->showFriendOpt(first->getName(), pointOf(first, 0.5f, 0.5f));
    ASSERT_NE(window->getOptView(), nullptr);
    engine::Node* visit =
        window->getOptView()->getChildByTag(FriendOptView::kMenuTag)->getChildByTag(FriendView::kVisit);
    engine::Image popup = shoot("friends-popup.png");
    // A point at 0.06 of the width lies close to the button's left edge, at half its height.
    EXPECT_TRUE(colorNear(at(popup, pointOf(visit, 0.06f, 0.5f)), kLabelButton, 16));

    // The option is called directly instead of by a tap on the popup, and its confirmation is then
    // looked up as a window of its own.
    window->friendOpt(FriendView::kRemove, first->getName());
    FriendOptConfirm* confirm = shown<FriendOptConfirm>();
    ASSERT_NE(confirm, nullptr);
    engine::Node* sure =
        button(confirm->getContent(), FriendOptConfirm::kSureTag, FriendOptConfirm::kMenuTag);
    engine::Image asked = shoot("friends-confirm.png");
    EXPECT_TRUE(colorNear(at(asked, pointOf(sure, 0.06f, 0.5f)), kLabelButton, 16));
}

}  // namespace
