// Offscreen screenshots of the rich sample farm: a building in edit mode with its overlay, and the
// drag-to-operate strip under a field (build/<preset>/buildings-edit.png, buildings-strip.png),
// checked at chosen points.
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "model/ItemConfig.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "world/ItemSelectListLayer.h"
#include "world/MapEditLayer.h"
#include "world/OperateLayer.h"

namespace {

using buildings_test::BuildingsFixture;

class BuildingsScreenshotTest : public BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        FARM_REQUIRE_GL();
        engine::Renderer::getInstance().attachTo(director());
        attached_ = true;
        loadFarm("rich");
        centreOn(66, 66);
        stepFrames(1);
    }
    void TearDown() override {
        if (attached_)
            engine::Renderer::getInstance().detachFrom(director());
        engine::TextureCache::getInstance().removeAllTextures();
        BuildingsFixture::TearDown();
    }
    engine::Image shoot(const std::string& name) {
        stepFrames(1);
        engine::Image shot = engine::Renderer::getInstance().captureScreen();
        EXPECT_TRUE(shot.saveToFile(std::string(FARM_BINARY_DIR) + "/" + name));
        return shot;
    }
    // A pixel of the screenshot at a screen point (screen y grows upwards, image rows downwards).
    static std::uint32_t at(const engine::Image& shot, engine::Point p) {
        return shot.pixelAt(static_cast<int>(p.x), shot.getHeight() - 1 - static_cast<int>(p.y));
    }

    bool attached_ = false;
};

TEST_F(BuildingsScreenshotTest, EditModeShowsTheTintedBuildingAndItsButtonsAbove) {
    touchBegan(screenOf(66, 69));
    stepSeconds(1.6);
    touchEnded(screenOf(66, 69));
    stepSeconds(0.6);  // the map may scroll to make room for the overlay
    MapEditLayer* overlay = grid_->getEditLayer();
    ASSERT_NE(overlay, nullptr);
    auto* turn = static_cast<engine::Node*>(overlay->getButtons()->objectAtIndex(0));
    auto* store = static_cast<engine::Node*>(overlay->getButtons()->objectAtIndex(1));
    const engine::Point turnAt = overlay->convertToWorldSpace(turn->getPosition());
    const engine::Point storeAt = overlay->convertToWorldSpace(store->getPosition());
    const engine::Point panelAt = overlay->convertToWorldSpace(engine::Point(105, 4));
    const engine::Image shot = shoot("buildings-edit.png");
    // The turn button's blue, the store button's green, the panel's cream between them.
    EXPECT_TRUE(engine::test::colorNear(at(shot, turnAt + engine::Point(0, 25)), 0x4FC3F7FF, 12));
    EXPECT_TRUE(engine::test::colorNear(at(shot, storeAt + engine::Point(0, 25)), 0xAED581FF, 12));
    EXPECT_TRUE(engine::test::colorNear(at(shot, panelAt), 0xFFF3E0FF, 24));
    // The overlay stands above the building.
    const engine::Rect box = GameMapUtil::getScreenRect(engine::Rect(66, 69, 2, 2));
    EXPECT_GE(overlay->getPosition().y, box.getMaxY() - 1);
}

TEST_F(BuildingsScreenshotTest, TheStripStandsUnderAFieldWithItsCellsAndPager) {
    engine::Array* items = engine::Array::create();
    for (int id : {101, 102, 103, 104, 105, 106, 901})
        items->addObject(GameConfig::getRow<ItemConfig>(id));
    home_->showOperateLayer(layerOf(118), items, 0);
    stepSeconds(0.6);
    OperateLayer* overlay = home_->getOperateLayer();
    ASSERT_NE(overlay, nullptr);
    ItemSelectListLayer* strip = overlay->getStrip();
    ASSERT_EQ(strip->getPageCount(), 2);
    const engine::Point corner = strip->convertToWorldSpace(engine::Point(4, 42));
    const engine::Point marker =
        strip->getPager()->convertToWorldSpace(strip->getMarker()->getPosition() + engine::Point(10, 10));
    const engine::Image shot = shoot("buildings-strip.png");
    EXPECT_TRUE(engine::test::colorNear(at(shot, corner), 0xFFF3E0FF, 24));  // the cells' panel
    EXPECT_TRUE(engine::test::colorNear(at(shot, marker), 0xFFCA28FF, 16));  // the first page's marker
    // Under the field, its top edge below the field's bottom.
    const engine::Rect field = GameMapUtil::getScreenRect(engine::Rect(63, 56, 2, 2));
    EXPECT_LE(strip->convertToWorldSpace(engine::Point(0, 128)).y, field.getMinY() + 1);
    EXPECT_EQ(strip->getCells()[0]->getCid(), 101);
}

}  // namespace
