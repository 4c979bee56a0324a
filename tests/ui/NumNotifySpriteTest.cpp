/*
 * Checks a round-number badge: the digits are centred on a 36 x 36 picture, shrunk when too wide,
 * and rewritten only when the number changes. It also checks that fading the badge reaches the
 * digits without altering their colour, and that creation gives null when the badge picture is
 * missing. The fixture writes both atlases before a test creates a badge.
 */
#include "ui/NumNotifySprite.h"

#include <gtest/gtest.h>

#include "engine/core/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "tests/ui/UiFixture.h"
#include "ui/CustomerLabelAtlas.h"

namespace {

class NumNotifySpriteTest : public ui::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        writeHomeAtlas();
        writeDigitAtlas();
    }
};

TEST_F(NumNotifySpriteTest, NumberIsCentredAndShrunkToFit) {
    NumNotifySprite* badge = NumNotifySprite::create(3);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getContentSize(), engine::Size(36, 36));
    CustomerLabelAtlas* digits = badge->getLabel();
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "3");
    EXPECT_EQ(digits->getPosition(), engine::Point(18, 18));
    EXPECT_FLOAT_EQ(digits->getScale(), 1.0f);

    badge->setNum(12345);  // 80 points of digits
    // The digits are 16 points wide each, so five need 80, and the badge gives them 26.
    EXPECT_FLOAT_EQ(digits->getScale(), 26.0f / 80.0f);
    // A marker text written behind the badge's back: if the same number were drawn again, it would
    // be overwritten.
    digits->setString("changed elsewhere");
    badge->setNum(12345);  // the same number: nothing is redrawn
    EXPECT_EQ(digits->getString(), "changed elsewhere");
    badge->setNum(7);
    EXPECT_EQ(digits->getString(), "7");
    EXPECT_FLOAT_EQ(digits->getScale(), 1.0f);
}

TEST_F(NumNotifySpriteTest, FadingBadgeKeepsTheDigitsColour) {
    NumNotifySprite* badge = NumNotifySprite::create(4);
    ASSERT_NE(badge, nullptr);
    scene()->addChild(badge);
    badge->getLabel()->setColor({255, 255, 0});
    badge->runAction(engine::FadeTo::create(0.2f, 60));
    // Three frames end partway through the 0.2 s fade, long enough for the opacity to have dropped
    // below 255.
    stepFrames(3);
    EXPECT_LT(badge->getLabel()->getDisplayedOpacity(), 255);
    EXPECT_EQ(badge->getLabel()->getDisplayedColor(), (engine::Color3B{255, 255, 0}));
}

TEST_F(NumNotifySpriteTest, MissingBadgeImageGivesNull) {
    // The frame cache is emptied as well as the file removed; a cached frame would still let the
    // badge be created.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    std::filesystem::remove(writablePath() + "ui/home.plist");
    EXPECT_EQ(NumNotifySprite::create(1), nullptr);
}

}  // namespace
