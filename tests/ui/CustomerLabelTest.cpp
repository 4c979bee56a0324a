/*
 * Checks how a "have/need" pair of texts is coloured, centred and fitted to a width. Each case
 * creates the label, reads the two texts, then changes the numbers on the same label to see that
 * colour and scale are worked out afresh.
 */
#include "ui/CustomerLabel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/LabelTTF.h"
#include "tests/ui/UiFixture.h"

namespace {

class CustomerLabelTest : public ui::test::UiFixture {};

TEST_F(CustomerLabelTest, PairIsCentredAndRedWhileShort) {
    CustomerLabel* label = CustomerLabel::create(5, 10, 100);
    ASSERT_NE(label, nullptr);
    engine::LabelTTF* have = label->getHaveLabel();
    engine::LabelTTF* need = label->getNeedLabel();
    EXPECT_EQ(have->getString(), "5");
    EXPECT_EQ(need->getString(), "/10");
    EXPECT_EQ(have->getColor(), CustomerLabel::kShortColor);
    EXPECT_EQ(need->getColor(), CustomerLabel::kTextColor);
    EXPECT_FLOAT_EQ(have->getFontSize(), CustomerLabel::kFontSize);

    // The default font at 16 points: "5" is 10 wide, "/10" 25, the line 19 high.
    EXPECT_EQ(have->getContentSize(), engine::Size(10, 19));
    EXPECT_FLOAT_EQ(need->getContentSize().width, 25);
    // The texts are 10 + 25 = 35 wide, which leaves (100 - 35) / 2 = 32.5, cut to 32. The second
    // text follows directly at 32 + 10 = 42.
    EXPECT_EQ(have->getPosition(), engine::Point(32, 0));
    EXPECT_EQ(need->getPosition(), engine::Point(42, 0));
    EXPECT_EQ(label->getContentSize(), engine::Size(100, 19));

    label->setNum(10, 10, 0);  // keeps the width
    // Having exactly what is needed is not short; only less than needed turns the text red.
    EXPECT_EQ(have->getColor(), CustomerLabel::kTextColor);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 100);
    label->setNum(11, 10, -5);
    EXPECT_EQ(have->getColor(), CustomerLabel::kTextColor);
}

TEST_F(CustomerLabelTest, WideTextsAreScaledToExactlyTheWidth) {
    CustomerLabel* label = CustomerLabel::create(123456, 7890123, 40);
    ASSERT_NE(label, nullptr);
    engine::LabelTTF* have = label->getHaveLabel();
    engine::LabelTTF* need = label->getNeedLabel();
    // Widths are cut to whole units before the scale is taken. Widths of 60 and 80, for example,
    // would give 40 / 140, about 0.286, for both texts.
    const float w1 = std::trunc(have->getContentSize().width);
    const float w2 = std::trunc(need->getContentSize().width);
    const float scale = 40 / (w1 + w2);
    EXPECT_FLOAT_EQ(have->getScale(), scale);
    EXPECT_FLOAT_EQ(need->getScale(), scale);
    EXPECT_EQ(have->getPosition(), engine::Point(0, 0));
    // The second text's left edge plus its scaled width ends exactly at the limit.
    EXPECT_FLOAT_EQ(need->getPositionX() + w2 * need->getScale(), 40);

    // Fitting again afterwards draws at full size, centred.
    label->setNum(1, 2, 0);
    EXPECT_FLOAT_EQ(have->getScale(), 1);
    // The width is still 40, so a short pair leaves a margin on the left.
    EXPECT_GT(have->getPositionX(), 0);
}

}  // namespace
