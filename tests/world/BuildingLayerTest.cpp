#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "model/BuildingConfig.h"
#include "tests/world/WorldFixture.h"
#include "world/BuildingLayer.h"

namespace {

using world_test::WorldFixture;

class BuildingLayerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        makeGrid();
        // A 2 x 3 kind the base manager serves (a function building).
        kind_ = GameConfig::getRow<BuildingConfig>(1010);
        ASSERT_TRUE(kind_);
        kind_->tw = 2;
        kind_->th = 3;
    }
    BuildingConfig* kind_ = nullptr;
};

TEST_F(BuildingLayerTest, TileRectangleFromTheRecordTurnedWhenFlipped) {
    Building* record = building(1010, 50, 61, 55, nullptr, 1);
    BuildingLayer* layer = BuildingManager::createBuild(record);
    ASSERT_TRUE(layer);
    layer->initWithBuild(record);
    EXPECT_TRUE(layer->isFlip());
    EXPECT_EQ(layer->getTileX(), 61);
    EXPECT_EQ(layer->getTileY(), 55);
    EXPECT_EQ(layer->getTileWidth(), 3);
    EXPECT_EQ(layer->getTileHeigth(), 2);
    EXPECT_EQ(layer->getContentSize(), GameMapUtil::getContentSize(3, 2));
    EXPECT_EQ(layer->getStatus(), Building::kIdle);
    EXPECT_EQ(layer->getManager(), BuildingManager::getInstance());
    EXPECT_TRUE(layer->isInRect({63, 56}));
    EXPECT_FALSE(layer->isInRect({64, 56}));
    EXPECT_FALSE(layer->isInRect({63, 57}));
    EXPECT_EQ(layer->getPositionForAni(), GameMapUtil::getCenterPosition(engine::Rect(61, 55, 3, 2)));
    layer->setIsFlip(false);
    EXPECT_EQ(layer->getTileWidth(), 2);
    EXPECT_EQ(layer->getTileHeigth(), 3);
    layer->refreshPosition(false);
    EXPECT_EQ(layer->getPosition(), GameMapUtil::getLeftBottomPoint(engine::Rect(61, 55, 2, 3)));

    // A building being placed counts from its placement tile, truncated.
    BuildingLayer* bought = BuildingLayer::create();
    bought->initWithBuildConfig(kind_);
    bought->setPlacementTile({70.8f, 60.2f});
    EXPECT_EQ(bought->getBuilding(), nullptr);
    EXPECT_EQ(bought->getStatus(), -1);
    EXPECT_EQ(bought->getTileX(), 70);
    EXPECT_EQ(bought->getTileY(), 60);
    EXPECT_TRUE(bought->isInRect({71, 62}));
    EXPECT_FALSE(bought->isInRect({72, 62}));
    bought->refreshPosition(true);
    EXPECT_EQ(bought->getPosition(), GameMapUtil::getLeftBottomPoint(engine::Rect(70.8f, 60.2f, 2, 3)));
}

TEST_F(BuildingLayerTest, ThePictureStandsOnTheFootprint) {
    Building* record = building(1000, 7, 60, 50, nullptr, 1);
    BuildingLayer* layer = BuildingManager::createBuild(record);
    layer->initWithBuild(record);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    engine::Node* content = layer->getChildren().front();
    EXPECT_EQ(content->getAnchorPoint(), engine::Point(0.5f, 0));
    EXPECT_EQ(content->getPosition(), engine::Point(layer->getContentSize().width / 2, 0));
    EXPECT_EQ(content->getContentSize(), GameMapUtil::getContentSize(3, 3));
    ASSERT_EQ(content->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(content->getChildren().front());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Point(0.5f, 0));
    EXPECT_EQ(picture->getPosition(), engine::Point(layer->getContentSize().width / 2, 0));
    EXPECT_TRUE(picture->isFlipX());
    EXPECT_GT(picture->getContentSize().width, 0);
    // No record's row: nothing is made.
    EXPECT_EQ(BuildingManager::createBuild(building(424242, 8, 60, 50)), nullptr);
    EXPECT_EQ(BuildingManager::createBuild(nullptr), nullptr);
}

}  // namespace
