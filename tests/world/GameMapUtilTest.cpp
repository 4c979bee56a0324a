#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"
#include "tests/support/HeadlessRuntime.h"
#include "world/GameMapUtil.h"

namespace {

// An isometric map of empty tiles with the ground layer "ditu".
engine::TMXTiledMap* isometricMap(int width, int height, int tileWidth, int tileHeight) {
    std::string csv;
    for (int i = 0; i < width * height; ++i)
        csv += i ? ",0" : "0";
    const std::string xml = "<map orientation=\"isometric\" width=\"" + std::to_string(width) +
                            "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
                            std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) +
                            "\"><layer name=\"ditu\" width=\"" + std::to_string(width) + "\" height=\"" +
                            std::to_string(height) + "\"><data encoding=\"csv\">" + csv +
                            "</data></layer></map>";
    return engine::TMXTiledMap::createWithXML(xml, "");
}

engine::Rect rect(float x, float y, float w, float h) {
    return {x, y, w, h};
}

// The farm's map (120 x 120 tiles of 128 x 64) scrolled and zoomed inside a container, as the map grid
// holds it.
class GameMapUtilTest : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        useMap(isometricMap(120, 120, 128, 64));
    }
    void TearDown() override {
        GameMapUtil::forgetMap(map_.get());
        map_ = nullptr;
        HeadlessRuntime::TearDown();
    }
    void useMap(engine::TMXTiledMap* map) {
        GameMapUtil::forgetMap(map_.get());
        map_ = map;
        ASSERT_TRUE(map_);
        container_ = engine::Node::create();
        container_->setPosition(-3000, -3500);
        container_->setScale(0.5f);
        container_->addChild(map_.get());
        scene()->addChild(container_);
        GameMapUtil::setMap(map_.get());
        GameMapUtil::setMapLayer(map_->layerNamed("ditu"));
    }

    engine::RefPtr<engine::TMXTiledMap> map_;
    engine::Node* container_ = nullptr;
};

TEST_F(GameMapUtilTest, TileMapAndScreenRoundTrips) {
    EXPECT_EQ(GameMapUtil::getMapSize(), engine::Size(120, 120));
    EXPECT_EQ(GameMapUtil::getTileSize(), engine::Size(128, 64));
    EXPECT_EQ(GameMapUtil::layerLocationFromTilePos({0, 0}), engine::Point(7616, 7616));
    EXPECT_EQ(GameMapUtil::layerLocationFromTilePos({119, 119}), engine::Point(7616, 0));
    EXPECT_EQ(GameMapUtil::layerLocationFromTilePos({57, 51}), engine::Point(8000, 4160));
    const engine::Point halfTile(64, 32);
    for (engine::Point tile :
         {engine::Point(0, 0), engine::Point(40, 40), engine::Point(57, 51), engine::Point(100, 80),
          engine::Point(119, 0), engine::Point(0, 119), engine::Point(119, 119)}) {
        SCOPED_TRACE(testing::Message() << tile.x << "," << tile.y);
        const engine::Point centre = GameMapUtil::layerLocationFromTilePos(tile) + halfTile;
        EXPECT_EQ(GameMapUtil::tilePosFromMapPostion(centre, false), tile);
        // On screen the container's offset and zoom apply.
        const engine::Point screen = GameMapUtil::mapPositionToScreenPosition(centre);
        EXPECT_EQ(screen, engine::Point(-3000 + centre.x / 2, -3500 + centre.y / 2));
        EXPECT_EQ(GameMapUtil::getScreenPosition(tile) + halfTile * 0.5f, screen);
        EXPECT_EQ(GameMapUtil::tilePosFromLocation(screen), tile);
        EXPECT_EQ(GameMapUtil::screenPositionToMapLocation(screen), centre);
        // The origin tile of a rectangle from its pixel box's corner (sides that differ by two or more:
        // see below).
        for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 3}, std::pair{4, 3}}) {
            const engine::Rect r(tile.x, tile.y, static_cast<float>(w), static_cast<float>(h));
            EXPECT_EQ(GameMapUtil::tilePosFromLeftMapPostion(GameMapUtil::getLeftBottomPoint(r), w, h), tile);
            EXPECT_EQ(GameMapUtil::getZOrderByLeftMapPosition(GameMapUtil::getLeftBottomPoint(r), w, h),
                      GameMapUtil::getZOrder(r));
        }
    }
    // The middle of the 960 x 640 window.
    EXPECT_EQ(GameMapUtil::getTheCenterTilePoint(),
              GameMapUtil::tilePosFromMapPostion(engine::Point((480 + 3000) * 2, (320 + 3500) * 2), true));
    EXPECT_EQ(GameMapUtil::getMapPositionInScreenCenter(), engine::Point(6960, 7640));
}

