/*
 * Checks which labels an item tip builds, where they sit in a 200 x 150 tip, and how the host
 * player's buildings alter the production time it shows. One tip is initialised repeatedly within
 * a test, so a later call has to replace what an earlier one left. The ids match the rows that the
 * shared fixture installs before the test starts.
 */
#include "ui/ItemInfoTip.h"

#include <gtest/gtest.h>

#include "engine/scene/LabelTTF.h"
#include "model/Building.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "tests/ui/ItemRowsFixture.h"

namespace {

using ItemInfoTipTest = ItemRowsFixture;

TEST_F(ItemInfoTipTest, TimeLineOnlyForItemsThatTakeTime) {
    ItemInfoTip* tip = ItemInfoTip::create();
    tip->initWithNameAndDesc(101, 200, 150);
    EXPECT_EQ(tip->getTimeLabel(), nullptr);
    EXPECT_EQ(tip->getNameLabel()->getPosition(), (engine::Point{100, 130}));
    EXPECT_EQ(tip->getDescLabel()->getPosition(), (engine::Point{100, 75}));
    EXPECT_FLOAT_EQ(tip->getDescLabel()->getDimensions().width, 190);

    // The row of 301 has a time of 60 s where 101 has 0, so the time label that was null a moment
    // ago must now exist.
    tip->initWithNameAndDesc(301, 200, 150);
    ASSERT_NE(tip->getTimeLabel(), nullptr);
    EXPECT_EQ(tip->getTimeLabel()->getString(), "01:00");
    EXPECT_EQ(tip->getTimeLabel()->getPosition(), (engine::Point{100, 40}));
}

TEST_F(ItemInfoTipTest, MachineWithAStarTimeBonusShowsTheShortenedTime) {
    mox::Player* host = mox::Player::create();
    host->addBuilding(Building::create(kMillId, 1, 0));
    GameData::getInstance()->setHostPlayer(host);
    ItemInfoTip* tip = ItemInfoTip::create();
    tip->initWithNameAndDesc(kMillGoods, 200, 150);
    ASSERT_NE(tip->getTimeLabel(), nullptr);
    EXPECT_EQ(tip->getTimeLabel()->getString(), "05:00") << "no star yet";

    // The 100 points just reach the single threshold in the mill's row, giving one star: 300 - 60
    // = 240 s, shown as 04:00.
    host->addBuildStarExp(kMillId, 100);
    tip->initWithNameAndDesc(kMillGoods, 200, 150);
    EXPECT_EQ(tip->getTimeLabel()->getString(), "04:00") << "300 s less 20 %";
    GameData::purgeGameState();
}

TEST_F(ItemInfoTipTest, CountOfTheIconForm) {
    ItemInfoTip* tip = ItemInfoTip::create();
    tip->initWithItemAndNum(101, 3, 60, 60);
    EXPECT_EQ(tip->getCountLabel()->getString(), "3");
    tip->changeNum(8);
    EXPECT_EQ(tip->getCountLabel()->getString(), "8");
    tip->showNumLabel(false);
    EXPECT_FALSE(tip->getCountLabel()->isVisible());
}

}  // namespace
