/*
 * Checks how a button fits a bitmap-font label onto its image, and what happens to its scale when
 * it is activated. The label's scale is a chosen factor, lowered when the text would be wider than
 * the image less ten points. The tests cover images too narrow for that margin, no image at all
 * and a font that cannot be loaded.
 */
#include "ui/MenuItemImageLabelFnt.h"

#include <gtest/gtest.h>

#include "engine/scene/LabelBMFont.h"
#include "tests/ui/UiFixture.h"

namespace {

class MenuItemImageLabelFntTest : public ui::test::UiFixture {};

TEST_F(MenuItemImageLabelFntTest, WideLabelsShrinkToTheImageLessTenPoints) {
    writeArt("ui/dialog/btn.png", 135, 40);
    MenuItemImageLabelFnt* item =
        MenuItemImageLabelFnt::create(std::string(15, 'w'), "ui/dialog/btn.png", {});
    ASSERT_NE(item, nullptr);
    engine::LabelBMFont* label = item->getLabel();
    // In the test font a "w" is 10 points wide, so 15 of them need 150 points while the 135-point
    // image leaves 125.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150);
    EXPECT_FLOAT_EQ(label->getScale(), 125.0f / 150.0f);
    EXPECT_EQ(label->getPosition(), engine::Point(67.5f, 20));
    EXPECT_EQ(label->getZOrder(), MenuItemImageLabelFnt::kLabelZOrder);

    // At 0.7 the 150 points shrink to 105, which fits into 125, so the factor is used as it is.
    // Shorter texts must not be enlarged beyond it.
    item->setStringLabelFactor(0.7f);
    EXPECT_FLOAT_EQ(label->getScale(), 0.7f);
    item->setString(std::string(10, 'w'));  // 100 points fit
    EXPECT_FLOAT_EQ(label->getScale(), 0.7f);
    item->setString(std::string(12, 'w'));  // 120 fits too
    EXPECT_FLOAT_EQ(label->getScale(), 0.7f);
}

TEST_F(MenuItemImageLabelFntTest, LabelSitsLowerOnTheWideButtonImage) {
    writeArt(MenuItemImageLabelFnt::kLowLabelImage, 142, 40);
    MenuItemImageLabelFnt* item =
        MenuItemImageLabelFnt::create("agree", MenuItemImageLabelFnt::kLowLabelImage, {});
    ASSERT_NE(item, nullptr);
    // The centre of the 142 x 40 image is (71, 20); on this image the label sits 3 points lower.
    EXPECT_EQ(item->getLabel()->getPosition(), engine::Point(71, 17));
}

TEST_F(MenuItemImageLabelFntTest, WithoutAnImageTheLabelKeepsItsFactor) {
    MenuItemImageLabelFnt* item = MenuItemImageLabelFnt::create("abc", "", {});
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->getLabel()->getScale(), 1.0f);
}

TEST_F(MenuItemImageLabelFntTest, ImageNarrowerThanItsMarginsDoesNotMirrorTheLabel) {
    // Less the ten points, these widths leave -6 and 0. Used as a fitting width, the first would
    // give a negative scale, which flips the text, and the second would make it vanish.
    for (int width : {4, 10}) {
        const std::string image = "ui/dialog/thin" + std::to_string(width) + ".png";
        writeArt(image, width, 40);
        MenuItemImageLabelFnt* item = MenuItemImageLabelFnt::create("abc", image, {});
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->getLabel()->getScale(), 1.0f) << width;
    }
}

TEST_F(MenuItemImageLabelFntTest, MissingLabelFontFailsCreation) {
    LABEL_FNT_FILE = "fnt/missing.fnt";
    EXPECT_EQ(MenuItemImageLabelFnt::create("a", "", {}), nullptr);
}

TEST_F(MenuItemImageLabelFntTest, ActivationRestoresTheScaleBeforeCalling) {
    writeArt("ui/dialog/btn.png", 135, 40);
    float scaleSeen = 0;
    // Declared before the create call because the callback captures it by reference and reads it
    // only on activation.
    MenuItemImageLabelFnt* item = nullptr;
    item = MenuItemImageLabelFnt::create("a", "ui/dialog/btn.png",
                                         [&](engine::Ref*) { scaleSeen = item->getScale(); });
    item->selected();
    // Stands for a press animation caught halfway. Activation has to stop the running action and
    // put the scale back to 1 first, or the callback would see 0.9.
    item->setScale(0.9f);  // mid-press
    item->activate();
    EXPECT_FLOAT_EQ(scaleSeen, 1.0f);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
}

}  // namespace
