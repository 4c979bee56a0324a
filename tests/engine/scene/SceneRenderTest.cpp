// Draws a scene offscreen and checks pixels of every kind of node, then writes the screenshot.
#include <gtest/gtest.h>

#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

// Colours are packed as red, green, blue, alpha from the highest byte down, the layout that
// readPixel and pixelAt return.
constexpr std::uint32_t kBlack = 0x000000FF;
constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr std::uint32_t kBlue = 0x0000FFFF;
constexpr std::uint32_t kGreen = 0x00FF00FF;

class SceneRenderTest : public test::HeadlessRuntime {
protected:
    // The runtime has to exist before the renderer is attached to its director, and the renderer
    // before anything makes a texture.
    void SetUp() override {
        HeadlessRuntime::SetUp();
        FARM_REQUIRE_GL();
        Renderer::getInstance().attachTo(director());
        dir = writablePath();
        test::writePicture(dir + "red.png", 40, 40, {255, 0, 0, 255});
        test::writePicture(dir + "blue.png", 20, 20, {0, 0, 255, 255});
        test::writePicture(dir + "white.png", 100, 20, {255, 255, 255, 255});
        // The 10-pixel border of a 30 x 30 picture matches the default nine-slice thirds, so
        // corners and edges are one colour and the centre is another.
        test::writePicture(dir + "frame.png", 30, 30, {200, 200, 100, 255}, 10, {100, 50, 0, 255});
        test::writePicture(dir + "green.png", 100, 300, {0, 255, 0, 255});
        // An opaque black backdrop makes each uncovered pixel read as kBlack. It also costs one
        // draw call, which the batch test counts.
        scene()->addChild(LayerColor::create({0, 0, 0, 255}));
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp ended early, so there may be no context to
        // detach from.
        if (Renderer::getInstance().hasContext())
            Renderer::getInstance().detachFrom(director());
        TextureCache::getInstance().removeAllTextures();
        HeadlessRuntime::TearDown();
    }
    // Pixels that are bright (all channels above 200) or yellow inside a rectangle.
    int countPixels(const Rect& r, bool yellow) {
        // Label sizes may be fractional; the casts cut them down to whole pixels.
        Image area = Renderer::getInstance().readPixels(
            static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
            static_cast<int>(r.size.height));
        int n = 0;
        for (int y = 0; y < area.getHeight(); ++y) {
            for (int x = 0; x < area.getWidth(); ++x) {
                const std::uint32_t p = area.pixelAt(x, y);
                const unsigned r8 = p >> 24, g8 = (p >> 16) & 0xFF, b8 = (p >> 8) & 0xFF;
                // The two counts exclude each other, as blue must be below 60 for yellow and above
                // 200 for bright. Half-covered pixels at glyph edges over black count as neither.
                n += yellow ? (r8 > 200 && g8 > 200 && b8 < 60) : (r8 > 200 && g8 > 200 && b8 > 200);
            }
        }
        return n;
    }
    // y counts upwards from the bottom of the screen, as node positions do.
    std::uint32_t at(int x, int y) { return Renderer::getInstance().readPixel(x, y); }
    std::string dir;
};

