// The countdown bubble over a building of the rich sample farm: its countdown and close, its place,
// its speed-up button (one tap, two taps, the tutorial's armed button, a cancelled touch) and the
// adventurer form.
#include "world/ShowCreateTime.h"

#include <gtest/gtest.h>

#include "model/PlayerExploreNPC.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "model/ExploreManager.h"
#include "world/MapScrollView.h"

namespace {

using buildings_test::BuildingsFixture;

constexpr int kDairy = 115;  // a machine under construction, 1800 s, 120 s a unit of money
constexpr int kSecondConfirmBit = 7;

class ShowCreateTimeTest : public BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        loadFarm("rich");
        dairy_ = layerOf(kDairy);
        centreOn(72, 51);
        stepFrames(1);
    }
    // The construction started `ago` seconds before now.
    void startedAgo(int ago) {
        dairy_->getBuilding()->status = Building::kUnderConstruction;
        dairy_->getBuilding()->createTime = static_cast<int>(GameData::getInstance()->secondNow()) - ago;
    }
    ShowCreateTime* open() {
        home_->showBuildCreateTime(dairy_);
        return home_->getCreateTimeView();
    }
    // The player's switch: the speed-up takes one tap, or two.
    void oneTapSpeedUps() { host_->notifyOption |= 1 << kSecondConfirmBit; }
    void twoTapSpeedUps() { host_->notifyOption &= ~(1 << kSecondConfirmBit); }
    engine::Point buttonOnScreen(ShowCreateTime* bubble) {
        MenuItemSingleImage* button = bubble->getSpeedUpButton();
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }

    BuildingLayer* dairy_ = nullptr;
};

TEST_F(ShowCreateTimeTest, ConstructionBubbleCountsDownAndClosesInTheFrameItsTimeEnds) {
    startedAgo(1795);
    ShowCreateTime* bubble = open();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getMode(), ShowCreateTime::kConstructionMode);
    EXPECT_EQ(bubble->getNameText(), row(10010)->getName());
    stepFrames(1);
    EXPECT_EQ(bubble->getTimeText(), stringFromTimeR(dairy_->getBuilding()->needTimeToBuildFinish(), false));
    EXPECT_EQ(bubble->getShownPrice(), 1);
    tutorial_->subStage = 3;
    // Closing from its own update: frame by frame, the bubble goes in the frame the time reaches 0.
    for (int frame = 0; frame < 300; ++frame) {
        stepFrames(1);
        const bool over = dairy_->getBuilding()->needTimeToBuildFinish() == 0;
        ASSERT_EQ(home_->getCreateTimeView() == nullptr, over) << "frame " << frame;
        if (over)
            break;
    }
    EXPECT_EQ(home_->getCreateTimeView(), nullptr);
    EXPECT_EQ(tutorial_->calls, std::vector<std::string>{"next"});
    stepFrames(2);
}

TEST_F(ShowCreateTimeTest, QuietTutorialStagesCloseWithoutAdvancing) {
    startedAgo(1800);
    tutorial_->subStage = 1650;
    open();
    stepFrames(1);
    EXPECT_EQ(home_->getCreateTimeView(), nullptr);
    EXPECT_TRUE(tutorial_->calls.empty());
}

TEST_F(ShowCreateTimeTest, ABubbleNearTheLeftEdgeScrollsItsAnchorOneHundredFiftyPointsIn) {
    startedAgo(10);
    MapScrollView* view = grid_->getScrollView();
    const engine::Rect box = GameMapUtil::getScreenRect(engine::Rect(71, 50, 3, 3));
    // Push the dairy's bottom centre to x = 40.
    view->getContainer()->setPosition(view->getContentOffset() + engine::Point(40 - (box.getMidX()), 0));
    stepFrames(1);
    ShowCreateTime* bubble = open();
    ASSERT_NE(bubble, nullptr);
    stepSeconds(0.6);
    const engine::Rect moved = GameMapUtil::getScreenRect(engine::Rect(71, 50, 3, 3));
    EXPECT_NEAR(moved.getMidX(), 150, 1);
    // The bubble stands centred under the building, as placed before the scroll.
    EXPECT_NEAR(bubble->getPosition().x + bubble->getContentSize().width / 2, 150, 1);
}

TEST_F(ShowCreateTimeTest, SpeedUpButtonFinishesTheConstructionButNeverOnACancelledTouch) {
    oneTapSpeedUps();
    startedAgo(100);
    ShowCreateTime* bubble = open();
    ASSERT_NE(bubble, nullptr);
    ASSERT_FALSE(bubble->getSpeedUpButton()->needSecondConfirm());
    const std::size_t before = queued().size();
    touchBegan(buttonOnScreen(bubble));
    touchCancelled(buttonOnScreen(bubble));
    EXPECT_EQ(queued().size(), before);
    EXPECT_EQ(dairy_->getBuilding()->status, Building::kUnderConstruction);
    tap(buttonOnScreen(bubble));
    EXPECT_EQ(queued().back(), "10005|115");
    EXPECT_EQ(dairy_->getBuilding()->status, Building::kBuilt);
    stepFrames(1);
    EXPECT_EQ(home_->getCreateTimeView(), nullptr);  // nothing left to count
}

