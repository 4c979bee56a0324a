/*
 * Checks a labelled image button in its three press styles, read through its select type: 0 scales
 * the item, 1 swaps the picture and recolours the label, and 2 swaps the picture only. Presses are
 * sent as touches through a menu in the scene, with frames stepped in between so that scale
 * actions can run. The other tests cover the optional shadow label and the greying of disabled
 * buttons.
 */
#include "ui/MenuItemImageLabel.h"

#include <gtest/gtest.h>

#include "engine/render/ShaderCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"
#include "ui/CustomerSprite.h"

namespace {

class MenuItemImageLabelTest : public ui::test::UiFixture {
protected:
    // The two default pictures must exist before an item is created without image names, since
    // such an item loads them itself. The plain picture has a different size, 100 x 40, which
    // tells the two cases apart.
    void SetUp() override {
        UiFixture::SetUp();
        writeArt(MenuItemImageLabel::kDefaultNormalImage, 135, 46);
        writeArt(MenuItemImageLabel::kDefaultSelectedImage, 135, 46);
        writeArt("ui/common/plain.png", 100, 40);
    }
    // A menu at the origin holding the item centred at (200, 200).
    void host(engine::MenuItem* item) {
        item->setPosition(200, 200);
        // With the menu at the origin, item positions and touch points are the same coordinates,
        // so a touch at (200, 200) hits the item's centre.
        engine::Menu* menu = engine::Menu::createWithItems({item});
        menu->setPosition(0, 0);
        scene()->addChild(menu);
    }
};

TEST_F(MenuItemImageLabelTest, SelectedImageSwapsAndRecoloursWithoutScaling) {
    int taps = 0;
    // Without image names the item uses the default pair and so starts as type 1.
    MenuItemImageLabel* item = MenuItemImageLabel::create(
        "OK", [&](engine::Ref*) { ++taps; }, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectType(), 1);
    EXPECT_EQ(item->getContentSize(), engine::Size(135, 46));
    engine::LabelTTF* label = item->getLabel();
    EXPECT_EQ(label->getContentSize(), engine::Size(135, 46));  // boxed to the image
    EXPECT_EQ(label->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(label->getColor(), MenuItemImageLabel::kReleasedLabelColor);
    EXPECT_EQ(label->getZOrder(), MenuItemImageLabel::kLabelZOrder);
    host(item);

    touchBegan({200, 200});
    // Enough frames for a scale action to show; the scale must still be 1 afterwards.
    stepFrames(5);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_EQ(label->getColor(), MenuItemImageLabel::kPressedLabelColor);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    touchEnded({200, 200});
    EXPECT_EQ(label->getColor(), MenuItemImageLabel::kReleasedLabelColor);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(taps, 1);

    // Type 2 only swaps the pictures.
    item->setSelectType(2);
    touchBegan({200, 200});
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(label->getColor(), MenuItemImageLabel::kReleasedLabelColor);
    touchEnded({200, 200});
    EXPECT_EQ(taps, 2);
}

TEST_F(MenuItemImageLabelTest, QuickPressesNeverDriftFromTheRestingScale) {
    int taps = 0;
    // The empty name means there is no selected picture to swap to, so the item falls back to type
    // 0 and answers a press by scaling.
    MenuItemImageLabel* item = MenuItemImageLabel::create(
        "go", "ui/common/plain.png", "", [&](engine::Ref*) { ++taps; }, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectType(), 0);
    // A plain label centred on the image.
    EXPECT_EQ(item->getLabel()->getPosition(), engine::Point(50, 20));
    // A resting scale other than 1 shows that the item returns to its own scale and not to a fixed
    // one.
    item->setScale(1.5f);
    host(item);

    // Each round leaves the item after a single frame, so the next press starts while the scale is
    // still moving. If the item took its current scale as the resting one at every press, the
    // value would slip further from 1.5 each time.
    for (int i = 0; i < 4; ++i) {
        touchBegan({200, 200});
        stepFrames(1);
        touchMoved({600, 600});  // off the item: released without activation
        stepFrames(1);
        touchEnded({600, 600});
    }
    EXPECT_FLOAT_EQ(item->getPressScale().restX(), 1.5f);
    // Letting go without activation eases the scale back over some frames, hence the wait before
    // it is compared.
    stepFrames(5);
    EXPECT_FLOAT_EQ(item->getScale(), 1.5f);

    touchBegan({200, 200});
    stepFrames(5);
    // A full press shrinks to 0.8 of the resting scale, here 1.5 * 0.8 = 1.2.
    EXPECT_FLOAT_EQ(item->getScale(), 1.5f * 0.8f);
    touchEnded({200, 200});
    EXPECT_FLOAT_EQ(item->getScale(), 1.5f);  // activation puts the resting scale back at once
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuItemImageLabelTest, ShadowLabelFollowsTextWhileShown) {
    MenuItemImageLabel* item = MenuItemImageLabel::create("a", "ui/common/plain.png", "", 0);
    ASSERT_NE(item, nullptr);
    // Switching the shadow off before there is one must not create it.
    item->setHasShadowLabel(false);
    EXPECT_EQ(item->getLabel1(), nullptr);
    item->setHasShadowLabel(true);
    engine::LabelTTF* shadow = item->getLabel1();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getPosition(), engine::Point(0, -1));
    EXPECT_EQ(shadow->getZOrder(), MenuItemImageLabel::kShadowZOrder);
    item->setString("b");
    item->setFontSize(14);
    EXPECT_EQ(shadow->getString(), "b");
    EXPECT_FLOAT_EQ(shadow->getFontSize(), 14);
    // Hiding the shadow keeps the label object, which is still read below, but cuts it off from
    // text changes: the main label moves on to "c" while the shadow stays at "b".
    item->setHasShadowLabel(false);
    item->setString("c");
    EXPECT_EQ(item->getLabel()->getString(), "c");
    EXPECT_EQ(shadow->getString(), "b");
}

TEST_F(MenuItemImageLabelTest, DisablingGreysOnlyWithoutADisabledImage) {
    writeArt("ui/common/off.png", 100, 40);
    MenuItemImageLabel* plain = MenuItemImageLabel::create("a", "ui/common/plain.png", "", 0);
    MenuItemImageLabel* withOff =
        MenuItemImageLabel::create("a", "ui/common/plain.png", "", "ui/common/off.png", 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(withOff, nullptr);
    plain->setEnabled(false);
    withOff->setEnabled(false);
    // The cast relies on the item building its normal picture as a CustomerSprite. With a disabled
    // picture of its own, the item shows that one and leaves the normal picture's colours alone.
    EXPECT_TRUE(static_cast<CustomerSprite*>(plain->getNormalImage())->isGray());
    EXPECT_FALSE(static_cast<CustomerSprite*>(withOff->getNormalImage())->isGray());
    EXPECT_TRUE(withOff->getDisabledImage()->isVisible());
    plain->setEnabled(true);
    EXPECT_FALSE(static_cast<CustomerSprite*>(plain->getNormalImage())->isGray());
}

}  // namespace
