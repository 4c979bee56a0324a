#include "ui/ViewCreateHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "tests/ui/WindowsFixture.h"

namespace {

using ViewCreateHelperTest = WindowsFixture;

TEST_F(ViewCreateHelperTest, StarRowKeepsItsMinimumGap) {
    engine::Layer* stars = ViewCreateHelper::createThreeStarLayer(20);
    EXPECT_EQ(stars->getContentSize(), (engine::Size{105, 35}));
    for (int tag : {1, 2, 3})
        EXPECT_EQ(stars->getChildByTag(tag)->getPosition(), (engine::Point{35.f * (tag - 1), 0}));
    EXPECT_EQ(ViewCreateHelper::createThreeStarLayer(50)->getContentSize(), (engine::Size{135, 35}));
}

TEST_F(ViewCreateHelperTest, SizedFrameDrawsTheInnerPanelOnlyWithAnArea) {
    std::vector<engine::MenuItem*> items;
    engine::Layer* layer = engine::Layer::create();
    ViewCreateHelper::createCommandDilaog(layer, {}, items, {300, 200}, {}, {15, 40, 0, 100}, {260, 160});
    int panels = 0;
    for (engine::Node* child : layer->getChildren())
        panels += dynamic_cast<engine::Scale9Sprite*>(child) != nullptr;
    EXPECT_EQ(panels, 1);  // the frame alone
    EXPECT_EQ(layer->getChildByTag(ViewCreateHelper::kTitleTag)->getPosition(), (engine::Point{20, 176}));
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
    EXPECT_FLOAT_EQ(stars->getContentSize().width * stars->getScaleX(), 64);
    EXPECT_FLOAT_EQ(stars->getContentSize().height * stars->getScaleY(), 20);
    EXPECT_EQ(button->getChildByTag(102)->getPosition(), (engine::Point{19, 11}));
    EXPECT_EQ(button->getChildByTag(103)->getPosition(), (engine::Point{62, 9}));
    engine::Node* text = button->getChildByTag(101);
    EXPECT_FLOAT_EQ(text->getContentSize().height * text->getScale(), 16);
}

}  // namespace