TEST_F(SceneRenderTest, EveryKindOfNodeDrawsWhereItShould) {
    Node* root = scene();
    Sprite* red = Sprite::create(dir + "red.png");
    ASSERT_NE(red, nullptr);
    // A sprite is placed by its centre, so the 40 x 40 picture covers 30 to 70 on both axes.
    red->setPosition(Point(50, 50));
    root->addChild(red);

    SpriteBatchNode* batch = SpriteBatchNode::create(dir + "blue.png");
    for (int i = 0; i < 5; ++i) {
        Sprite* blue = Sprite::createWithTexture(batch->getTexture());
        // The centres are 30 apart and the pictures 20 wide: the first covers x 100 to 120 and the
        // second starts at 130, which leaves x = 125 in the gap.
        blue->setPosition(Point(110 + 30.0f * i, 50));
        batch->addChild(blue);
    }
    root->addChild(batch);

    LabelTTF* english = LabelTTF::create("Hello", "", 40);
    // With the anchor in the lower left corner, the label's position and content size form exactly
    // the rectangle whose pixels are counted below.
    english->setAnchorPoint(Point());
    english->setPosition(Point(300, 30));
    root->addChild(english);
    LabelTTF* chinese = LabelTTF::create("你好", "", 40);
    chinese->setColor({255, 255, 0});
    chinese->setAnchorPoint(Point());
    chinese->setPosition(Point(450, 30));
    root->addChild(chinese);

    Scale9Sprite* frame = Scale9Sprite::create(dir + "frame.png");
    frame->setPreferredSize(Size(200, 100));
    frame->setAnchorPoint(Point());
    frame->setPosition(Point(50, 150));
    root->addChild(frame);

    Sprite* grey = Sprite::create(dir + "red.png");
    grey->setShaderProgram(ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureGrey));
    grey->setPosition(Point(320, 200));
    root->addChild(grey);

    // A scrolled list: a tall green picture in a 100 x 100 view, clipped.
    ScrollView* list = ScrollView::create(Size(100, 100));
    Sprite* tall = Sprite::create(dir + "green.png");
    tall->setAnchorPoint(Point());
    list->getContainer()->addChild(tall);
    list->setContentSize(tall->getContentSize());
    // Moves the content down by 100, so the view shows heights 100 to 200 of the picture.
    // Unclipped it would cover y 50 to 350, so the probes at 140 and 260 are black only if
    // clipping works at both ends.
    list->setContentOffset(Point(0, -100));
    list->setPosition(Point(500, 150));
    root->addChild(list);

    ClippingNode* clip = ClippingNode::create();
    clip->setContentSize(Size(20, 20));
    clip->setPosition(Point(700, 200));
    Sprite* clipped = Sprite::create(dir + "red.png");
    clipped->setAnchorPoint(Point());
    // The picture is 40 x 40 and would reach (740, 240). The probe at (730, 230) lies inside it
    // but outside the 20 x 20 clip.
    clip->addChild(clipped);
    root->addChild(clip);

    ProgressTimer* bar = ProgressTimer::create(Sprite::create(dir + "white.png"));
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    bar->setAnchorPoint(Point());
    bar->setPosition(Point(700, 40));
    // Half of the 100-pixel bar ends at x = 750, between the probes at 720 and 780. The action
    // lasts one frame, so it is over after the two frames stepped below.
    bar->runAction(ProgressTo::create(1.0f / 30, 50));
    root->addChild(bar);

    stepFrames(2);

    EXPECT_TRUE(test::colorNear(at(50, 50), kRed));
    EXPECT_TRUE(test::colorNear(at(10, 10), kBlack));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(test::colorNear(at(110 + 30 * i, 50), kBlue)) << i;
    EXPECT_TRUE(test::colorNear(at(125, 50), kBlack));  // between two batched sprites

    // A lower bound on lit pixels shows that text was drawn without depending on the exact shapes
    // of the font's glyphs.
    EXPECT_GT(
        countPixels(Rect(300, 30, english->getContentSize().width, english->getContentSize().height), false),
        80);
    EXPECT_EQ(countPixels(Rect(300, 80, 100, 30), false), 0);
    EXPECT_GT(
        countPixels(Rect(450, 30, chinese->getContentSize().width, chinese->getContentSize().height), true),
        80);

    EXPECT_TRUE(test::colorNear(at(55, 155), 0x643200FF));   // corner
    EXPECT_TRUE(test::colorNear(at(55, 200), 0x643200FF));   // left edge, stretched
    EXPECT_TRUE(test::colorNear(at(150, 200), 0xC8C864FF));  // centre
    EXPECT_TRUE(test::colorNear(at(245, 245), 0x643200FF));  // opposite corner
    EXPECT_TRUE(test::colorNear(at(255, 200), kBlack));      // outside

    EXPECT_TRUE(test::colorNear(at(320, 200), 0x4C4C4CFF, 2));  // grey: 0.299 x 255

    EXPECT_TRUE(test::colorNear(at(550, 200), kGreen));
    EXPECT_TRUE(test::colorNear(at(550, 260), kBlack));  // above the view: clipped
    EXPECT_TRUE(test::colorNear(at(550, 140), kBlack));  // below the view

    EXPECT_TRUE(test::colorNear(at(710, 210), kRed));
    EXPECT_TRUE(test::colorNear(at(730, 230), kBlack));  // clipped to 20 x 20

    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    EXPECT_TRUE(test::colorNear(at(720, 50), 0xFFFFFFFF));
    EXPECT_TRUE(test::colorNear(at(780, 50), kBlack));

    const std::string screenshot = std::string(FARM_BINARY_DIR) + "/scene_render.png";
    bool written = false;
    // The request is only noted here; the picture is taken and the callback run with the next
    // frame, so written must stay in scope until then.
    Renderer::getInstance().requestScreenshot(screenshot, [&](bool ok) { written = ok; });
    stepFrames(1);
    EXPECT_TRUE(written);
    Image saved;
    ASSERT_TRUE(saved.initWithFile(screenshot));
    EXPECT_EQ(saved.getWidth(), 960);
    // Image rows count from the top while the screen's y counts from the bottom, so y = 50 is row
    // 640 - 1 - 50 = 589.
    EXPECT_EQ(saved.pixelAt(50, 640 - 1 - 50), kRed);
}

