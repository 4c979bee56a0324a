/*
 * Checks how decorations are drawn and respond on the farm grid: fence pieces that join, still
 * pictures with offsets, animated clips, and taps. The tests place pieces for one shared player
 * through a fixture helper, then read back the sprite or clip and its position. Fence pictures
 * depend on other pieces, so those tests let a frame pass between a change on the grid and the
 * check. The drag test also needs the view centred before touch points are worked out from tiles.
 */
#include "world/GarnishBuildLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/world/KindsFixture.h"
#include "world/GameMapUtil.h"
#include "world/GarnishBuildManager.h"

namespace {

using kinds_test::KindsFixture;

constexpr int kFence = 10049;
constexpr int kOtherFence = 10050;

class GarnishBuildLayerTest : public KindsFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first because farmer() and the grid helpers belong to it.
        KindsFixture::SetUp();
        player_ = farmer();
    }
    GarnishBuildLayer* decoration(int kind, int objectId, int x, int y, int flip = 0) {
        return place<GarnishBuildLayer>(building(kind, objectId, x, y, player_, flip));
    }
    // Compares texture pointers, not names, so it relies on the picture lookup giving the same
    // texture object the piece uses. The piece must have an image sprite, as it is dereferenced
    // unchecked.
    static bool shows(GarnishBuildLayer* piece, const std::string& picture, bool flipped) {
        return piece->getImageSprite()->getTexture() == zelkGetTexture(picture) &&
               piece->getImageSprite()->isFlipX() == flipped;
    }

    mox::Player* player_ = nullptr;
};

TEST_F(GarnishBuildLayerTest, FencePiecesJoinTheirNeighboursOfTheSameRow) {
    struct Case {
        const char* neighbours;
        std::vector<std::pair<int, int>> tiles;  // pieces of the same row around (70, 60)
        const char* picture;
        bool flipped;
    };
    // Only the neighbours at column + 1 and row + 1 count. For the piece at (70, 60), one at (71,
    // 60) gives the _1 picture, one at (70, 61) gives the same picture mirrored, and both give _2.
    // Pieces at (69, 60) and (70, 59) leave it plain.
    const Case cases[] = {
        {"none", {}, "var/build/image/10049.png", false},
        {"column + 1", {{71, 60}}, "var/build/image/10049_1.png", false},
        {"row + 1", {{70, 61}}, "var/build/image/10049_1.png", true},
        {"both", {{71, 60}, {70, 61}}, "var/build/image/10049_2.png", false},
        {"the other sides", {{69, 60}, {70, 59}}, "var/build/image/10049.png", false},
    };
    // Ids keep rising across the cases, so no two records share one.
    int objectId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neighbours);
        grid_->removeAllBuilding();
        GarnishBuildLayer* piece = decoration(kFence, ++objectId, 70, 60);
        for (const auto& [x, y] : c.tiles)
            decoration(kFence, ++objectId, x, y);
        // A piece of another row counts for nothing.
        decoration(kOtherFence, ++objectId, 71, 61);
        // The piece was placed before its neighbours, so its picture has to be worked out again
        // after they arrive.
        frames(1);
        EXPECT_TRUE(shows(piece, c.picture, c.flipped));
    }
    EXPECT_EQ(GarnishBuildLayer::fencePicture(kFence, 3), "var/build/image/10049_2.png");
}

