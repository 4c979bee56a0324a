// Layout without GL: sizes, atlas lookups and map geometry that the game's layout relies on.
#include <gtest/gtest.h>

#include "engine/core/ActionInterval.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

// Runs on the headless runtime and adds the clearing of the caches that these tests fill.
class SceneLayoutTest : public test::HeadlessRuntime {
protected:
    // The caches are shared by the whole process and would carry frames, textures and fonts into
    // the next test. They are emptied before the runtime they were used with is torn down.
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        LabelBMFont::purgeCachedData();
        HeadlessRuntime::TearDown();
    }
};

TEST_F(SceneLayoutTest, IsometricTilePositionsRoundTrip) {
    const std::string dir = writablePath();
    // At 64 x 32 a tile, this picture holds 2 x 2 tiles, enough for the ids 1 and 2 used below.
    test::writePicture(dir + "ground.png", 128, 64, {0, 200, 0, 255});
    std::string csv;
    // Ids alternate 1, 2 in row order. A row has 5 tiles, so the next row starts with the other
    // id: tile (0, 1) is index 5 and gets 5 % 2 + 1 = 2. Mixing up rows and columns would
    // therefore show for (4, 0) and (0, 3).
    for (int i = 0; i < 5 * 4; ++i)
        csv += std::to_string(i % 2 + 1) + (i + 1 < 20 ? "," : "");
    test::writeText(
        dir + "map.tmx",
        "<map orientation=\"isometric\" width=\"5\" height=\"4\" tilewidth=\"64\" tileheight=\"32\">"
        "<tileset firstgid=\"1\" tilewidth=\"64\" tileheight=\"32\"><image source=\"ground.png\" "
        "width=\"128\" height=\"64\"/></tileset><layer name=\"ditu\" width=\"5\" height=\"4\">"
        "<data encoding=\"csv\">" +
            csv + "</data></layer></map>");
    TMXTiledMap* map = TMXTiledMap::create(dir + "map.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(5, 4));
    EXPECT_EQ(map->getTileSize(), Size(64, 32));
    // Map size times tile size: 5 x 64 by 4 x 32.
    EXPECT_EQ(map->getContentSize(), Size(320, 128));
    TMXLayer* ground = map->layerNamed("ditu");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(map->layerNamed("other"), nullptr);
    ASSERT_NE(ground->getTexture(), nullptr);

    // A position is the lower left corner of the tile's box: x = 32 (5 + tx - ty - 1), y = 16 (8 -
    // tx - ty - 2). Tile (0, 0) gives (128, 96) and tile (4, 3) gives (160, -16), so the lowest
    // corner of an oblong map falls below its content area.
    struct Case {
        Point tile;
        Point position;
        std::uint32_t gid;
    } cases[] = {
        {{0, 0}, {128, 96}, 1},  {{1, 0}, {160, 80}, 2}, {{0, 1}, {96, 80}, 2},
        {{4, 3}, {160, -16}, 2}, {{4, 0}, {256, 32}, 1}, {{0, 3}, {32, 48}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ground->positionAt(c.tile), c.position) << c.tile.x << "," << c.tile.y;
        EXPECT_EQ(ground->tileGIDAt(c.tile), c.gid) << c.tile.x << "," << c.tile.y;
        // Back from the centre of the tile's diamond to the tile.
        const Point centre = c.position + Point(32, 16);
        // Here u is tx - ty and v is tx + ty, so half their sum and half their difference give the
        // tile back. For (4, 3) the centre is (192, 0): u = 1, v = 7, hence 4 and 3. Adding 0.5
        // before the floor rounds to the nearest tile.
        const float u = (centre.x - 32 * 5) / 32, v = (4 * 32 - 16 - centre.y) / 16;
        EXPECT_EQ(Point(std::floor((u + v) / 2 + 0.5f), std::floor((v - u) / 2 + 0.5f)), c.tile);
    }
    // Coordinates past either edge read as 0, the id of an empty cell, rather than wrapping into a
    // neighbouring row.
    EXPECT_EQ(ground->tileGIDAt(Point(5, 0)), 0u);
    EXPECT_EQ(ground->tileGIDAt(Point(-1, 0)), 0u);
    EXPECT_EQ(TMXTiledMap::create(dir + "missing.tmx"), nullptr);
}

TEST_F(SceneLayoutTest, AtlasFramesAreFoundByName) {
    const std::string dir = writablePath();
    // The sheet's 64 x 64 size matters: the off-sheet frame would reach 60 + 30 = 90 and must be
    // refused.
    test::writePicture(dir + "home.png", 64, 64, {255, 255, 255, 255});
    test::writeText(dir + "home.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>ui/home/a.png</key><dict><key>frame</key><string>{{0,0},{20,10}}</string><key>offset</key><string>{2,-1}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{24,14}</string></dict>
<key>ui/home/b.png</key><dict><key>frame</key><string>{{20,0},{30,10}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><true/><key>sourceSize</key><string>{30,10}</string></dict>
<key>ui/home/off-sheet.png</key><dict><key>frame</key><string>{{60,60},{30,30}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{30,30}</string></dict>
<key>ui/home/bad.png</key><dict><key>frame</key><string>{{1,2}}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>home.png</string></dict>
</dict></plist>)");
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // Loading succeeds although two of the entries are unusable; those are dropped and the rest
    // stay available.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "home.plist"));
    EXPECT_TRUE(cache.isLoaded(dir + "home.plist"));
    // For a rotated frame, rect keeps the width and height of the upright picture: b.png stays 30
    // x 10.
    struct Case {
        const char* name;
        bool found;
        Rect rect;
        bool rotated;
        Size original;
    } cases[] = {
        {"ui/home/a.png", true, {0, 0, 20, 10}, false, {24, 14}},
        {"ui/home/b.png", true, {20, 0, 30, 10}, true, {30, 10}},
        {"ui/home/off-sheet.png", false, {}, false, {}},
        {"ui/home/bad.png", false, {}, false, {}},
        {"ui/home/none.png", false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SpriteFrame* frame = cache.spriteFrameByName(c.name);
        // Stops the test on a mismatch, so the checks below never use a null frame that was
        // expected to exist.
        ASSERT_EQ(frame != nullptr, c.found) << c.name;
        if (!frame)
            continue;
        EXPECT_EQ(frame->getRect(), c.rect) << c.name;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.name;
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.name);
        ASSERT_NE(sprite, nullptr);
        // A sprite takes the size before trimming, so a.png is 24 x 14 even though only 20 x 10 is
        // stored in the sheet.
        EXPECT_EQ(sprite->getContentSize(), c.original) << c.name;
    }
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ui/home/none.png"), nullptr);
    EXPECT_FALSE(cache.addSpriteFramesWithFile(dir + "missing.plist"));
}

TEST_F(SceneLayoutTest, BitmapFontAndCharMapLabelSizes) {
    const std::string dir = writablePath();
    test::writePicture(dir + "digits.png", 64, 32, {255, 255, 255, 255});
    test::writeText(dir + "digits.fnt",
                    "common lineHeight=24 base=19 scaleW=64 scaleH=32 pages=1\n"
                    "page id=0 file=\"digits.png\"\n"
                    "char id=48 x=0 y=0 width=10 height=14 xoffset=1 yoffset=5 xadvance=12 page=0\n"
                    "char id=49 x=10 y=0 width=8 height=14 xoffset=0 yoffset=5 xadvance=9 page=0\n"
                    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
                    "kerning first=48 second=49 amount=-2\n");
    // Width is the sum of the advances plus kerning. "01" is 12 + 9 - 2 = 19, while "10" is 21
    // because kerning applies to an ordered pair. "0\n00" takes its widest line, 12 + 12 = 24, and
    // two line heights, 48. An empty text has no height either.
    struct FntCase {
        const char* text;
        Size size;
    } fntCases[] = {
        {"0", {12, 24}},     {"01", {19, 24}}, {"10", {21, 24}}, {"0 0", {30, 24}},
        {"0\n00", {24, 48}}, {"", {0, 0}},     {"0x", {12, 24}},  // unknown characters take no room
    };
    LabelBMFont* label = LabelBMFont::create("", dir + "digits.fnt");
    ASSERT_NE(label, nullptr);
    // One label is reused, so each text must also replace the size left by the one before.
    for (const FntCase& c : fntCases) {
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
    EXPECT_EQ(LabelBMFont::create("0", dir + "missing.fnt"), nullptr);

    // Char map: 16 x 20 glyphs starting at '.', as the digit labels use.
    test::writePicture(dir + "number.png", 16 * 12, 20, {255, 255, 255, 255});
    // Width is the number of characters times 16: eight in "12/90000" make 128. Unlike in the
    // bitmap font, a character outside the map still takes its place, so "x" measures 16. The
    // height stays 20 even for an empty text.
    struct AtlasCase {
        const char* text;
        float width;
    } atlasCases[] = {{"12/90000", 128}, {"00", 32}, {"", 0}, {"x", 16}};
    for (const AtlasCase& c : atlasCases) {
        LabelAtlas* digits = LabelAtlas::create(c.text, dir + "number.png", 16, 20, '.');
        ASSERT_NE(digits, nullptr);
        EXPECT_EQ(digits->getContentSize(), Size(c.width, 20)) << c.text;
    }
    // A glyph width of 0 can't divide the picture into columns, so creation fails just as it does
    // for a missing file.
    EXPECT_EQ(LabelAtlas::create("1", dir + "number.png", 0, 20, '.'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", dir + "missing.png", 16, 20, '.'), nullptr);
}

// Without cap insets a nine-slice stretches the middle third of its picture; given insets are kept
// inside the picture.
TEST_F(SceneLayoutTest, NineSliceCentreIsTheMiddleThirdUnlessGiven) {
    // The last row starts inside the 90 x 60 picture but runs past it, so its size is cut to 90 -
    // 80 = 10 and 60 - 50 = 10 while its origin is kept.
    struct Case {
        int width, height;
        Rect insets;
        Rect centre;
    } cases[] = {
        {30, 30, {}, {10, 10, 10, 10}},
        {90, 60, {}, {30, 20, 30, 20}},
        {90, 60, {5, 6, 70, 40}, {5, 6, 70, 40}},
        {90, 60, {80, 50, 40, 40}, {80, 50, 10, 10}},
    };
    for (const Case& c : cases) {
        // The name depends on the width alone. The three cases of width 90 share a file, which
        // works because their pictures are identical; a new case with another height would need
        // its own name, since textures are cached.
        const std::string file = writablePath() + "frame" + std::to_string(c.width) + ".png";
        test::writePicture(file, c.width, c.height, {255, 255, 255, 255});
        // A zero width marks a row without insets and selects the form of create that works them
        // out itself.
        Scale9Sprite* frame = c.insets.size.width > 0
                                  ? Scale9Sprite::create(file, Rect(0, 0, c.width, c.height), c.insets)
                                  : Scale9Sprite::create(file);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getCapInsets(), c.centre) << c.width << "x" << c.height;
        EXPECT_EQ(frame->getContentSize(), Size(c.width, c.height));
    }
}

TEST_F(SceneLayoutTest, ProgressBarShowsThePartItsMidpointAndRateSay) {
    test::writePicture(writablePath() + "bar.png", 100, 20, {255, 255, 255, 255});
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(writablePath() + "bar.png"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    // The fraction is in units of the picture, 0 to 1. On an axis with rate 1 the size is the
    // percentage and the origin is midpoint x (1 - size): midpoint 1 at 25 gives 1 x 0.75 = 0.75.
    // An axis with rate 0 is shown in full, so -5 leaves width 0 but height 1.
    struct Case {
        Point midpoint, rate;
        float percentage;
        Rect fraction;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 50, {0, 0, 0.5f, 1}},       // grows from the left
        {{1, 0.5f}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},  // from the right
        {{0.5f, 0}, {0, 1}, 100, {0, 0, 1, 1}},         // from the bottom, full
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{0, 0.5f}, {1, 0}, 150, {0, 0, 1, 1}},  // clamped to 100
        {{0, 0.5f}, {1, 0}, -5, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        EXPECT_EQ(bar->visibleFraction(), c.fraction) << c.percentage;
    }
    // The progress action drives it to its end value exactly.
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 80));
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
}

}  // namespace
}  // namespace engine
