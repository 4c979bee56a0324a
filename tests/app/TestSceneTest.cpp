// The developer test scene on the served sample content: its map with the three machine clips, its
// table, its clip chain, its menu connecting to the loopback game server, and an offscreen screenshot.
#include "app/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devserver/GameServer.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "net/MoxWebSocketManager.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/app/ShellFixture.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/support/MainThreadPump.h"
#include "ui/GameView.h"
#include "views/economy/ShowAdView.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"

namespace {

class TestSceneTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The served content as the game's packaged content (its resource root, as --resources sets).
        engine::FileUtils::getInstance()->setResourceRoot(std::string(FARM_BINARY_DIR) + "/content/served/");
        layer_ = TestScene::create();
        ASSERT_NE(layer_, nullptr);
        scene()->addChild(layer_);
    }
    void TearDown() override {
        if (layer_)
            layer_->removeFromParent();
        layer_ = nullptr;
        GameView::destroyInstance();
        ShellFixture::TearDown();
        server_.reset();
        engine::MainThreadQueue::instance().drain();
    }

    // The machine stages on the map, in the order placed.
    std::vector<KPXMovieClipStage*> stages() const {
        std::vector<KPXMovieClipStage*> found;
        for (engine::Node* child : layer_->getGrid()->getEntityLayer()->getChildren()) {
            if (auto* stage = dynamic_cast<KPXMovieClipStage*>(child))
                found.push_back(stage);
        }
        return found;
    }

    TestScene* layer_ = nullptr;
    std::unique_ptr<devserver::GameServer> server_;
};

TEST_F(TestSceneTest, TheMapAtZoomOneWithThreeMachineClipsAndATableOfTwentyCells) {
    ASSERT_NE(layer_->getGrid(), nullptr);
    EXPECT_EQ(GameView::getInstance()->getGridLayer(), layer_->getGrid());
    EXPECT_EQ(layer_->getGrid()->getZOrder(), TestScene::kGridZ);
    EXPECT_NE(layer_->getGrid()->getMap(), nullptr);
    const std::vector<KPXMovieClipStage*> machines = stages();
    ASSERT_EQ(machines.size(), 3u);
    for (std::size_t i = 0; i < machines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(machines[i]->getMovieClipInstances().size(), 2u);
        EXPECT_EQ(machines[i]->getMovieClipInstances()[0]->getName(), "wait1");
        EXPECT_EQ(machines[i]->getMovieClipInstances()[1]->getName(), "eef" + std::to_string(i + 1));
    }
    EXPECT_EQ(machines[0]->getPosition(), GameMapUtil::getLeftBottomPoint(engine::Rect(59, 53, 5, 5)));
    EXPECT_EQ(machines[2]->getPosition(), GameMapUtil::getLeftBottomPoint(engine::Rect(59, 44, 5, 5)));

    engine::TableView* table = layer_->getTable();
    EXPECT_EQ(layer_->numberOfCellsInTableView(table), 20u);
    engine::TableViewCell* cell = nullptr;
    for (unsigned i = 0; i < 20 && !cell; ++i)
        cell = table->cellAtIndex(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->getChildByTag(TestScene::kIconTag), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(
        static_cast<engine::TargetedTouchDelegate*>(layer_)));

    // The free premium-money window above them.
    ShowAdView* advert = nullptr;
    for (engine::Node* child : layer_->getChildren())
        advert = advert ? advert : dynamic_cast<ShowAdView*>(child);
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(advert->getZOrder(), TestScene::kAdvertZ);
}

// The first effect's round ends inside its stage's update: the chain removes that clip there and
// starts the next one, which holds frame 9 at the end of its own round.
TEST_F(TestSceneTest, ClipChainReplacesTheClipFromInsideItsOwnRound) {
    KPXMovieClipInstance* first = layer_->getTestInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getName(), "eef1");
    stepSeconds(1);  // a 12-frame round at 24 frames a second
    KPXMovieClipInstance* next = layer_->getTestInstance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(next->getName(), "eef2");
    EXPECT_EQ(next->getPosition(), engine::Point(100, 100));
    EXPECT_EQ(next->getRepeat(), -1);
    stepSeconds(1);
    EXPECT_EQ(next->getCurrentFrame(), TestScene::kHoldFrame);
    stepSeconds(1);
    EXPECT_EQ(next->getCurrentFrame(), TestScene::kHoldFrame);
    EXPECT_FALSE(next->isDead());
    // By hand, the chain wraps from the last effect to the first.
    layer_->movieClipFinish(3);
    EXPECT_EQ(layer_->getTestInstance()->getName(), "eef1");
    stepFrames(2);
}

TEST_F(TestSceneTest, TheMenuOpensTheCommandChannelToTheDevelopmentServer) {
    server_ = std::make_unique<devserver::GameServer>(0);
    GameSettings::current().devSocketUrl = server_->webSocketUrl();
    layer_->menuCallback(nullptr);
    EXPECT_TRUE(testsupport::pumpUntil([&] {
        return MoxWebSocketManager::getInstance()->getReadyState() == 1 && !server_->connections().empty();
    }));
}

TEST_F(TestSceneTest, OffscreenScreenshotShowsTheMap) {
    FARM_REQUIRE_GL();
    engine::Renderer::getInstance().attachTo(director());
    stepFrames(2);
    engine::Image shot = engine::Renderer::getInstance().captureScreen();
    ASSERT_EQ(shot.getWidth(), 960);
    EXPECT_TRUE(shot.saveToFile(std::string(FARM_BINARY_DIR) + "/test-scene.png"));
    // The ground of the map fills the middle of the screen: not the black of an empty scene.
    EXPECT_NE(shot.pixelAt(480, 320) & 0xFFFFFF00u, 0u);
    engine::Renderer::getInstance().detachFrom(director());
    engine::TextureCache::getInstance().removeAllTextures();
}

}  // namespace
