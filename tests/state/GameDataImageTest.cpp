// The account card and the screenshot, drawn offscreen (skipped without a GL context).
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "tests/app/ShellFixture.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

class TipsProbe : public TipManagerSeam {
public:
    std::vector<std::string> tips;
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
};

class GameDataImageTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        FARM_REQUIRE_GL();
        engine::Renderer::getInstance().attachTo(director());
        GameData::getInstance()->initGameInfo();
    }
    void TearDown() override {
        if (engine::Renderer::getInstance().hasContext())
            engine::Renderer::getInstance().detachFrom(director());
        engine::TextureCache::getInstance().removeAllTextures();
        ShellFixture::TearDown();
    }
};

TEST_F(GameDataImageTest, AccountCardHasTheCardImagesSize) {
    EXPECT_FALSE(GameData::getInstance()->saveAccountInfoToImage());  // no card image
    engine::Image card(120, 80);
    card.fillRect(0, 0, 120, 80, 10, 200, 30, 255);
    std::filesystem::create_directories(resourceRoot_ + "/ui/loading");
    ASSERT_TRUE(card.saveToFile(resourceRoot_ + "/ui/loading/idsc.jpg"));
    ASSERT_TRUE(GameData::getInstance()->saveAccountInfoToImage());
    engine::Image saved;
    ASSERT_TRUE(saved.initWithFile(savePath() + "/accountInfo.jpg"));
    EXPECT_EQ(saved.getWidth(), 120);
    EXPECT_EQ(saved.getHeight(), 80);
    EXPECT_TRUE(engine::test::colorNear(saved.pixelAt(100, 70), 0x0AC81EFF, 12));
}

TEST_F(GameDataImageTest, ScreenshotOfARectangleOfTheScene) {
    auto* tips = new TipsProbe();
    TipManagerSeam::replaceImplementation(tips);
    scene()->addChild(engine::LayerColor::create({255, 0, 0, 255}, 100, 100));
    engine::LayerColor* blue = engine::LayerColor::create({0, 0, 255, 255}, 50, 50);
    blue->setPosition({100, 0});
    scene()->addChild(blue);

    ASSERT_TRUE(GameData::getInstance()->saveScreenImage({{80, 10}, {40, 20}}, "shot.tmp", true));
    EXPECT_EQ(tips->tips, (std::vector<std::string>{"截图成功!"}));
    engine::Image saved;
    ASSERT_TRUE(saved.initWithFile(savePath() + "/shot.png"));
    EXPECT_EQ(saved.getWidth(), 40);
    EXPECT_EQ(saved.getHeight(), 20);
    EXPECT_TRUE(engine::test::colorNear(saved.pixelAt(5, 10), 0xFF0000FF));
    EXPECT_TRUE(engine::test::colorNear(saved.pixelAt(35, 10), 0x0000FFFF));
    EXPECT_EQ(scene()->getPosition().x, 0);  // put back

    ASSERT_TRUE(GameData::getInstance()->saveScreenImage({{0, 0}, {10, 10}}, "7", false));
    EXPECT_TRUE(std::filesystem::exists(savePath() + "/7.jpg"));
    EXPECT_FALSE(GameData::getInstance()->saveScreenImage({{0, 0}, {10, 10}}, "no/such/folder/x", false));
    EXPECT_EQ(tips->tips.size(), 2u);
}

}  // namespace