TEST_F(ShowCreateTimeTest, TwoTapButtonStandsArmedDuringTheTutorialSoOneTapSpeedsUp) {
    twoTapSpeedUps();
    startedAgo(100);
    ShowCreateTime* bubble = open();
    MenuItemSingleImage* button = bubble->getSpeedUpButton();
    ASSERT_TRUE(button->needSecondConfirm());
    const std::size_t before = queued().size();
    tap(buttonOnScreen(bubble));  // outside the tutorial: the first tap only arms
    EXPECT_EQ(queued().size(), before);
    EXPECT_TRUE(button->isInsecondConfirm());
    stepSeconds(MenuItemSingleImage::kSecondConfirmSeconds + 0.5);
    EXPECT_FALSE(button->isInsecondConfirm());

    tutorial_->subStage = 3;
    stepFrames(1);
    EXPECT_TRUE(button->isInsecondConfirm());
    tap(buttonOnScreen(bubble));
    EXPECT_EQ(queued().back(), "10005|115");
}

TEST_F(ShowCreateTimeTest, ARoutingOwnerHitsTheButtonArmingThenFiring) {
    twoTapSpeedUps();
    startedAgo(100);
    ShowCreateTime* bubble = open();
    const engine::Point button = buttonOnScreen(bubble);
    EXPECT_FALSE(bubble->isClickInBtn(button + engine::Point(0, 200)));
    EXPECT_FALSE(bubble->isClickInBtn(button));  // arms
    EXPECT_TRUE(bubble->isClickInBtn(button));   // was armed: fires
    EXPECT_EQ(queued().back(), "10005|115");
}

TEST_F(ShowCreateTimeTest, ProductionBubbleNamesTheProduct) {
    Building* mill = layerOf(128)->getBuilding();  // the feed mill making chicken feed
    mill->productTime = static_cast<int>(GameData::getInstance()->secondNow());
    home_->showBuildCreateTime(layerOf(128));
    ShowCreateTime* bubble = home_->getCreateTimeView();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getMode(), ShowCreateTime::kProductionMode);
    EXPECT_EQ(bubble->getNameText(), mill->getProductName());
    EXPECT_EQ(bubble->getTimeText(), stringFromTimeR(mill->needTimeToProductFinish(), false));
    // Its speed-up goes to the machine's manager (the base answers nothing).
    oneTapSpeedUps();
    tap(buttonOnScreen(bubble));
    EXPECT_NE(home_->getCreateTimeView(), nullptr);
}

// The explorations' speed-ups, recorded.
class Explorations : public ExploreManager {
public:
    std::vector<int> speedUps;
    int speedExploreAction(Building* building) override {
        speedUps.push_back(building->gid);
        return 1;
    }
};

TEST_F(ShowCreateTimeTest, AnExplorationBubbleSpeedsUpTheExplorationAndClosesWhenNoneRuns) {
    auto* explorations = new Explorations();
    ExploreManager::replaceInstance(explorations);
    oneTapSpeedUps();
    home_->showExporeTime(dairy_);
    ShowCreateTime* bubble = home_->getCreateTimeView();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getMode(), ShowCreateTime::kExplorationMode);
    EXPECT_EQ(bubble->getNameText(), "Exploring");
    EXPECT_EQ(bubble->getTimeText(), stringFromTimeR(0, false));
    tap(buttonOnScreen(bubble));
    EXPECT_EQ(explorations->speedUps, std::vector<int>{kDairy});
    // No exploration runs at the dairy: the first frame closes the bubble.
    stepFrames(1);
    EXPECT_EQ(home_->getCreateTimeView(), nullptr);
    ExploreManager::Destory();
}

TEST_F(ShowCreateTimeTest, AnAdventurersBubbleHidesWhenItsCoolDownIsOver) {
    ShowCreateTime* bubble = ShowCreateTime::create(-302000);
    home_->addChild(bubble);
    bubble->initWithNpcExplore(PlayerExploreNPC::create(nullptr));
    EXPECT_EQ(bubble->getMode(), ShowCreateTime::kAdventurerMode);
    EXPECT_EQ(bubble->getNameText(), "");
    stepFrames(1);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(bubble->getParent(), home_);
    bubble->removeFromParent();
}

}  // namespace
