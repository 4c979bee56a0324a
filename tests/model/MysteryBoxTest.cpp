/*
 * Checks opening a mystery box free or for money, and when the box is shown. openBox answers 1
 * when it opens, 2 when a free opening is not due and 3 when the money is short. Each of the two
 * boxes has its own next free time and opening count, while the draws use the host's randomKey.
 * Window calls go to a recorder, which shows what the player would have seen.
 */
#include "model/MysteryBox.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Integer.h"
#include "model/MysteryBoxConfig.h"
#include "tests/model/PlayerFixture.h"

namespace {

// Counts requests to buy money and keeps the piece count of each item window in order, so that a
// test can check the last one shown.
class BoxWindows : public RecordingWindows {
public:
    int money = 0;
    std::vector<int> shownCounts;
    void showBuyMoneyWindows() override { ++money; }
    void showGetItemWindow(const std::string&, int count) override { shownCounts.push_back(count); }
};

class MysteryBoxTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        boxWindows_ = new BoxWindows();
        // Done after the base setup, so that nothing installed there takes the place of this
        // recorder.
        WindowManagerSeam::replaceImplementation(boxWindows_);
    }

    MysteryBox* box(mox::Player* player) {
        // An empty object leaves the times and counts at their start values, so a free opening is
        // due at once.
        player->mySteryBox = MysteryBox::generateByAmf(amftree::object({}));
        return player->mySteryBox.get();
    }

    BoxWindows* boxWindows_ = nullptr;
};

TEST_F(MysteryBoxTest, FreeOpeningDrawsTheRandomTypesTable) {
    struct Case {
        int randomType;
        int gold;
        int money;
        int lastPieces;
    };
    // Key 12345 at level 5: table 6 gives 1:200, 8:1, 101:5, 201:3, 2:1; table 7 gives 8:2, 1:500,
    // 401:3, 2:2, 110010:2. Five draws each.
    for (Case c : {Case{0, 200, 1, 1}, Case{1, 500, 2, 2}}) {
        mox::Player* player = bareHost(5);
        player->randomType = c.randomType;
        player->randomKey = 12345;
        MysteryBox* mystery = box(player);
        EXPECT_EQ(mystery->openBox(false, MysteryBox::kOwnFarmBox, engine::Point{10, 20}), 1);
        EXPECT_EQ(player->gold, c.gold);
        EXPECT_EQ(player->money, c.money);
        // The key has moved by five draws, 12345 x 32 + 31.
        EXPECT_EQ(player->randomKey, 395071);
        EXPECT_EQ(mystery->nextOpenBoxTime1, static_cast<int>(kNow) + 86400);
        EXPECT_EQ(mystery->openTime1, 1);
        ASSERT_FALSE(boxWindows_->shownCounts.empty());
        EXPECT_EQ(boxWindows_->shownCounts.back(), c.lastPieces);
    }
}

TEST_F(MysteryBoxTest, FreeOpeningNotDueIsRefused) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    MysteryBox* mystery = box(player);
    // Ten seconds early is enough to refuse; the key stays and the call is reported as out of
    // step.
    mystery->nextOpenBoxTime2 = static_cast<int>(kNow) + 10;
    EXPECT_EQ(mystery->openBox(false, MysteryBox::kVisitBox, engine::Point{}), 2);
    EXPECT_EQ(player->randomKey, 12345);
    EXPECT_EQ(dialogs_->outOfStep, 1);
}

TEST_F(MysteryBoxTest, PaidOpeningsOfBoxTwoCountTwoEach) {
    mox::Player* player = bareHost(5);
    player->money = 10;
    MysteryBox* mystery = box(player);
    EXPECT_EQ(mystery->openBox(true, MysteryBox::kVisitBox, engine::Point{}), 1);
    EXPECT_EQ(mystery->openBox(true, MysteryBox::kVisitBox, engine::Point{}), 1);
    // Two paid openings at two each; a free opening counts one.
    EXPECT_EQ(mystery->openTime2, 4);
    EXPECT_EQ(dialogs_->outOfStep, 1);  // the second came inside the cool time; it still opens
    // 4 does not cover the price, so the box stays closed and the window for buying money is
    // requested.
    player->money = 4;
    EXPECT_EQ(mystery->openBox(true, MysteryBox::kVisitBox, engine::Point{}), 3);
    EXPECT_EQ(boxWindows_->money, 1);
}

TEST_F(MysteryBoxTest, ShownWhenFreeOrCooledDown) {
    mox::Player* player = bareHost(5);
    MysteryBox* mystery = box(player);
    // A free opening is far off, so only the cool time started by cancelOpen decides whether the
    // box is shown.
    mystery->nextOpenBoxTime1 = static_cast<int>(kNow) + 5000;
    EXPECT_EQ(mystery->cancelOpen(MysteryBox::kOwnFarmBox), 1);
    EXPECT_FALSE(mystery->canShoBox(MysteryBox::kOwnFarmBox));
    EXPECT_FALSE(mystery->canOpenFree(MysteryBox::kOwnFarmBox));
    advance(3600);
    // After 3600 s the free opening is still 1400 s away; the box is shown because it has cooled
    // down.
    EXPECT_TRUE(mystery->canShoBox(MysteryBox::kOwnFarmBox));
    // 3 is not the number of a box, so it is not shown.
    EXPECT_FALSE(mystery->canShoBox(3));
}

TEST_F(MysteryBoxTest, BoxWithoutItsDropTableOpensEmpty) {
    mox::Player* player = bareHost(5);
    auto* missing = engine::Array::create();
    missing->addObject(engine::Integer::create(999));
    GameConfig::getRow<MysteryBoxConfig>(MysteryBoxConfig::kRowId)->dropId = missing;
    MysteryBox* mystery = box(player);
    // A missing drop table does not refuse the opening: it counts, and one window reports 0
    // pieces.
    EXPECT_EQ(mystery->openBox(false, MysteryBox::kOwnFarmBox, engine::Point{}), 1);
    EXPECT_EQ(boxWindows_->shownCounts, std::vector<int>{0});
    EXPECT_EQ(mystery->openTime1, 1);
}

}  // namespace
