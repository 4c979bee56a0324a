#include "world/BlockBuildManager.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/world/KindsFixture.h"
#include "world/BlockBuildLayer.h"
#include "world/GameMapUtil.h"

namespace {

using kinds_test::KindsFixture;

constexpr int kAxe = 701;  // the wild bush's (2003) and the pond's (2009) tool
constexpr int kPickaxe = 705;

class BlockBuildManagerTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        player_ = farmer();
        building(1002, 3, 66, 50, player_);  // a warehouse for the tools a drop brings
        player_->obstacleList = engine::Array::create();
    }

    // An initial obstacle of the settings' list, standing on the farm.
    BlockBuildLayer* obstacle(int index, int kind, int x, int y) {
        Building* record = Building::createTempBuildForBlock(
            index, std::to_string(kind) + ":" + std::to_string(x) + ":" + std::to_string(y));
        player_->obstacleList->addObject(record);
        return place<BlockBuildLayer>(record);
    }
    // Whether an obstacle layer of the index stands in the map's entity layer.
    bool onMap(int index) const {
        for (engine::Node* child : grid_->getEntityLayer()->getChildren()) {
            auto* layer = dynamic_cast<BlockBuildLayer*>(child);
            if (layer && layer->getBuilding() && layer->getBuilding()->obstacleIndex == index)
                return true;
        }
        return false;
    }

    mox::Player* player_ = nullptr;
};

TEST_F(BlockBuildManagerTest, ADragOverThreeObstaclesClearsTheFirstAndEnds) {
    BlockBuildLayer* first = obstacle(4, 2003, 70, 60);
    obstacle(5, 2003, 71, 60);
    obstacle(6, 2003, 72, 60);
    EXPECT_EQ(first->getManager(), BlockBuildManager::getInstance());
    EXPECT_FALSE(first->canOptBuild());
    grid_->centerTileMapOnTileCoord(engine::Rect(71, 60, 1, 1), false);
    give(player_, kAxe, 2);
    const int exp = player_->exp;
    tap(screenOf(70, 60));
    ASSERT_TRUE(home_->getOperateLayer());
    dragItem(0, {{70, 60}, {71, 60}, {72, 60}});
    EXPECT_EQ(queued(), (std::vector<std::string>{"10006|4"}));
    EXPECT_FALSE(home_->getOperateLayer()) << "the drag ends after one obstacle";
    // One axe spent; the clearing's drop brings one tool of its table.
    int tools = 0;
    for (int tool : {701, 702, 703, 704, 705})
        tools += player_->getItems(tool);
    EXPECT_EQ(tools, 2);
    EXPECT_EQ(player_->exp, exp + 1);
    EXPECT_EQ(player_->obstacleList->count(), 2u);
    EXPECT_TRUE(player_->isIndexClean(4));
    EXPECT_EQ(grid_->getEntity(70, 60), nullptr);
    EXPECT_TRUE(played("Tree_Clear.mp3"));
    // The experience flies in once the clearing has begun.
    bool delayedExp = false;
    for (const auto& flyIn : home_->flyIns)
        delayedExp = delayedExp || (flyIn.item == ItemConfig::kExperience && flyIn.delay == 0.8f);
    EXPECT_TRUE(delayedExp);
    // "clear" after half a second, then the obstacle leaves the map.
    seconds(0.6);
    EXPECT_EQ(first->getObstacleClip()->getName(), "clear");
    seconds(1);
    EXPECT_FALSE(onMap(4));
    EXPECT_TRUE(onMap(5));
}

