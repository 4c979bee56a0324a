// An offscreen screenshot of the rich sample farm's kinds (build/<preset>/kinds-farm.png): fields,
// trees and machines at each status, an obstacle, fence pieces and the animated decorations, each
// checked at chosen points of its footprint against the same frame drawn without it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/BuildingsFixture.h"
#include "world/BlockBuildLayer.h"
#include "world/GameMapUtil.h"

namespace {

using buildings_test::BuildingsFixture;

class FarmKindsScreenshotTest : public BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        FARM_REQUIRE_GL();
        engine::Renderer::getInstance().attachTo(director());
        attached_ = true;
        loadFarm("rich");
        stepSeconds(0.5);  // the clips past their first frame
    }
    void TearDown() override {
        if (attached_)
            engine::Renderer::getInstance().detachFrom(director());
        engine::TextureCache::getInstance().removeAllTextures();
        BuildingsFixture::TearDown();
    }
    engine::Image shoot() {
        stepFrames(1);
        return engine::Renderer::getInstance().captureScreen();
    }
    // A pixel of the screenshot at a screen point (screen y grows upwards, image rows downwards).
    static std::uint32_t at(const engine::Image& shot, engine::Point p) {
        return shot.pixelAt(static_cast<int>(p.x), shot.getHeight() - 1 - static_cast<int>(p.y));
    }
    // How many of a 7 x 7 grid of points over the building's footprint differ when it is not drawn.
    int drawnPoints(int gid) {
        BuildingLayer* layer = layerOf(gid);
        if (!layer)
            return -1;
        centreOn(layer->getTileX(), layer->getTileY());
        stepFrames(1);
        const engine::Image with = shoot();
        // An obstacle's clip stands on the grid's shared file, not under its layer.
        auto* block = dynamic_cast<BlockBuildLayer*>(layer);
        KPXMovieClipInstance* clip = block ? block->getObstacleClip() : nullptr;
        const engine::Point clipAt = clip ? clip->getPosition() : engine::Point();
        layer->setVisible(false);
        if (clip)
            clip->setPosition(clipAt + engine::Point(100000, 0));  // off the map: drawn nowhere
        const engine::Image without = shoot();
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

    bool attached_ = false;
};

TEST_F(FarmKindsScreenshotTest, EveryKindAndStageIsDrawnOnItsFootprint) {
    centreOn(67, 58);
    EXPECT_TRUE(shoot().saveToFile(std::string(FARM_BINARY_DIR) + "/kinds-farm.png"));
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
