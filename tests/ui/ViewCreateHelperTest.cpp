/*
 * Builds pieces of the interface in a headless runtime and reads positions, sizes, scales and tags
 * back from the node tree, so no pixel is looked at. The first tests use the layers and written
 * art of WindowsFixture; the home HUD tests have their own fixture on the content build's art,
 * since their expected corners depend on the picture sizes. There build() sets the screen and then
 * creates the HUD, piece() finds a node in the layer or its batch, and cornerOf() turns it into
 * one comparable point. The fixture owns the button array that build() fills.
 */
#include "ui/ViewCreateHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "state/GameData.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/HomeViewTypes.h"

namespace {

using ViewCreateHelperTest = WindowsFixture;

// A star is 35 wide, and a smaller step is raised to that width. With 20 the stars start at 0, 35
// and 70, and the row is 70 + 35 = 105 wide; with 50 the step is used as given and the row is 2 *
// 50 + 35 = 135 wide.
TEST_F(ViewCreateHelperTest, StarRowKeepsItsMinimumGap) {
    engine::Layer* stars = ViewCreateHelper::createThreeStarLayer(20);
    EXPECT_EQ(stars->getContentSize(), (engine::Size{105, 35}));
    for (int tag : {1, 2, 3})
        EXPECT_EQ(stars->getChildByTag(tag)->getPosition(), (engine::Point{35.f * (tag - 1), 0}));
    EXPECT_EQ(ViewCreateHelper::createThreeStarLayer(50)->getContentSize(), (engine::Size{135, 35}));
}

// The two builders differ by more than the spelling of their names: createCommandDilaog takes the
// frame size, the panel rectangle and the close position, while createCommandDialog lays out a
// standard dialog.
TEST_F(ViewCreateHelperTest, SizedFrameDrawsTheInnerPanelOnlyWithAnArea) {
    std::vector<engine::MenuItem*> items;
    engine::Layer* layer = engine::Layer::create();
    // The panel rectangle is 100 high but 0 wide. One zero side is enough to leave it without an
    // area, so no inner panel is added.
    ViewCreateHelper::createCommandDilaog(layer, {}, items, {300, 200}, {}, {15, 40, 0, 100}, {260, 160});
    int panels = 0;
    for (engine::Node* child : layer->getChildren())
        panels += dynamic_cast<engine::Scale9Sprite*>(child) != nullptr;
    EXPECT_EQ(panels, 1);  // the frame alone
    EXPECT_EQ(layer->getChildByTag(ViewCreateHelper::kTitleTag)->getPosition(), (engine::Point{20, 176}));
    // The close item comes back through the vector and not inside a menu; putting it into one is
    // left to the caller.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getTag(), ViewCreateHelper::kCloseTag);
    EXPECT_EQ(items[0]->getPosition(), (engine::Point{260, 160}));

    items.clear();
    engine::Layer* standard = engine::Layer::create();
    ViewCreateHelper::createCommandDialog(standard, 0, {}, items);
    panels = 0;
    for (engine::Node* child : standard->getChildren())
        panels += dynamic_cast<engine::Scale9Sprite*>(child) != nullptr;
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(standard->getChildByTag(ViewCreateHelper::kTitleTag)->getPosition(), (engine::Point{20, 258}));
}

TEST_F(ViewCreateHelperTest, FittingAnEmptyNodeKeepsItsScale) {
    engine::Sprite* empty = engine::Sprite::create();
    ViewCreateHelper::fitTo(empty, 30, 30);
    EXPECT_FLOAT_EQ(empty->getScaleX(), 1);
    EXPECT_FLOAT_EQ(empty->getScaleY(), 1);
    engine::Sprite* gold = engine::Sprite::create("var/item/1.png");
    ViewCreateHelper::fitTo(gold, 36, 20);
    EXPECT_FLOAT_EQ(gold->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(gold->getScaleY(), 0.5f);
}

TEST_F(ViewCreateHelperTest, EffectButtonPieces) {
    engine::MenuItem* button = ViewCreateHelper::createEffectLayer({});
    engine::Node* stars = button->getChildByTag(200);
    EXPECT_EQ(stars->getPosition(), (engine::Point{7, 49}));
    // Content size does not include the node's own scale, so the drawn size is the product of the
    // two. The star row has to come out 64 x 20 whatever its unscaled size is.
    EXPECT_FLOAT_EQ(stars->getContentSize().width * stars->getScaleX(), 64);
    EXPECT_FLOAT_EQ(stars->getContentSize().height * stars->getScaleY(), 20);
    EXPECT_EQ(button->getChildByTag(102)->getPosition(), (engine::Point{19, 11}));
    EXPECT_EQ(button->getChildByTag(103)->getPosition(), (engine::Point{62, 9}));
    engine::Node* text = button->getChildByTag(101);
    EXPECT_FLOAT_EQ(text->getContentSize().height * text->getScale(), 16);
}

// The home HUD with the sample art of the content build.
class HomeViewTest : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(FARM_BINARY_DIR) + "/content/served/",
                                                        true);
        // The array comes from create() without a lasting owner, so it is retained for the whole
        // test; TearDown gives that reference back.
        buttons_ = engine::retained(engine::Array::create());
        LABEL_FNT_FILE = "fnt/labelFnt_Hant.fnt";
    }
    void TearDown() override {
        // The font name is a global and would otherwise carry over into later suites. The array
        // and the caches are emptied while the runtime is still up, which is why the base call
        // comes last.
        LABEL_FNT_FILE.clear();
        engine::releaseAndClear(buttons_);
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        HeadlessRuntime::TearDown();
    }
    // The HUD on a screen of that width (height 640, design 960 x 640 of fixed height).
    engine::Layer* build(float width) {
        // Screen and design are both 640 high, so the scale is 1 and a 1136-wide frame shows 1136
        // units across. The size has to be set before the HUD is built, because the pieces are
        // placed from the edges at that moment.
        director()->setFrameSize({width, 640});
        director()->setDesignResolutionSize({960, 640});
        engine::Layer* layer = engine::Layer::create();
        ViewCreateHelper::createHomeView(layer, buttons_);
        return layer;
    }
    // Looks among the layer's own children first and then in the batch, so a test need not know
    // which of them draws a piece. Null means that neither has the tag, or that there is no batch
    // at all.
    static engine::Node* piece(engine::Node* layer, int tag) {
        if (engine::Node* found = layer->getChildByTag(tag))
            return found;
        engine::Node* batch = layer->getChildByTag(home_view::kBatch);
        return batch ? batch->getChildByTag(tag) : nullptr;
    }

    engine::Array* buttons_ = nullptr;
};