TEST_F(BlockBuildManagerTest, WithoutTheToolTheBuyWindowAndNothingSent) {
    BlockBuildLayer* rock = obstacle(0, 2001, 70, 60);
    EXPECT_EQ(rock->optByItemConfig(GameConfig::getRow<ItemConfig>(kAxe), 0), BuildingManager::kStopDrag);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMaterial"}));
    EXPECT_EQ(windows_->needOf(kPickaxe), 1);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(onMap(0));
    // Bought after the farm was left for another: nothing.
    auto bought = windows_->lastCallback;
    give(player_, kPickaxe, 1);
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    bought(1);
    GameData::getInstance()->setVisitedPlayer(nullptr);
    // Cleared meanwhile by another drag: nothing either.
    player_->obstacleList->removeAllObjects();
    bought(1);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(player_->getItems(kPickaxe), 1);
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

// A row that names no removal tool would otherwise open a purchase window for item 0.
TEST_F(BlockBuildManagerTest, ADragOverAnObstacleWithoutARemovalToolAnswers0BeforeTheGate) {
    GameConfig::getRow<BuildingConfig>(2005)->removeTool = 0;
    BlockBuildLayer* stump = obstacle(3, 2005, 70, 60);
    EXPECT_EQ(stump->optByItemConfig(GameConfig::getRow<ItemConfig>(kAxe), 0), BuildingManager::kNothingDone);
    EXPECT_TRUE(windows_->calls.empty());
    EXPECT_TRUE(queued().empty());
}

TEST_F(BlockBuildManagerTest, BigTreesDrawTheirSmallTreesFileLarger) {
    struct Case {
        int kind;
        int file;
        bool big;
        float y;  // where the file stands in the tile box: bottom, middle, or 20 below it
    };
    const Case cases[] = {{2003, 2003, false, 0},   {2004, 2003, true, 0},     {2005, 2005, false, 0.5f},
                          {2006, 2005, true, 0.5f}, {2007, 2007, false, 0.5f}, {2008, 2007, true, 0.5f}};
    int x = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(BlockBuildLayer::clipFileOf(c.kind), "var/animation/building/" + std::to_string(c.file));
        BlockBuildLayer* tree = obstacle(c.kind - 2000, c.kind, x, 60);
        x += 3;
        ASSERT_TRUE(tree->getObstacleClip());
        EXPECT_EQ(tree->getObstacleClip()->getName(), "wait");
        EXPECT_FLOAT_EQ(tree->getObstacleClip()->getScaleX(), c.big ? 10.0f / 7.0f : 1);
        EXPECT_FLOAT_EQ(tree->getObstacleClip()->getScaleY(), c.big ? 10.0f / 7.0f : 1);
        const engine::Size box = GameMapUtil::getContentSize(tree->getTileWidth(), tree->getTileHeigth());
        const float drop = c.kind >= 2007 ? 20 : 0;
        EXPECT_EQ(tree->getBuildNode()->getPosition(), engine::Point(box.width / 2, box.height * c.y - drop));
    }
    // A missing file falls back to the wild bush's.
    EXPECT_EQ(BlockBuildLayer::clipFileOf(2011), "var/animation/building/2003");
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(2002);
    row->gid = 2011;
    BlockBuildLayer* unknown = obstacle(7, 2002, 80, 60);
    ASSERT_TRUE(unknown->getObstacleClip());
    EXPECT_EQ(unknown->getObstacleClip()->getStage(), unknown->getBuildNode());
}

TEST_F(BlockBuildManagerTest, TheSmallRockAndThePondPlayOnTheMapsSharedFiles) {
    BlockBuildLayer* rock = obstacle(0, 2001, 70, 60);
    BlockBuildLayer* pond = obstacle(8, 2009, 72, 60);
    EXPECT_EQ(rock->getBuildNode(), grid_->getNodeForStock());
    EXPECT_EQ(pond->getBuildNode(), grid_->getNodeForCiTan());
    EXPECT_EQ(rock->getObstacleClip()->getPosition(),
              GameMapUtil::getLeftBottomPoint(engine::Rect(70, 60, 1, 1)));
    EXPECT_EQ(pond->getObstacleClip()->getPosition(),
              GameMapUtil::getLeftBottomPoint(engine::Rect(72, 60, 2, 2)));
    EXPECT_EQ(rock->getContentLayer()->getChildrenCount(), 0u);
    // Tap and clearing sounds by kind.
    rock->onClick({});
    EXPECT_TRUE(played("Rock.mp3"));
    pond->playNormalClickSound(1);
    EXPECT_EQ(sounds().back(), "Ponding_Clear.mp3");
    obstacle(2, 2004, 75, 60)->playNormalClickSound(1);
    EXPECT_EQ(sounds().back(), "BigTree_Clear.mp3");
    rock->playNormalClickSound(1);
    EXPECT_EQ(sounds().back(), "rock_clear.mp3");
}

// The "clear" clip of a shared file ends inside the file's update: its listener drops the clip and
// takes the obstacle's layer off the map. Run under the sanitizer, nothing may be used after that.
TEST_F(BlockBuildManagerTest, ClearClipRemovingItsLayerFromItsListener) {
    BlockBuildLayer* rock = obstacle(0, 2001, 70, 60);
    KPXMovieClipStage* shared = grid_->getNodeForStock();
    const std::size_t clips = shared->getMovieClipInstances().size();
    give(player_, kPickaxe, 1);
    EXPECT_EQ(rock->optByItemConfig(GameConfig::getRow<ItemConfig>(kPickaxe), 0), BuildingManager::kStopDrag);
    EXPECT_EQ(queued(), (std::vector<std::string>{"10006|0"}));
    seconds(2);
    EXPECT_FALSE(onMap(0));
    EXPECT_EQ(shared->getMovieClipInstances().size(), clips - 1) << "its clip went with it";
    frames(2);
}

}  // namespace
