// The status bar of a served animal in the drag-to-operate overlay, on the rich sample farm: its three
// states switching in the next frame, its speed-up, and the tutorial's one-tap speed-up and ready
// check.
#include "world/AnimalStatusBar.h"

#include <gtest/gtest.h>

#include "platform/HelperFunctions.h"
#include "tests/world/AnimalsFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"

namespace {

using namespace animals_test;

// Set in notifyOption, this bit lets a single tap on the speed-up button go through; cleared, the
// button asks for a second, confirming tap.
constexpr int kSecondConfirmOff = 1 << 7;

class AnimalStatusBarTest : public AnimalsFixture {
protected:
    void SetUp() override {
        AnimalsFixture::SetUp();
        loadFarm("rich");
        coop_ = houseOf(kRichCoop);
        eating_ = coop_->getAnimalByOid(132)->getAnimal();
        // With 300 s eaten and 900 s left, the whole output time is 1200 s. Tying eatTime to the
        // virtual clock keeps these numbers the same whatever the sample farm stores.
        eating_->eatTime = static_cast<int>(GameData::getInstance()->secondNow()) - 300;  // 900 s left
    }
    // The overlay serving an animal of the coop, and its bar.
    AnimalStatusBar* open(int animal) {
        home_->showOperateLayer(coop_, items({kChickenFeed}), animal);
        // The step gives the new overlay one frame before its bar is read. The result is null when
        // no overlay is up.
        stepFrames(1);
        OperateLayer* overlay = home_->getOperateLayer();
        return overlay ? overlay->getStatusBar() : nullptr;
    }
    void tapSpeedUp(AnimalStatusBar* bar) {
        MenuItemSingleImage* button = bar->getSpeedUpButton();
        // The button's position is relative to its parent, so the parent converts it to the world
        // point that the tap needs.
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    AnimalBuildLayer* coop_ = nullptr;
    // Points into the coop's own animal, so a status written here is what the bar reads on its
    // next frame.
    Animal* eating_ = nullptr;
};

TEST_F(AnimalStatusBarTest, ItsThreeStatesSwitchInTheNextFrame) {
    AnimalStatusBar* bar = open(132);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTimeText(), stringFromTimeR(eating_->retainTimeToFinish(), false));
    // 300 s of 1200 s gives 0.25; the tolerance of 0.01 allows 12 s of drift.
    EXPECT_NEAR(bar->getProgress(), 0.25f, 0.01f);
    EXPECT_TRUE(bar->getSpeedUpButton()->isVisible());
    EXPECT_TRUE(bar->getPrice()->isVisible());
    EXPECT_EQ(bar->getPrice()->getNum(), eating_->needMoneyToSpeedUp());
    // While the animal eats, the bar names its product, the egg; in the two other states it names
    // the animal itself.
    EXPECT_EQ(bar->getNameText(), GameConfig::getRow<ItemConfig>(kEgg)->getName());
    struct State {
        int status;
        const char* text;
        float progress;
    };
    for (const State& s :
         {State{Animal::kReady, "Ready to collect", 1}, State{Animal::kHungry, "Hungry", 0}}) {
        SCOPED_TRACE(s.text);
        // Nothing announces this write: the bar has to notice the new status by itself within the
        // one frame stepped below.
        eating_->status = s.status;
        stepFrames(1);
        EXPECT_EQ(bar->getTimeText(), s.text);
        EXPECT_EQ(bar->getNameText(), kind(kChicken)->getName());
        EXPECT_EQ(bar->getProgress(), s.progress);
        EXPECT_FALSE(bar->getSpeedUpButton()->isVisible());
        EXPECT_FALSE(bar->getPrice()->isVisible());
        // The name's back fits the name.
        EXPECT_FLOAT_EQ(
            bar->getNameBack()->getContentSize().width,
            bar->getChildren().front()->getChildByTag(AnimalStatusBar::kNameTag)->getContentSize().width *
                    bar->getChildren().front()->getChildByTag(AnimalStatusBar::kNameTag)->getScaleX() +
                16);
    }
}

TEST_F(AnimalStatusBarTest, ItsSpeedUpMakesTheAnimalReady) {
    host_->notifyOption |= kSecondConfirmOff;
    AnimalStatusBar* bar = open(132);
    const int money = host_->money;
    // Money and price are both read before the tap, which spends the one and ends the eating that
    // the other is worked out from.
    const int price = eating_->needMoneyToSpeedUp();
    tapSpeedUp(bar);
    EXPECT_EQ(host_->money, money - price);
    EXPECT_EQ(eating_->status, Animal::kReady);
    EXPECT_EQ(queuedOf(20002), std::vector<std::string>{"20002|132,130"});
    EXPECT_TRUE(tutorial_->calls.empty());
}

TEST_F(AnimalStatusBarTest, InATutorialOneTapSpeedsUpAndTheSpeedUpIsChecked) {
    // A two-tap button stands armed at once, without its tip.
    host_->notifyOption &= ~kSecondConfirmOff;
    AnimalStatusBar* bar = open(132);
    ASSERT_TRUE(bar->getSpeedUpButton()->needSecondConfirm());
    EXPECT_FALSE(bar->getSpeedUpButton()->isInsecondConfirm());
    // The first overlay is closed so that the second bar is opened with the tutorial's subStage
    // already set; the arming is checked right after opening.
    home_->hideChild();
    tutorial_->subStage = 10;
    bar = open(132);
    EXPECT_TRUE(bar->getSpeedUpButton()->isInsecondConfirm());
    EXPECT_TRUE(tips_->tips.empty());
    tapSpeedUp(bar);
    EXPECT_EQ(eating_->status, Animal::kReady);
    EXPECT_EQ(tutorial_->calls.front(), "speedAnimalCheck");
}

TEST_F(AnimalStatusBarTest, AtStep32ThePointedAnimalTurningReadyChecksTheSpeedUp) {
    tutorial_->subStage = 10;
    tutorial_->stepId = 32;
    struct Case {
        int pointed;
        bool checks;
    };
    // 131 is another animal of the same coop, so the served 132 turning ready must not count for
    // it; with 132 pointed at, it must.
    for (const Case& c : {Case{131, false}, Case{132, true}}) {
        SCOPED_TRACE(c.pointed);
        tutorial_->targetAnimalOid = c.pointed;
        tutorial_->calls.clear();
        // The previous pass left the animal ready. It has to be eating before the bar opens, or
        // there would be no change to ready to detect.
        eating_->status = Animal::kEating;
        AnimalStatusBar* bar = open(132);
        ASSERT_NE(bar, nullptr);
        // Opening the bar on an eating animal must not trigger the check by itself.
        EXPECT_TRUE(tutorial_->calls.empty());
        eating_->status = Animal::kReady;
        stepFrames(1);
        EXPECT_EQ(!tutorial_->calls.empty(), c.checks);
        home_->hideChild();
    }
}

}  // namespace