TEST_F(GameMapUtilTest, RectangleMeasures) {
    EXPECT_EQ(GameMapUtil::getContentSize(1, 1), engine::Size(128, 64));
    EXPECT_EQ(GameMapUtil::getContentSize(2, 3), engine::Size(2.5f * 128, 2.5f * 64));
    // A 1 x 1 rectangle's box is its tile's picture box.
    const engine::Point tile = GameMapUtil::layerLocationFromTilePos({57, 51});
    EXPECT_EQ(GameMapUtil::getLeftBottomPoint(rect(57, 51, 1, 1)), tile);
    EXPECT_EQ(GameMapUtil::getCenterPosition(rect(57, 51, 1, 1)), tile + engine::Point(64, 32));
    // A 2 x 3 rectangle: x of its left-most tile (57, 53), y of its lowest (58, 53).
    const engine::Point corner(GameMapUtil::layerLocationFromTilePos({57, 53}).x,
                               GameMapUtil::layerLocationFromTilePos({58, 53}).y);
    EXPECT_EQ(GameMapUtil::getLeftBottomPoint(rect(57, 51, 2, 3)), corner);
    EXPECT_EQ(GameMapUtil::getCenterPosition(rect(57, 51, 2, 3)), corner + engine::Point(160, 80));
    // Fractional sizes count whole tiles.
    EXPECT_EQ(GameMapUtil::getCenterPosition(rect(57, 51, 2.9f, 3.5f)),
              GameMapUtil::getCenterPosition(rect(57, 51, 2, 3)));
    EXPECT_EQ(GameMapUtil::getZOrder(rect(57, 51, 2, 3)),
              10000000 - static_cast<int>(GameMapUtil::getCenterPosition(rect(57, 51, 2, 3)).y));
    // Lower on the screen is drawn in front.
    EXPECT_GT(GameMapUtil::getZOrder(rect(58, 51, 1, 1)), GameMapUtil::getZOrder(rect(57, 51, 1, 1)));
    // The screen box: from the corner on screen, twice the way to the centre.
    const engine::Point a = GameMapUtil::mapPositionToScreenPosition(corner);
    EXPECT_EQ(GameMapUtil::getScreenRect(rect(57, 51, 2, 3)), engine::Rect(a, engine::Size(160, 80)));
    EXPECT_EQ(GameMapUtil::getScreenPositionByTileRect(rect(57, 51, 2, 3), 0), a);
    EXPECT_EQ(GameMapUtil::getScreenPositionByTileRect(rect(57, 51, 2, 3), 1), a + engine::Point(80, 40));
}

TEST_F(GameMapUtilTest, OriginFromTheBoxCornerLooksHalfwayAlongTheBox) {
    // The point taken is half the box's width in: on the top tile only while the sides differ by less
    // than two. The cart's 2 x 4 finds the row below its origin, a 4 x 2 the column beside it.
    const engine::Point cart = GameMapUtil::getLeftBottomPoint(rect(58, 73, 2, 4));
    EXPECT_EQ(GameMapUtil::tilePosFromLeftMapPostion(cart, 2, 4), engine::Point(58, 74));
    const engine::Point wide = GameMapUtil::getLeftBottomPoint(rect(58, 73, 4, 2));
    EXPECT_EQ(GameMapUtil::tilePosFromLeftMapPostion(wide, 4, 2), engine::Point(59, 73));
}

TEST_F(GameMapUtilTest, PointsBeyondTheOriginTruncateTowardZero) {
    // From the centre of tile (0, 5), 0.7 of a column back along its row: column -0.2 becomes 0.
    const engine::Point centre = GameMapUtil::layerLocationFromTilePos({0, 5}) + engine::Point(64, 32);
    EXPECT_EQ(GameMapUtil::tilePosFromMapPostion(centre + engine::Point(-44.8f, 22.4f), false),
              engine::Point(0, 5));
    // A whole column and a half back it is -1.
    EXPECT_EQ(GameMapUtil::tilePosFromMapPostion(centre + engine::Point(-96, 48), false),
              engine::Point(-1, 5));
}

TEST_F(GameMapUtilTest, DrawingOrderRoundsToNearestInSinglePrecision) {
    // Tiles 63 high put centres on halves: 10000000 - y then rounds to the even neighbour in single
    // precision, where truncating a double difference would always go down.
    useMap(isometricMap(4, 4, 126, 63));
    struct Case {
        engine::Point tile;
        float centreY;
        int order;
    };
    for (const Case& c :
         {Case{{3, 3}, 31.5f, 9999968}, Case{{2, 3}, 63, 9999937}, Case{{1, 3}, 94.5f, 9999906},
          Case{{0, 3}, 126, 9999874}, Case{{0, 2}, 157.5f, 9999842}}) {
        SCOPED_TRACE(c.centreY);
        const engine::Rect r(c.tile.x, c.tile.y, 1, 1);
        EXPECT_EQ(GameMapUtil::getCenterPosition(r).y, c.centreY);
        EXPECT_EQ(GameMapUtil::getZOrder(r), c.order);
    }
}

TEST_F(GameMapUtilTest, ZeroAnswersWithoutAMap) {
    GameMapUtil::forgetMap(map_.get());
    EXPECT_EQ(GameMapUtil::getMap(), nullptr);
    EXPECT_EQ(GameMapUtil::getMapLayer(), nullptr);
    EXPECT_EQ(GameMapUtil::getMapSize(), engine::Size());
    EXPECT_EQ(GameMapUtil::getContentSize(2, 3), engine::Size());
    EXPECT_EQ(GameMapUtil::tilePosFromMapPostion({500, 500}, true), engine::Point());
    EXPECT_EQ(GameMapUtil::tilePosFromLocation({500, 500}), engine::Point());
    EXPECT_EQ(GameMapUtil::tilePosFromLeftMapPostion({500, 500}, 2, 2), engine::Point());
    EXPECT_EQ(GameMapUtil::getCenterPosition(rect(57, 51, 2, 2)), engine::Point());
    EXPECT_EQ(GameMapUtil::getScreenRect(rect(57, 51, 2, 2)), engine::Rect());
    EXPECT_EQ(GameMapUtil::getTheCenterTilePoint(), engine::Point());
    EXPECT_EQ(GameMapUtil::getZOrder(rect(57, 51, 2, 2)), 10000000);
    // Another map's owner going does not take this one away.
    useMap(isometricMap(4, 4, 128, 64));
    GameMapUtil::forgetMap(nullptr);
    EXPECT_EQ(GameMapUtil::getMap(), map_.get());
}

}  // namespace
