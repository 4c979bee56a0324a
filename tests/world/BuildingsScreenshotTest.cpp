// Offscreen screenshots of the rich sample farm: a building in edit mode with its overlay, the
// drag-to-operate strip under a field, and the farm's kinds at each status (build/<preset>/
// buildings-edit.png, buildings-strip.png, kinds-farm.png), checked at chosen points.
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/scene/Sprite.h"
#include "model/ItemConfig.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/BuildingsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/ItemNameWithNum.h"
#include "world/BlockBuildLayer.h"
#include "world/GameMapUtil.h"
#include "world/ItemSelectListLayer.h"
#include "world/MapEditLayer.h"
#include "world/OperateLayer.h"

namespace {

using buildings_test::BuildingsFixture;

class BuildingsScreenshotTest : public world_test::ScreenshotFixture<BuildingsFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (!attached_)
            return;
        loadFarm("rich");
        centreOn(66, 66);
        stepFrames(1);
    }

    // How many of a 7 x 7 grid of points over the building's footprint differ when it is not drawn.
    int drawnPoints(int gid) {
        BuildingLayer* layer = layerOf(gid);
        if (!layer)
            return -1;
        centreOn(layer->getTileX(), layer->getTileY());
        stepFrames(1);
        const engine::Image with = frame();
        // An obstacle's clip stands on the grid's shared file, not under its layer.
        auto* block = dynamic_cast<BlockBuildLayer*>(layer);
        KPXMovieClipInstance* clip = block ? block->getObstacleClip() : nullptr;
        const engine::Point clipAt = clip ? clip->getPosition() : engine::Point();
        layer->setVisible(false);
        if (clip)
            clip->setPosition(clipAt + engine::Point(100000, 0));  // off the map: drawn nowhere
        const engine::Image without = frame();
        layer->setVisible(true);
        if (clip)
            clip->setPosition(clipAt);
        const engine::Rect box = GameMapUtil::getScreenRect(engine::Rect(
            static_cast<float>(layer->getTileX()), static_cast<float>(layer->getTileY()),
            static_cast<float>(layer->getTileWidth()), static_cast<float>(layer->getTileHeigth())));
        int differing = 0;
        for (int i = 1; i <= 7; ++i) {
            for (int j = 1; j <= 7; ++j) {
                const engine::Point p(box.getMinX() + box.size.width * static_cast<float>(i) / 8,
                                      box.getMinY() + box.size.height * static_cast<float>(j) / 8);
                if (!engine::test::colorNear(at(with, p), at(without, p), 8))
                    ++differing;
            }
        }
        return differing;
    }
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

TEST_F(BuildingsScreenshotTest, EveryKindAndStageIsDrawnOnItsFootprint) {
    stepSeconds(0.5);  // the clips past their first frame
    centreOn(67, 58);
    shoot("kinds-farm.png");
    struct Case {
        int gid;
        const char* what;
    };
    for (const Case& c :
         {Case{118, "empty field"}, Case{119, "field growing"}, Case{120, "ripe field"},
          Case{121, "idle tree"}, Case{122, "tree growing"}, Case{123, "ripe tree"},
          Case{124, "withered tree"}, Case{125, "tree asking help"}, Case{126, "helped tree"},
          Case{127, "dead tree"}, Case{115, "machine being built"}, Case{129, "idle machine"},
          Case{128, "machine working"}, Case{149, "obstacle"}, Case{147, "bench"}, Case{160, "fence piece"},
          Case{163, "hay bales"}, Case{164, "big hay bales"}, Case{165, "pinwheel"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_GE(drawnPoints(c.gid), 5);
    }
}

}  // namespace