TEST_F(GarnishBuildLayerTest, DraggingAPieceInEditModeRejoinsBothWhileItMoves) {
    // These two touch only diagonally, (71, 60) and (72, 61), so neither joins the other. A piece
    // at (71, 61) links them: it has (72, 61) at column + 1, and is itself at row + 1 of (71, 60).
    GarnishBuildLayer* still = decoration(kFence, 101, 71, 60);
    GarnishBuildLayer* beyond = decoration(kFence, 102, 72, 61);
    GarnishBuildLayer* moving = decoration(kFence, 103, 75, 60);
    // Brings columns 71 to 75 into view before screenOf turns tiles into touch points.
    grid_->centerTileMapOnTileCoord(engine::Rect(73, 60, 1, 1), false);
    frames(1);
    ASSERT_TRUE(shows(still, "var/build/image/10049.png", false));
    // A long press picks the piece up; the finger drags it beside the others.
    touchBegan(screenOf(75, 60));
    seconds(1.7);
    ASSERT_EQ(grid_->getMode(), mox::GridLayer::kEditMode);
    touchMoved(screenOf(74, 60));
    touchMoved(screenOf(71, 61));
    frames(1);
    // Checked while the finger is still down: the joins follow the tile the piece is held over,
    // before the new place is stored.
    EXPECT_EQ(moving->getPlacementTile(), engine::Point(71, 61));
    EXPECT_TRUE(shows(moving, "var/build/image/10049_1.png", false)) << "joined to the piece beyond";
    EXPECT_TRUE(shows(still, "var/build/image/10049_1.png", true)) << "joined to the piece held over it";
    EXPECT_TRUE(shows(beyond, "var/build/image/10049.png", false));
    touchEnded(screenOf(71, 61));
    // Edit mode ends (a tap elsewhere would end it too): the new place is stored.
    grid_->enterNormalMode();
    frames(1);
    // Only the moved piece, 103 at (71, 61), is sent; a neighbour whose picture merely changed
    // queues nothing.
    EXPECT_EQ(queued(), (std::vector<std::string>{"10001|103,71,61,0"}));
    EXPECT_TRUE(shows(moving, "var/build/image/10049_1.png", false));
    EXPECT_TRUE(shows(still, "var/build/image/10049_1.png", true));
}

TEST_F(GarnishBuildLayerTest, PicturesStandAtTheirRowsOffsets) {
    struct Case {
        int kind;
        int flip;
        engine::Point offset;
    };
    // Turning a piece negates the horizontal offset and keeps the vertical one: (-12, 12) becomes
    // (12, 12).
    const Case cases[] = {{10038, 0, {-12, 12}}, {10038, 1, {12, 12}}, {10039, 0, {0, -8}},
                          {10044, 0, {5, 17}},   {10044, 1, {-5, 17}}, {10047, 0, {0, 15}},
                          {10037, 0, {0, 0}}};
    // Serves as both object id and column. Steps of 3 keep the pieces apart, from 60 to 78, clear
    // of the later ones at 80 and 82.
    int x = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GarnishBuildLayer* layer = decoration(c.kind, x, x, 60, c.flip);
        x += 3;
        engine::Sprite* picture = layer->getImageSprite();
        ASSERT_TRUE(picture);
        const engine::Size box = GameMapUtil::getContentSize(layer->getTileWidth(), layer->getTileHeigth());
        EXPECT_EQ(picture->getAnchorPoint(), engine::Point(0.5f, 0));
        EXPECT_EQ(picture->getPosition(), engine::Point(box.width / 2, 0) + c.offset);
        EXPECT_EQ(picture->isFlipX(), c.flip != 0);
    }
    // From row 10059 on: centred on its own size, moved.
    for (int flip : {0, 1}) {
        // Here turning does not negate the offset: -14 becomes -45, while -12 stays.
        GarnishBuildLayer* gnome = decoration(10059, 90 + flip, 80 + 2 * flip, 60, flip);
        const engine::Size size = gnome->getImageSprite()->getContentSize();
        EXPECT_EQ(gnome->getImageSprite()->getPosition(),
                  engine::Point(size.width / 2, size.height / 2) +
                      (flip ? engine::Point(-45, -12) : engine::Point(-14, -12)));
    }
}