// A corner of a piece's box.
enum class At { TopLeft, TopRight, BottomLeft, BottomRight };

// Works from the bounding box, which already includes scale and anchor, so pieces with different
// anchors can be compared. A box at (10, 20) of size 30 x 40 has its TopRight at (40, 60).
engine::Point cornerOf(const engine::Node* node, At at) {
    const engine::Rect box = node->boundingBox();  // the batch and the layer sit at the origin
    const bool right = at == At::TopRight || at == At::BottomRight;
    const bool top = at == At::TopLeft || at == At::TopRight;
    return {box.origin.x + (right ? box.size.width : 0), box.origin.y + (top ? box.size.height : 0)};
}

TEST_F(HomeViewTest, PiecesFollowTheirCornerOnEveryWidth) {
    using namespace home_view;
    struct Case {
        int tag;
        At corner;
        bool right;              // follows the right edge
        engine::Point expected;  // on a 960-wide screen
    };
    const Case cases[] = {
        {kSettingsButton, At::TopLeft, false, {12, 430}},
        {kBuyGoldButton, At::TopRight, true, {960, 638}},
        {kHeadFrame, At::TopLeft, false, {0, 640}},
        {kGranaryButton, At::TopLeft, false, {6, 562}},
        {kWarehouseButton, At::TopLeft, false, {6, 492}},
        {kChatButton, At::BottomLeft, false, {0, 188}},
        {kShopButton, At::BottomLeft, false, {0, 0}},
        {kPaperButton, At::BottomLeft, false, {186, 0}},
        {kFriendsButton, At::BottomLeft, false, {97, 0}},
        {kScreenshotButton, At::BottomRight, true, {960, 0}},
        {kBuyMoneyButton, At::TopRight, true, {960, 579}},
        {kVoucherButton, At::TopRight, true, {960, 474}},
        {kGoldLabel, At::TopLeft, true, {780, 621}},
        {kMoneyLabel, At::TopLeft, true, {780, 567}},
        {kPlayerPanel, At::TopLeft, false, {24, 627}},
        {kExpBar, At::TopLeft, false, {90, 614}},
        {kGranaryBar, At::TopLeft, false, {64, 540}},
    };
    for (float width : {960.0f, 1136.0f}) {
        SCOPED_TRACE(width);
        engine::Layer* layer = build(width);
        for (const Case& c : cases) {
            engine::Node* node = piece(layer, c.tag);
            ASSERT_NE(node, nullptr) << c.tag;
            // Pieces tied to the right edge move by the extra width, the others stay. At 1136 the
            // shift is 176, so the gold button's corner goes from (960, 638) to (1136, 638).
            const engine::Point expected = c.expected + engine::Point(c.right ? width - 960 : 0, 0);
            EXPECT_EQ(cornerOf(node, c.corner), expected) << c.tag;
        }
        // The advert button, drawn at 0.8, ends at the right edge below its top point.
        engine::Node* advert = piece(layer, kAdvertButton);
        EXPECT_FLOAT_EQ(advert->getScale(), 0.8f);
        EXPECT_FLOAT_EQ(cornerOf(advert, At::TopRight).x, width);
        engine::Node* label = piece(layer, kAdvertLabel);
        // Checked against the advert button and not the screen, so the label has to move along
        // with it on both widths.
        EXPECT_EQ(label->getPosition(), advert->getPosition() + engine::Point(-27, 0));
        EXPECT_FLOAT_EQ(label->getScale(), 0.56f);
        EXPECT_EQ(static_cast<engine::LabelBMFont*>(label)->getString(), "FREE DIAMOND");
    }
}