// Each character takes its own glyph of the map: a map of 4 x 3 glyphs, each of its own colour, and
// texts whose characters fall in every row and column.
TEST_F(SceneRenderTest, CharMapLabelDrawsTheGlyphOfEachCharacter) {
    constexpr int kGlyph = 10, kColumns = 4, kRows = 3;
    // Neighbouring cells differ by 20 in red and green, far more than the tolerance of 2, so a
    // wrong glyph can't pass. Cell 11 gives 240 and 20, still within a byte.
    auto glyphColor = [](int cell) {
        return Color4B{static_cast<std::uint8_t>(20 * cell + 20), static_cast<std::uint8_t>(240 - 20 * cell),
                       100, 255};
    };
    Image map(kGlyph * kColumns, kGlyph * kRows);
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        const Color4B c = glyphColor(cell);
        // Cells run left to right, then down: cell 6 is column 2, row 1, and is filled from (20,
        // 10).
        map.fillRect(cell % kColumns * kGlyph, cell / kColumns * kGlyph, kGlyph, kGlyph, c.r, c.g, c.b, c.a);
    }
    ASSERT_TRUE(map.saveToFile(dir + "chars.png"));
    // Subtracting first from a character gives its cell. "0369" uses cells 0, 3, 6 and 9, which
    // touch all four columns and all three rows; "/.9" starting at '.' uses 1, 0 and 11, the last
    // cell.
    struct Case {
        const char* text;
        int first;  // character code of glyph 0
    } cases[] = {{"0369", '0'}, {"47258", '0'}, {"/.9", '.'}};
    for (const Case& c : cases) {
        LabelAtlas* label = LabelAtlas::create(c.text, dir + "chars.png", kGlyph, kGlyph, c.first);
        ASSERT_NE(label, nullptr);
        label->setAnchorPoint(Point());
        label->setPosition(Point(300, 300));
        scene()->addChild(label);
        stepFrames(1);
        for (int i = 0; c.text[i]; ++i) {
            const Color4B want = glyphColor(c.text[i] - c.first);
            // Packs the colour in the byte order that readPixel returns.
            const std::uint32_t rgba = std::uint32_t(want.r) << 24 | std::uint32_t(want.g) << 16 |
                                       std::uint32_t(want.b) << 8 | want.a;
            // Samples the middle of each glyph, away from its borders: character 2 is read at
            // (325, 305).
            EXPECT_TRUE(test::colorNear(at(300 + kGlyph * i + kGlyph / 2, 300 + kGlyph / 2), rgba, 2))
                << c.text << " character " << i;
        }
        // Takes the label away so that the next text is drawn alone in the same place.
        label->removeFromParent();
    }
}

TEST_F(SceneRenderTest, BatchDrawsAllItsSpritesInOneCall) {
    SpriteBatchNode* batch = SpriteBatchNode::create(dir + "blue.png");
    for (int i = 0; i < 50; ++i) {
        // Each sprite is made from the batch's own texture; sharing it is what allows a single
        // draw call for all of them.
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        s->setPosition(Point(10.0f * i, 300));
        batch->addChild(s);
    }
    scene()->addChild(batch);
    stepFrames(1);
    // The background layer and the batch.
    EXPECT_EQ(Renderer::getInstance().getLastFrameDrawCalls(), 2u);
}

TEST_F(SceneRenderTest, RenderTextureKeepsWhatWasDrawnIntoIt) {
    RenderTexture* target = RenderTexture::create(64, 64);
    ASSERT_NE(target, nullptr);
    Sprite* red = Sprite::create(dir + "red.png");
    red->setPosition(Point(32, 32));
    // Drawing goes to the target only between this call and end. The clear to opaque blue gives
    // every pixel the sprite misses a known colour.
    target->beginWithClear(0, 0, 1, 1);
    // The sprite is drawn directly and never joins the scene. Centred at (32, 32) it covers 12 to
    // 52, so pixel (2, 2) keeps the clear colour.
    target->drawNode(red);
    target->end();
    Image image = target->newImage();
    ASSERT_EQ(image.getWidth(), 64);
    EXPECT_TRUE(test::colorNear(image.pixelAt(32, 32), kRed));
    EXPECT_TRUE(test::colorNear(image.pixelAt(2, 2), kBlue));
    EXPECT_TRUE(target->saveToFile(dir + "target.jpg"));
    // Shown through its sprite, the right way up.
    target->setPosition(Point(400, 400));
    scene()->addChild(target);
    stepFrames(1);
    // The 64 x 64 picture extends up and right from the target's position, so (432, 432) is its
    // centre and (402, 402) lies in its blue margin.
    EXPECT_TRUE(test::colorNear(at(432, 432), kRed));
    EXPECT_TRUE(test::colorNear(at(402, 402), kBlue));
}

}  // namespace
}  // namespace engine