TEST_F(GarnishBuildLayerTest, AnimatedDecorationsAndAFlippedSmallOneIsNotMirrored) {
    struct Case {
        int kind;
        int file;
        float x, y;   // the clip scale
        float raise;  // where the file stands: 0 bottom, 0.5 middle, and 20 below for 10053/10054
    };
    const float big = 10.0f / 7.0f;
    // With every piece turned, the small kinds keep scale 1, while the big ones get -10/7 across
    // and 10/7 up, which mirrors them.
    const Case cases[] = {{10053, 10053, 1, 1, 0.5f}, {10054, 10053, -big, big, 0.5f},
                          {10055, 10055, 1, 1, 0.5f}, {10056, 10055, -big, big, 0.5f},
                          {10057, 10057, 1, 1, 0},    {10058, 10057, -big, big, 0}};
    int x = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GarnishBuildLayer* layer = decoration(c.kind, x, x, 64, 1);  // all turned
        x += 3;
        ASSERT_EQ(layer->getImageSprite(), nullptr);
        KPXMovieClipInstance* clip = layer->getDecorationClip();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->getName(), "wait");
        EXPECT_FLOAT_EQ(clip->getScaleX(), c.x);
        EXPECT_FLOAT_EQ(clip->getScaleY(), c.y);
        const engine::Size box = GameMapUtil::getContentSize(layer->getTileWidth(), layer->getTileHeigth());
        const float drop = c.kind <= 10054 ? 20 : 0;
        // The stage carries the position and the clip inside it the scale. For 10053 the height is
        // half the box less 20; for 10057 it is 0.
        EXPECT_EQ(clip->getStage()->getPosition(), engine::Point(box.width / 2, box.height * c.raise - drop));
        EXPECT_EQ(layer->getContentLayer()->getChildrenCount(), 1u);
    }
    // Neither a picture nor a clip file: nothing is drawn.
    GameConfig::getRow<BuildingConfig>(10040)->gid = 10060;
    GarnishBuildLayer* none = decoration(10040, 99, 80, 64);
    EXPECT_EQ(none->getImageSprite(), nullptr);
    EXPECT_EQ(none->getDecorationClip(), nullptr);
    EXPECT_EQ(none->getContentLayer()->getChildrenCount(), 0u);
}

TEST_F(GarnishBuildLayerTest, ThePictureIsWhereTheTapHits) {
    GarnishBuildLayer* bench = decoration(10038, 50, 70, 60);
    const engine::Size size = bench->getImageSprite()->getContentSize();
    const engine::Size box = GameMapUtil::getContentSize(2, 2);
    const engine::Point origin = bench->getPosition();
    // The hit area is centred in the 2 x 2 tile box, with the margin cut to a whole number: a box
    // of 100 and a picture of 75 would give 12, not 12.5. The drawing offset (-12, 12) plays no
    // part, as the points just outside show.
    const float shift = static_cast<float>(static_cast<int>((box.width - size.width) / 2));
    EXPECT_TRUE(bench->isInCurLayer(origin + engine::Point(shift + 1, size.height - 1)));
    EXPECT_FALSE(bench->isInCurLayer(origin + engine::Point(shift + 1, size.height + 1)));
    EXPECT_FALSE(bench->isInCurLayer(origin + engine::Point(shift - 1, 1)));
    // A tap at home sounds; visiting it does nothing; nothing can be dragged onto it.
    EXPECT_EQ(bench->getManager(), GarnishBuildManager::getInstance());
    bench->onClick({});
    EXPECT_TRUE(played("Is_Building01.wav") || played("Is_Building02.wav"));
    EXPECT_EQ(bench->optByItemConfig(item(101), 0), BuildingManager::kNothingDone);
    // Drops the audio state of the first tap, so the silence checked below belongs to the visit
    // alone.
    AudioManager::Destroy();
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    bench->onClick({});
    EXPECT_TRUE(sounds().empty());
    // The visited player sits in a shared singleton, so the visit is ended here.
    GameData::getInstance()->setVisitedPlayer(nullptr);
}

}  // namespace
