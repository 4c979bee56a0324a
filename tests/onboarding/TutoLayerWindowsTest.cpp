// The windows that close themselves and then call the tutorial, with the real tutorial layer whose
// next step closes every window again: each window stays alive through its own callback (the
// sanitizers see any use after it went).

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/MenuItem.h"
#include "model/LevelRewardConfig.h"
#include "onboarding/ChangeFarmNameView.h"
#include "onboarding/SystemSettingView.h"
#include "onboarding/TutoLayer.h"
#include "tests/onboarding/SettingsFixture.h"
#include "tests/onboarding/TutoFixture.h"
#include "ui/WindowLayer.h"
#include "views/economy/LevelUpWindow.h"

namespace {

class TutoLayerWindowsTest : public settings_test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        tuto_ = tuto_test::installTutoLayer(scene());
        TutoLevelScript script;
        script.check = [this](TutoLayer& layer, bool atLevelUp) {
            checks.push_back(atLevelUp);
            layer.levelScript = 7;
            layer.subStage = 601;
            manager()->removeAllWindow();
        };
        // Records the step already advanced to, so a test starting at step 701 expects 702 here.
        script.show = [this](TutoLayer& layer) {
            steps.push_back(layer.stepId);
            manager()->removeAllWindow();
        };
        // The same script sits under two levels: the host's own, for the level-up test, and 7,
        // which the other two tests put in levelScript.
        tuto_->setLevelScript(host_->level, script);
        tuto_->setLevelScript(7, script);
    }
    void TearDown() override {
        // The layer goes before the base fixture is torn down, because its script's callbacks
        // capture this fixture and write to its vectors.
        tuto_->removeFromParent();
        SettingsFixture::TearDown();
    }

    TutoLayer* tuto_ = nullptr;
    std::vector<bool> checks;
    std::vector<int> steps;
};

TEST_F(TutoLayerWindowsTest, TheSettingsCloseAdvancesTheScript) {
    tuto_->levelScript = 7;
    tuto_->subStage = 701;
    tuto_->stepId = 701;
    manager()->showSettingView(2);
    stepSeconds(1);
    SystemSettingView* window = shown<SystemSettingView>();
    ASSERT_NE(window, nullptr);
    tapOn(button(window->getContent(), SystemSettingView::kCloseTag));
    // Exactly one entry: removing the windows again inside the callback must not advance the
    // script a second time.
    EXPECT_EQ(steps, std::vector<int>{702});
    EXPECT_EQ(shown<SystemSettingView>(), nullptr);
}

TEST_F(TutoLayerWindowsTest, TheNameWindowsOkAdvancesTheScript) {
    tuto_->levelScript = 7;
    tuto_->subStage = ChangeFarmNameView::kTutorialSubStage;
    tuto_->stepId = 11;
    ChangeFarmNameView* window = openWindow<ChangeFarmNameView>();
    tapOn(window->getNameBox());
    window->getNameBox()->insertText("Maple");
    stepFrames(1);
    tapOn(button(window->getContent(), ChangeFarmNameView::kOkTag, ChangeFarmNameView::kMenuTag));
    EXPECT_EQ(steps, std::vector<int>{12});
    EXPECT_EQ(shown<ChangeFarmNameView>(), nullptr);
}

TEST_F(TutoLayerWindowsTest, TheLevelUpOkStartsTheLevelsCheck) {
    manager()->showLevelUpWindows(GameConfig::getRow<LevelRewardConfig>(host_->level));
    stepSeconds(1);
    LevelUpWindow* window = shown<LevelUpWindow>();
    ASSERT_NE(window, nullptr);
    engine::Node* menu = window->getDialog()->getChildByTag(LevelUpWindow::kMenuTag);
    ASSERT_NE(menu, nullptr);
    auto* ok = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(LevelUpWindow::kOkTag));
    ASSERT_NE(ok, nullptr);
    tapOn(ok);
    // The single true tells the check that a level-up started it.
    EXPECT_EQ(checks, std::vector<bool>{true});
    // 601 is the value the check callback wrote, not one set by this test.
    EXPECT_EQ(tuto_->subStage, 601);
    EXPECT_EQ(shown<LevelUpWindow>(), nullptr);
}

}  // namespace
