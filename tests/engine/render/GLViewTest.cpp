/*
 * Checks how GLView fits a 960x640 design onto frames of other shapes under four resolution
 * policies. Each row gives a frame and a policy with the design size, scale, viewport and visible
 * size they must lead to. Each case then converts a corner from frame to design and the whole
 * design back to the frame.
 */
#include "engine/render/GLView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

::testing::AssertionResult near(const Rect& a, const Rect& b) {
    // The differences are added up, so all four values together may be off by less than 0.01,
    // which absorbs the rounding of ratios such as 1000/960.
    const float d = std::fabs(a.origin.x - b.origin.x) + std::fabs(a.origin.y - b.origin.y) +
                    std::fabs(a.size.width - b.size.width) + std::fabs(a.size.height - b.size.height);
    if (d < 1e-2f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.origin.x << "," << a.origin.y << " " << a.size.width << "x" << a.size.height << ")";
}

TEST(GLViewTest, PoliciesScaleTheDesignOntoTheFrame) {
    // The design here is the expected result, which FixedHeight widens to 1136. NoBorder takes the
    // larger ratio, 960/640 = 1.5: the viewport becomes 1440 wide, 240 beyond the frame on each
    // side, and 960/1.5 = 640 design units stay visible. ShowAll takes the smaller ratio,
    // 1000/960, and centres the rest.
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size design;
        float scaleX, scaleY;
        Rect viewport;
        Size visible;
    } cases[] = {
        {"exact", {1920, 1280}, ResolutionPolicy::ExactFit, {960, 640}, 2, 2, {0, 0, 1920, 1280}, {960, 640}},
        {"fixed height, wide",
         {1136, 640},
         ResolutionPolicy::FixedHeight,
         {1136, 640},
         1,
         1,
         {0, 0, 1136, 640},
         {1136, 640}},
        {"show all, letterbox",
         {1000, 1000},
         ResolutionPolicy::ShowAll,
         {960, 640},
         1000.0f / 960,
         1000.0f / 960,
         {0, (1000 - 640 * 1000.0f / 960) / 2, 1000, 640 * 1000.0f / 960},
         {960, 640}},
        {"no border",
         {960, 960},
         ResolutionPolicy::NoBorder,
         {960, 640},
         1.5f,
         1.5f,
         {-240, 0, 1440, 960},
         {640, 640}},
    };
    for (const Case& c : cases) {
        GLView view;
        view.setFrameSize(static_cast<int>(c.frame.width), static_cast<int>(c.frame.height));
        view.setDesignResolutionSize(960, 640, c.policy);
        EXPECT_EQ(view.getDesignResolutionSize(), c.design) << c.name;
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY) << c.name;
        EXPECT_TRUE(near(view.getViewportRect(), c.viewport)) << c.name;
        EXPECT_EQ(view.getVisibleSize(), c.visible) << c.name;
        // The frame's top-left pixel of the viewport is the design's top-left corner, and back.
        const Rect vp = view.getViewportRect();
        // The viewport's y counts from the bottom and frameToDesign() takes y from the top, hence
        // the subtraction. For the letterbox the top edge is at 1000 - 833.3 = 166.7.
        const Point topLeft = view.frameToDesign(Point(vp.origin.x, c.frame.height - vp.getMaxY()));
        EXPECT_NEAR(topLeft.x, 0, 1e-3) << c.name;
        EXPECT_NEAR(topLeft.y, c.design.height, 1e-3) << c.name;
        EXPECT_TRUE(near(view.designToFrame(Rect(Point(), c.design)), vp)) << c.name;
    }
}

}  // namespace
}  // namespace engine
