/*
 * Checks a money tag whose amount is right-aligned before an icon. Wide amounts are shrunk to a
 * fixed width, and digits and icon both move 3 points right; the next short amount must undo this.
 */
#include "ui/NumWithIconLayer.h"

#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"

namespace {

class NumWithIconLayerTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        writeDigitAtlas();
        writeArt(NumWithIconLayer::kBackgroundImage, 70, 31);
        writeArt(NumWithIconLayer::kMoneyIcon, 40, 40);
    }
};

TEST_F(NumWithIconLayerTest, WideAmountsShrinkAndShiftRightUntilTheNextNumber) {
    NumWithIconLayer* tag = NumWithIconLayer::create();
    ASSERT_NE(tag, nullptr);
    tag->initForMoneyBG(5);
    EXPECT_EQ(tag->getContentSize(), engine::Size(70, 31));
    EXPECT_FLOAT_EQ(tag->getIcon()->getScaleX() * 40, 19);
    CustomerLabelAtlas* digits = tag->getLabel();
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getAnchorPoint(), engine::Point(1, 0));
    EXPECT_EQ(digits->getTag(), NumWithIconLayer::kDigitsTag);

    // Digits are 16 points wide: 42 takes 32 * 0.8 = 25.6 points and fits into 33, while 100 would
    // take 38.4 and is scaled to 33 / 48 instead. Wide amounts follow each other and alternate
    // with short ones, so a shift added to the last position, rather than to the base of 32, would
    // show.
    struct Case {
        int amount;
        float scale;
        float nudge;
    } cases[] = {
        {5, 0.8f, 0}, {100, 33.0f / 48, 3}, {12345, 33.0f / 80, 3},
        {5, 0.8f, 0}, {42, 0.8f, 0},        {100, 33.0f / 48, 3},
    };
    for (const Case& c : cases) {
        tag->setNum(c.amount);
        EXPECT_EQ(digits->getString(), std::to_string(c.amount));
        EXPECT_FLOAT_EQ(digits->getScale(), c.scale) << c.amount;
        EXPECT_EQ(digits->getPosition(), engine::Point(32 + c.nudge, 8)) << c.amount;
        EXPECT_EQ(tag->getIcon()->getPosition(), engine::Point(42.5f + c.nudge, 15.5f)) << c.amount;
    }
}

}  // namespace
