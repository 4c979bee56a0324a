/*
 * Checks a widget that shows an item picture together with a count, or with a have/need pair, in
 * its various init forms. The tests initialise a widget, read back its labels, colours, scales and
 * positions, then often change the number or call another init form on the same object. Expected
 * positions are worked out from the measured label sizes, so they hold for whatever font is in
 * use. Two forms depend on more than their arguments: the selection cells look at the item's
 * storage kind and at the host player's stock.
 */
#include "ui/ItemNameWithNum.h"

#include <gtest/gtest.h>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "tests/ui/ItemRowsFixture.h"

namespace {

class ItemNameWithNumTest : public ItemRowsFixture {
protected:
    // The label after the have label (the need text).
    static engine::LabelTTF* needLabel(ItemNameWithNum* widget) {
        // Finds the need text by its place among the children, directly after the have label, and
        // casts it unchecked; another node put between the two would be taken for it. Stopping one
        // short of the end keeps children[i + 1] in range, and a have label that is last or absent
        // gives null.
        const auto& children = widget->getChildren();
        for (std::size_t i = 0; i + 1 < children.size(); ++i) {
            if (children[i] == widget->getHaveLabel())
                return static_cast<engine::LabelTTF*>(children[i + 1]);
        }
        return nullptr;
    }
};

TEST_F(ItemNameWithNumTest, HaveBelowNeedIsRedAndShortTextsAreCentred) {
    ItemNameWithNum* widget = ItemNameWithNum::create();
    widget->initWithItemNumAndNeedNum1(101, 3, 5, 80, 80);
    EXPECT_EQ(widget->getHaveLabel()->getString(), "3");
    EXPECT_EQ(widget->getHaveLabel()->getColor(), (engine::Color3B{255, 0, 0}));
    ASSERT_NE(needLabel(widget), nullptr);
    EXPECT_EQ(needLabel(widget)->getString(), "/5");
    EXPECT_EQ(needLabel(widget)->getColor(), (engine::Color3B{0, 0, 0}));
    // The two texts are centred as one block with a one-point gap. If they came to 31 points
    // together, the block would start at floor((80 - 31) / 2) = 24, and the need text would follow
    // one point after the have text ends.
    const float haveWidth = widget->getHaveLabel()->getContentSize().width;
    const float total = haveWidth + 1 + needLabel(widget)->getContentSize().width;
    const float shift = std::floor((80 - total) / 2);
    EXPECT_FLOAT_EQ(widget->getHaveLabel()->getPositionX(), shift);
    EXPECT_FLOAT_EQ(needLabel(widget)->getPositionX(), shift + haveWidth + 1);
    const float labelHeight = widget->getHaveLabel()->getContentSize().height;
    // The 80 x 80 picture stands on top of the text row, so the widget grows by the label's height
    // and the picture's centre rises from 40 by the same amount.
    EXPECT_EQ(widget->getContentSize(), (engine::Size{80, 80 + labelHeight}));
    EXPECT_EQ(widget->getIcon()->getPosition(), (engine::Point{40, 40 + labelHeight}));

    // Equal counts as enough: 5 of 5 is black, and red needs have to be strictly below need.
    widget->initWithItemNumAndNeedNum1(101, 5, 5, 80, 80);
    EXPECT_EQ(widget->getHaveLabel()->getColor(), (engine::Color3B{0, 0, 0}));
}

TEST_F(ItemNameWithNumTest, ChangeNumRewritesTheHaveCountWithItsColourRule) {
    ItemNameWithNum* widget = ItemNameWithNum::create();
    // The need text must move whenever the have text changes width. The gap is scaled along with
    // the text: a have label at x = 10, 20 points wide at scale 0.5 with a gap of 1, puts the need
    // text at 10 + 21 * 0.5 = 20.5.
    auto expectFollows = [&](float gap) {
        EXPECT_FLOAT_EQ(
            needLabel(widget)->getPositionX(),
            widget->getHaveLabel()->getPositionX() +
                (widget->getHaveLabel()->getContentSize().width + gap) * widget->getHaveLabel()->getScale());
    };
    widget->initWithItemNumAndNeedNum1(101, 3, 5, 80, 80);
    // The need of 5 is remembered from the init call, so 12 turns the text black and 4 turns it
    // red again.
    widget->changeNum(12);
    EXPECT_EQ(widget->getHaveLabel()->getString(), "12");
    EXPECT_EQ(widget->getHaveLabel()->getColor(), (engine::Color3B{0, 0, 0}));
    expectFollows(1);
    widget->changeNum(4);
    EXPECT_EQ(widget->getHaveLabel()->getColor(), (engine::Color3B{255, 0, 0}));
    expectFollows(1);

    widget->initWithItemNumAndNeedNum2(101, 9, 5, 40, 40);
    widget->changeNum(1);
    EXPECT_EQ(widget->getHaveLabel()->getString(), "1");
    EXPECT_EQ(widget->getHaveLabel()->getColor(), (engine::Color3B{255, 0, 0}));
    // This form sets the need text directly against the have text, without the one-point gap of
    // the form before.
    expectFollows(0);

    widget->initWithItemNumAndNeedNum(101, 9, 5, 40, 40);
    widget->changeNum(1);
    EXPECT_EQ(widget->getHaveLabel()->getString(), "1");
    EXPECT_EQ(widget->getHaveLabel()->getColor(), (engine::Color3B{0, 0, 0})) << "the boxed form stays black";
}

TEST_F(ItemNameWithNumTest, WideNumbersShrinkToTheWidth) {
    ItemNameWithNum* widget = ItemNameWithNum::create();
    widget->initWithItemNumAndNeedNum3("var/item/1.png", 123456, 9876543, 40, 40);
    engine::LabelTTF* have = widget->getHaveLabel();
    // Both texts and the gap share one scale, so a total of 80 points would be drawn at 0.5 and
    // end exactly at 40. The assertion on the total makes sure the numbers really are too wide;
    // otherwise the shrinking would not be exercised.
    const float total = have->getContentSize().width + 1 + needLabel(widget)->getContentSize().width;
    ASSERT_GT(total, 40);
    EXPECT_FLOAT_EQ(have->getScale(), 40 / total);
    EXPECT_FLOAT_EQ(have->getPositionX(), 0);
    EXPECT_NEAR(
        needLabel(widget)->getPositionX() + needLabel(widget)->getContentSize().width * have->getScale(), 40,
        0.01);
}

TEST_F(ItemNameWithNumTest, SelectionCellsCountOnlyStoredGoods) {
    ItemNameWithNum* cell = ItemNameWithNum::create();
    // The fixture gives 101 and 201 the storage kinds 1 and 2, which show a count, and 301 the
    // kind 3, which does not. The same cell is reused, so the count label of the earlier item must
    // be gone after the init with 301.
    for (int id : {101, 201}) {
        cell->initWithItemAndNumForSelect(id, 4);
        ASSERT_NE(cell->getFntLabel(), nullptr) << id;
        EXPECT_EQ(cell->getFntLabel()->getString(), "x4");
        // The count is scaled to a height of 22 points whatever the font's own height.
        EXPECT_FLOAT_EQ(cell->getFntLabel()->getContentSize().height * cell->getFntLabel()->getScale(), 22);
        EXPECT_EQ(cell->getFntLabel()->getPosition(), (engine::Point{96, 0}));
        EXPECT_EQ(cell->getContentSize(), (engine::Size{100, 90}));
    }
    cell->initWithItemAndNumForSelect(301, 4);
    EXPECT_EQ(cell->getFntLabel(), nullptr);
    cell->initWithItemAndNumForSelect1(101, 2);
    // Here the count hangs from the top right corner, 4 points in from both edges of the 100 x 90
    // cell, instead of sitting at the bottom.
    EXPECT_EQ(cell->getFntLabel()->getPosition(), (engine::Point{96, 86}));
    EXPECT_EQ(cell->getFntLabel()->getAnchorPoint(), (engine::Point{1, 1}));
}

TEST_F(ItemNameWithNumTest, SelectionCellFollowsTheHostsStock) {
    mox::Player* host = mox::Player::create();
    GameData::getInstance()->setHostPlayer(host);
    ItemNameWithNum* cell = ItemNameWithNum::create();
    cell->initWithItemAndNumForSelect(101, 0);
    scene()->addChild(cell);
    // Nothing calls the cell directly: it starts at 0 and must pick up the 6 items by itself. It
    // is in the scene and a frame is stepped before the text is read.
    host->addItems(101, 6, false);
    stepFrames(1);
    EXPECT_EQ(cell->getFntLabel()->getString(), "x6");
    GameData::purgeGameState();
}

TEST_F(ItemNameWithNumTest, ImageLayoutsPlaceTheCount) {
    const struct {
        int layout;
        engine::Point at;
        engine::Point anchor;
        bool widened;
    } cases[] = {
        {0, {-5, 0}, {1, 0}, true},
        {1, {0, 40}, {0, 1}, false},
        {2, {45, 0}, {0, 0}, true},
        {4, {0, 0}, {0, 1}, false},
    };
    ItemNameWithNum* widget = ItemNameWithNum::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        widget->initWithSpAndNum("var/item/2.png", 12, 40, 40, c.layout, 5, true);
        engine::LabelTTF* label = widget->getTextLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "x12");
        EXPECT_EQ(label->getPosition(), c.at);
        EXPECT_EQ(label->getAnchorPoint(), c.anchor);
        const float width = c.widened ? std::floor(40 + 5 + label->getContentSize().width) : 40;
        EXPECT_EQ(widget->getContentSize(), (engine::Size{width, 40}));
        EXPECT_FLOAT_EQ(widget->getIcon()->getScaleX(), 1);  // 40 x 40 image fitted to 40 x 40
    }
    // The label from the last pass of the loop must not survive this call.
    widget->initWithSpAndNum("var/item/2.png", 12, 40, 40, 3, 5, false);
    EXPECT_EQ(widget->getTextLabel(), nullptr);

    // The two axes are fitted separately: a 40 x 40 picture in an 80 x 20 box is stretched by 2
    // across and 0.5 down. A later number change keeps the "x" prefix.
    widget->initWithSpAndNumInFnt("var/item/2.png", 7, 80, 20, 2, 4, true);
    widget->changeNum(9);
    EXPECT_EQ(widget->getFntLabel()->getString(), "x9");
    EXPECT_EQ(widget->getNum(), 9);
    EXPECT_FLOAT_EQ(widget->getIcon()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(widget->getIcon()->getScaleY(), 0.5f);
}

// An id with neither a row nor a picture of its own shows the default picture.
TEST_F(ItemNameWithNumTest, MissingImageShowsTheDefaultPicture) {
    ItemNameWithNum* widget = ItemNameWithNum::create();
    widget->initWithItemAndNum(999, 3, 50, 50);
    EXPECT_EQ(ItemNameWithNum::itemImage(999), GameConfig::kDefaultImage);
    EXPECT_NE(widget->getIcon(), nullptr);
    EXPECT_EQ(widget->getTextLabel()->getString(), "3");
}

}  // namespace
