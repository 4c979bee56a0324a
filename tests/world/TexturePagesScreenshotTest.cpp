// Both sample farms under the home screen, and the edit mode, drawn offscreen with the texture page
// cache on, and the same frame again once the cache is off (every picture taken off its page). A paged
// picture samples its repeated border where a single texture clamps to its edge, and a large clip sheet's
// part carries a pixel of the sheet around it, so edges come out the same. What may differ: linear filtering
// of a picture drawn at a fractional position weighs two texels by the fraction of a texel, which the driver
// rounds to fixed point from texel coordinates of the 2048-pixel page instead of the picture; a weight may
// round one step the other way, one level of one channel at a few pixels along such edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexturePageCache.h"
#include "tests/world/BuildingsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "world/MapEditLayer.h"

namespace {

using buildings_test::BuildingsFixture;

struct Screen {
    const char* player;
    bool editing;  // a building held until the edit overlay shows
};

// At most one pixel in a thousand, by two levels of a channel.
constexpr int kMostDifferingPixelsPerThousand = 1;
constexpr int kLargestDifference = 2;

class TexturePagesScreenshotTest : public world_test::ScreenshotFixture<BuildingsFixture>,
                                   public testing::WithParamInterface<Screen> {
protected:
    void TearDown() override {
        ScreenshotFixture::TearDown();
        engine::TexturePageCache::getInstance().setEnabled(true);
    }

    // The screen, drawn as it stands (no frame step: clips and figures stay where they are).
    engine::Image drawAgain() {
        engine::Renderer& renderer = engine::Renderer::getInstance();
        renderer.beginFrame();
        scene()->visit(&renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        return renderer.captureScreen();
    }
};

TEST_P(TexturePagesScreenshotTest, PagesOnAndOffDrawTheSamePixels) {
    if (!attached_)
        return;
    loadFarm(GetParam().player);
    centreOn(66, 66);
    stepFrames(1);
    if (GetParam().editing) {
        touchBegan(screenOf(66, 69));
        stepSeconds(1.6);
        touchEnded(screenOf(66, 69));
        stepSeconds(0.6);
        ASSERT_NE(grid_->getEditLayer(), nullptr);
    }
    stepFrames(1);
    const engine::Image paged = drawAgain();
    const unsigned pagedDrawCalls = engine::Renderer::getInstance().getLastFrameDrawCalls();
    EXPECT_GT(engine::TexturePageCache::getInstance().getPageCount(), 0u);
    engine::TexturePageCache::getInstance().setEnabled(false);
    EXPECT_EQ(engine::TexturePageCache::getInstance().getPageCount(), 0u);
    const engine::Image single = drawAgain();
    EXPECT_LT(pagedDrawCalls, engine::Renderer::getInstance().getLastFrameDrawCalls());
    ASSERT_EQ(paged.getWidth(), single.getWidth());
    ASSERT_EQ(paged.getHeight(), single.getHeight());
    int differing = 0, largest = 0;
    for (int y = 0; y < paged.getHeight(); ++y) {
        for (int x = 0; x < paged.getWidth(); ++x) {
            const std::uint32_t a = paged.pixelAt(x, y), b = single.pixelAt(x, y);
            if (a == b)
                continue;
            ++differing;
            for (int shift = 8; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
        }
    }
    EXPECT_LE(largest, kLargestDifference) << differing << " pixels differ";
    EXPECT_LE(differing, paged.getWidth() * paged.getHeight() * kMostDifferingPixelsPerThousand / 1000);
    if (largest > kLargestDifference) {
        const std::string name = std::string(GetParam().player) + (GetParam().editing ? "-edit" : "");
        paged.saveToFile(std::string(FARM_BINARY_DIR) + "/pages-on-" + name + ".png");
        single.saveToFile(std::string(FARM_BINARY_DIR) + "/pages-off-" + name + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TexturePagesScreenshotTest,
                         testing::Values(Screen{"new", false}, Screen{"rich", false}, Screen{"rich", true}));

}  // namespace
