/*
 * Checks the loading view's progress bar and its rotating tips by stepping the headless clock. The
 * bar's scale is the current step divided by a step count that depends on the type, and only the
 * visit type is seen to advance by itself. The tips come from one table with a block for each
 * language, indexed by a counter that all views in the process share. Expected tips are therefore
 * worked out from the counter's value and not from a fixed entry.
 */
#include "onboarding/LoadingView.h"

#include <gtest/gtest.h>

#include "engine/core/UserDefault.h"
#include "engine/scene/LabelTTF.h"
#include "onboarding/LoadingTips.h"
#include "tests/onboarding/OnboardingFixture.h"
#include "ui/CustomerProgress.h"

namespace {

class LoadingViewTest : public OnboardingFixture {
protected:
    LoadingView* create(int type) {
        LoadingView* view = show(LoadingView::create(-301000));
        view->initWithType(type);
        return view;
    }
};

TEST_F(LoadingViewTest, AStepShownBeforeTheTypeIsSetCountsFiveStepsNeverZero) {
    LoadingView* view = show(LoadingView::create(-301000));
    EXPECT_EQ(view->getStepCount(), 5);
    view->showStep(1);
    // One step of the default five: 1 / 5 = 0.2. A step count of zero here would make this a
    // division by zero.
    EXPECT_FLOAT_EQ(view->getProgressBar()->getCurScale(), 0.2f);
}

TEST_F(LoadingViewTest, TheBarIsHalfFullUntilAStepIsShownThenFollowsTheStepsOfFive) {
    LoadingView* view = show(LoadingView::create(-301000));
    EXPECT_FLOAT_EQ(view->getProgressBar()->getCurScale(), 0.5f);
    view->initWithType(0);
    // The last step shown is 4, so the bar ends at 4 / 5 = 0.8 and not full.
    for (int step = 0; step <= 4; ++step) {
        view->showStep(step);
        EXPECT_FLOAT_EQ(view->getProgressBar()->getCurScale(), step / 5.0f);
    }
    stepSeconds(2);
    EXPECT_EQ(view->getCurStep(), 4);  // the start-up's type fills nothing by itself
    view->showDesc("Config pack loading");
    EXPECT_EQ(view->getDescLabel()->getString(), "Config pack loading");
    EXPECT_EQ(view->getTouchPriority(), -301000);
}

TEST_F(LoadingViewTest, AVisitViewDropsToOneTenthThenFillsItselfToHalf) {
    LoadingView* view = create(LoadingView::kVisitType);
    EXPECT_EQ(view->getStepCount(), 10);
    // Setting the type does not move the bar; it keeps its initial half until time passes.
    EXPECT_FLOAT_EQ(view->getProgressBar()->getCurScale(), 0.5f);
    stepSeconds(0.1);
    EXPECT_FLOAT_EQ(view->getProgressBar()->getCurScale(), 0.1f);
    stepSeconds(0.4);
    // Half a second in all: the bar has gone from step 1 to step 5 of ten in 0.4 seconds, about
    // one step every tenth. The two further seconds below show that it stops there.
    EXPECT_FLOAT_EQ(view->getProgressBar()->getCurScale(), 0.5f);
    stepSeconds(2);
    EXPECT_EQ(view->getCurStep(), 5);
}

TEST_F(LoadingViewTest, TipsChangeEveryFiveSecondsOnOneCounterForEveryView) {
    // Read before any view is created, since earlier tests in the same process may already have
    // moved the counter.
    const int before = LoadingView::tipCounter();
    LoadingView* first = create(0);
    const auto english = [](int counter) {
        return loadingtips::loadingTips[counter % loadingtips::kPerLanguage];
    };
    // The first tip of the process is entry 1.
    if (before == 0) {
        EXPECT_STREQ(english(1), "Connect the game to Facebook to save the data of your farm");
    }
    EXPECT_EQ(first->getTipLabel()->getString(), english(before + 1));
    stepSeconds(4.9);
    EXPECT_EQ(first->getTipLabel()->getString(), english(before + 1));
    stepSeconds(0.1);
    EXPECT_EQ(first->getTipLabel()->getString(), english(before + 2));

    // A second view goes on from the shared counter; the fiftieth tip is entry 0.
    LoadingView* second = create(LoadingView::kVisitType);
    // Three moves since the start: the first view's creation, its change after five seconds, and
    // this view's creation.
    EXPECT_EQ(second->getTipLabel()->getString(), english(before + 3));
    first->removeFromParent();
    // Calls the update directly instead of waiting five seconds for each tip. If the counter is
    // already at a multiple of the block size, the loop does nothing and entry 0 is already on
    // show.
    while (LoadingView::tipCounter() % loadingtips::kPerLanguage != 0)
        second->updateTipInfo(0);
    EXPECT_EQ(second->getTipLabel()->getString(), english(0));
    EXPECT_STREQ(english(0), "Lucky Charms increase the chance of discovering preciuos objects");
}

TEST_F(LoadingViewTest, TheTipBlockFollowsTheLanguage) {
    struct Case {
        int language;
        int block;
    };
    // Index 1 takes the block at 100 and index 2 the one at 50, so the blocks do not follow the
    // order of the indexes; 7 shares the block of 1.
    for (const Case& c : {Case{0, 0}, Case{1, 100}, Case{2, 50}, Case{7, 100}})
        EXPECT_EQ(loadingtips::blockForLanguage(c.language), c.block) << c.language;
    EXPECT_STREQ(loadingtips::loadingTips[50 + 7], "采摘作物最多只能采摘4次");
    EXPECT_STREQ(loadingtips::loadingTips[100 + 7], "採摘作物最多只能採摘4次");

    // Traditional Chinese, the language a stored index 1 chooses.
    engine::UserDefault::getInstance()->setIntegerForKey("PLAYER_CURRENT_LANGUAGE", 1);
    GameData::getInstance()->initGameInfo();
    LoadingView* view = create(0);
    // The counter moves before the tip is picked, so its value after creation is the index of the
    // tip on show.
    const int shown = LoadingView::tipCounter() % loadingtips::kPerLanguage;
    EXPECT_EQ(view->getTipLabel()->getString(), loadingtips::loadingTips[100 + shown]);
}

}  // namespace
