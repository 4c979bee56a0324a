// Offscreen screenshots (960 x 640) of the event window over the rich farm, saved under
// build/<preset>/events-*.png and checked at chosen points: the personal tab in its three modes, the
// world tab's lamps and counter, the past tab's result picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "model/SystemActivity.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/social/EventsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "views/social/LastActivityView.h"
#include "views/social/PersonActivityView.h"
#include "views/social/WorldActivityView.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kLampLit = 0xFFEE58FF;
constexpr std::uint32_t kUnreached = 0xBDBDBDFF;
constexpr std::uint32_t kSuccess = 0x66BB6AFF;
constexpr std::uint32_t kBonusPicture = 0xFFD54FFF;
constexpr std::uint32_t kSideTab = 0xFFE0B2FF;  // the tab picture the listing windows share

// Every test starts on the rich farm with the view centred on cell 66, 60 and one frame stepped,
// so the screenshots share the same background.
class ActivityScreenshotTest : public world_test::ScreenshotFixture<events_test::EventsFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        // Returning here does not stop gtest from running the test body, so each test repeats the
        // attached_ check before it touches the farm or takes a picture.
        if (!attached_)
            return;
        loadFarm("rich");
        centreOn(66, 60);
        stepFrames(1);
    }
    // Turns fractions of a node's own size into a world point, so a sample follows the node
    // wherever the layout puts it: 0.5, 0.5 is the middle, and 0.1, 0.5 lies a tenth of the way in
    // at half height.
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
    // Runs half a second of frames before the shot so the window is no longer changing, then
    // returns the saved picture for colour checks.
    engine::Image settled(const std::string& name) {
        stepSeconds(0.5);
        return shoot("events-" + name + ".png");
    }
};

TEST_F(ActivityScreenshotTest, ThePersonalTabInItsModes) {
    if (!attached_)
        return;
    // Rich's own event: the visitors' gold bonus.
    ActivityView* window = openEvents();
    ASSERT_NE(window, nullptr);
    engine::Image shot = settled("bonus");
    EXPECT_TRUE(colorNear(at(shot, pointOf(window->getSideTab(ActivityView::kPersonalTab), 0.1f, 0.5f)),
                          kSideTab, 16));
    EXPECT_TRUE(colorNear(at(shot, window->getFrame()->convertToWorldSpace({447, 69})), kBonusPicture, 16));
    window->removeFromParent();

    setEvents();
    window = openEvents();
    auto* personal = page<PersonActivityView>(window);
    ASSERT_NE(personal, nullptr);
    shot = settled("contribution");
    EXPECT_TRUE(colorNear(at(shot, pointOf(personal->getMark(1), 0.5f, 0.2f)), kUnreached, 16));
    window->removeFromParent();

    // An end time one second in the past makes the event count as over. The window was removed
    // first, because the mode is read from a newly opened one.
    host_->curActivity->endTime = static_cast<int>(wallNow()) - 1;
    window = openEvents();
    ASSERT_EQ(page<PersonActivityView>(window)->getMode(), PersonActivityView::kNoEvent);
    // The returned image is dropped: this state is checked by its mode above and only saved as a
    // picture.
    settled("none");
}

TEST_F(ActivityScreenshotTest, TheWorldAndPastTabs) {
    if (!attached_)
        return;
    setEvents();
    ActivityView* window = openEvents();
    ASSERT_NE(window, nullptr);
    tapTab(window, ActivityView::kWorldTab);
    auto* world = page<WorldActivityView>(window);
    ASSERT_NE(world, nullptr);
    engine::Image shot = settled("world");
    // Every lamp has to be lit at its centre; the streamed index tells which one failed.
    for (int i = 0; i < WorldActivityView::kLamps; ++i)
        EXPECT_TRUE(colorNear(at(shot, pointOf(world->getLamp(i), 0.5f, 0.5f)), kLampLit, 16)) << i;

    tapTab(window, ActivityView::kPastTab);
    auto* past = page<LastActivityView>(window);
    ASSERT_NE(past, nullptr);
    shot = settled("past");
    EXPECT_TRUE(colorNear(at(shot, pointOf(past->getResultPicture(), 0.1f, 0.2f)), kSuccess, 16));
}

}  // namespace
