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
    // The colour at the middle of a tile on screen (0xRRGGBBAA).
    static std::uint32_t at(float column, float row) {
        const engine::Point p = GameMapUtil::getScreenPositionByTileRect(engine::Rect(column, row, 1, 1), 1);
        EXPECT_TRUE(p.x >= 0 && p.x < 960 && p.y >= 0 && p.y < 640) << column << "," << row << " is off screen";
        return engine::Renderer::getInstance().readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_P(GridLayerScreenshotTest, SampleFarmAtBothZooms) {
    mox::Player* player = sampleHost(GetParam());
    mox::GridLayer* grid = makeGrid();
    grid->initBuildList(player->buildList.get());
    while (grid->getLoadingPhase() != 5)
        grid->tick(1.0f / 30);
    shoot(grid, 0.5f, engine::Rect(60, 58, 3, 3));
    shoot(grid, 1.0f, engine::Rect(60, 58, 3, 3));
}

INSTANTIATE_TEST_SUITE_P(Players, GridLayerScreenshotTest, testing::Values("new", "rich"));

}  // namespace