TEST_F(HomeViewTest, WarehouseBarTopLeftCornerSitsInItsPanelLikeTheGranaryBar) {
    engine::Layer* layer = build(960);
    engine::Node* bar = piece(layer, home_view::kWarehouseBar);
    EXPECT_EQ(bar->getAnchorPoint(), (engine::Point{0, 0}));  // it grows from its left end
    // y is counted down from the 640-high screen, which gives 472. With the anchor at the bottom
    // left, the node's own position is lower by the height of the bar.
    EXPECT_EQ(cornerOf(bar, At::TopLeft), (engine::Point{64, 640 - 168}));
}

TEST_F(HomeViewTest, ButtonsJoinTheArrayInTagOrderAndDrawThroughTheBatch) {
    engine::Layer* layer = build(960);
    ASSERT_EQ(buttons_->count(), 12u);
    engine::Node* batch = layer->getChildByTag(home_view::kBatch);
    ASSERT_NE(batch, nullptr);
    for (std::size_t i = 0; i < buttons_->count(); ++i) {
        auto* button = static_cast<engine::Node*>(buttons_->objectAtIndex(i));
        // The array index and the tag run in step, so a button's tag is its index plus
        // kFirstButton. Inserting a button in the middle shifts the tags expected of those after
        // it.
        EXPECT_EQ(button->getTag(), static_cast<int>(i) + home_view::kFirstButton);
        EXPECT_EQ(button->getParent(), batch);
    }
    EXPECT_LE(batch->getChildrenCount(), static_cast<std::size_t>(ViewCreateHelper::kHomeBatchCapacity));
    // The pieces the batch cannot draw sit in the layer.
    for (int tag :
         {home_view::kHeadFrame, home_view::kHeadImage, home_view::kLevelBadge, home_view::kExpLabel})
        EXPECT_EQ(layer->getChildByTag(tag)->getParent(), layer) << tag;
}

TEST_F(HomeViewTest, MissingArtLeavesItsPiecesOut) {
    // Has to come after SetUp, which added the served content, and before build(). With only the
    // writable directory to search, the HUD's pictures are not found, and the builder must cope
    // without a batch.
    engine::FileUtils::getInstance()->setSearchPaths({writablePath()});
    engine::Layer* layer = build(960);
    EXPECT_EQ(buttons_->count(), 0u);
    EXPECT_EQ(layer->getChildByTag(home_view::kBatch), nullptr);
    EXPECT_NE(layer->getChildByTag(home_view::kGoldLabel), nullptr);  // text needs no art
}

}  // namespace
