// Both sample farms drawn offscreen at zoom 0.5 and 1.0 (build/<preset>/world-<player>-<zoom>.png),
// checked at chosen tiles: ground, road, water, locked land under its shade, and buildings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/WorldFixture.h"
#include "world/MapScrollView.h"

namespace {

using world_test::WorldFixture;

class GridLayerScreenshotTest : public WorldFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        FARM_REQUIRE_GL();
        engine::Renderer::getInstance().attachTo(director());
    }
    void TearDown() override {
        if (engine::Renderer::getInstance().hasContext())
            engine::Renderer::getInstance().detachFrom(director());
        WorldFixture::TearDown();
    }

    // Draws the farm at the zoom with the rectangle in the middle and saves the screen.
    void shoot(mox::GridLayer* grid, float zoom, const engine::Rect& focus) {
        grid->getScrollView()->setZoomScale(zoom);
        grid->centerTileMapOnTileCoord(focus, false);
        stepFrames(1);
        engine::Image screen = engine::Renderer::getInstance().captureScreen();
        char name[64];
        std::snprintf(name, sizeof name, "/world-%s-%.1f.png", GetParam(), zoom);
        EXPECT_TRUE(screen.saveToFile(std::string(FARM_BINARY_DIR) + name));
    }
    // The colour at the middle of a tile on screen (0xRRGGBBFF: the frame's alpha is not looked at).
    static std::uint32_t at(float column, float row) {
        const engine::Point p = GameMapUtil::getScreenPositionByTileRect(engine::Rect(column, row, 1, 1), 1);
        EXPECT_TRUE(p.x >= 0 && p.x < 960 && p.y >= 0 && p.y < 640)
            << column << "," << row << " is off screen";
        return engine::Renderer::getInstance().readPixel(static_cast<int>(p.x), static_cast<int>(p.y)) | 0xFF;
    }
};

// Colours of the sample art (content/recipes/map.json): the ground, the river, the second fence piece,
// and grass under the shade of locked land ("test1.png" is black at 147 of 255 in its middle).
constexpr std::uint32_t kGrass = 0x7CB342FF;
constexpr std::uint32_t kWater = 0x3D8FD1FF;
constexpr std::uint32_t kShadedGrass = 0x354C1CFF;
constexpr std::uint32_t kSecondFence = 0x8D6E63FF;

// A picture stands there: none of the ground's colours.
testing::AssertionResult aBuilding(std::uint32_t colour) {
    for (std::uint32_t ground : {kGrass, kWater, kShadedGrass}) {
        if (engine::test::colorNear(colour, ground, 12))
            return testing::AssertionFailure() << std::hex << colour << " is ground";
    }
    return testing::AssertionSuccess();
}

TEST_P(GridLayerScreenshotTest, SampleFarmAtBothZooms) {
    mox::Player* player = sampleHost(GetParam());
    mox::GridLayer* grid = makeGrid();
    grid->initBuildList(player->buildList.get());
    while (grid->getLoadingPhase() != 5)
        grid->tick(1.0f / 30);
    // The west of the farm: the river, area 5 still locked on both farms (its fence on row 62), the
    // open land from column 50 with the obstacle at (50, 65) and the coop at (53, 57).
    for (float zoom : {0.5f, 1.0f}) {
        SCOPED_TRACE(zoom);
        shoot(grid, zoom, engine::Rect(44, 60, 3, 3));
        EXPECT_TRUE(engine::test::colorNear(at(38, 60), kWater, 6));
        EXPECT_TRUE(engine::test::colorNear(at(44, 66), kShadedGrass, 6));
        EXPECT_TRUE(engine::test::colorNear(at(42, 62), kSecondFence, 6));
        EXPECT_TRUE(engine::test::colorNear(at(50, 62), kGrass, 6));
        EXPECT_TRUE(aBuilding(at(50, 66)));
        if (zoom == 0.5f) {
            EXPECT_TRUE(aBuilding(at(54, 58)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Players, GridLayerScreenshotTest, testing::Values("new", "rich"));

}  // namespace
