// The repair window of the rich farm's broken community flag (117, gold 180): the gold repair, its
// refusal, the close button by tutorial step, and the tutorial closing every window from its button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelTTF.h"
#include "model/Building.h"
#include "tests/world/MoversFixture.h"
#include "world/BuildNeedRepairWindow.h"

namespace {

constexpr int kBrokenFlag = 117;

class BuildNeedRepairWindowTest : public movers_test::MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        script(0, 100, {99, 99, 99, 99, 99});
        loadTicking("rich");
        windowsManager_->showNeedReapireWindow(layerOf(kBrokenFlag));
        window_ = shownWindow<BuildNeedRepairWindow>();
        ASSERT_NE(window_, nullptr);
        audio_->clearCalls();
    }
    void TearDown() override {
        window_ = nullptr;
        MoversFixture::TearDown();
    }
    void press(int tag) {
        engine::Node* button = buttonOf(window_->getPanel(), BuildNeedRepairWindow::kMenuTag, tag);
        ASSERT_NE(button, nullptr) << tag;
        window_->menuCallback(button);
    }
    std::string text(int tag) const {
        auto* label = dynamic_cast<engine::LabelTTF*>(window_->getPanel()->getChildByTag(tag));
        return label ? label->getString() : std::string();
    }

    engine::RefPtr<BuildNeedRepairWindow> window_;
};

TEST_F(BuildNeedRepairWindowTest, ShowsTheNameAndTheGoldAndRepairsForIt) {
    EXPECT_NE(text(BuildNeedRepairWindow::kTitleTag).find("Repair the "), std::string::npos);
    EXPECT_EQ(text(BuildNeedRepairWindow::kCostTag), "180");
    const int gold = host_->gold;
    press(BuildNeedRepairWindow::kStartTag);
    EXPECT_TRUE(played("Menu_Tap.wav"));
    EXPECT_EQ(queued().back(), "10009|" + std::to_string(kBrokenFlag));
    EXPECT_EQ(host_->gold, gold - 180);
    EXPECT_EQ(window_->getParent(), nullptr);
    EXPECT_EQ(tuto_->calls, std::vector<std::string>{"next"});
}

// Too little gold: the gold window opens over it, nothing is sent, it stays and the tutorial waits.
TEST_F(BuildNeedRepairWindowTest, TooLittleGoldOpensTheGoldWindowAndKeepsTheWindow) {
    host_->gold = 179;
    const std::vector<std::string> before = queued();
    press(BuildNeedRepairWindow::kStartTag);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyGold"});
    EXPECT_EQ(queued(), before);
    EXPECT_NE(window_->getParent(), nullptr);
    EXPECT_TRUE(tuto_->calls.empty());
    EXPECT_EQ(layerOf(kBrokenFlag)->getBuilding()->status, Building::kNeedsRepair);
}

TEST_F(BuildNeedRepairWindowTest, TheCloseButtonByTutorialStep) {
    struct Case {
        int subStage;
        bool closes;
        bool advances;
    };
    for (const Case& c : {Case{0, true, false}, Case{1601, true, true}, Case{1600, false, false}}) {
        SCOPED_TRACE(c.subStage);
        if (!window_->getParent()) {
            windowsManager_->showNeedReapireWindow(layerOf(kBrokenFlag));
            window_ = shownWindow<BuildNeedRepairWindow>();
            ASSERT_NE(window_, nullptr);
        }
        tuto_->calls.clear();
        tuto_->subStage = c.subStage;
        press(BuildNeedRepairWindow::kCloseTag);
        EXPECT_EQ(window_->getParent() == nullptr, c.closes);
        EXPECT_EQ(!tuto_->calls.empty(), c.advances);
    }
}

// The tutorial's next step closes every window from inside the start button's call: the window
// outlives the call (an ASan scenario).
TEST_F(BuildNeedRepairWindowTest, TheTutorialClosingEveryWindowFromTheButtonIsSafe) {
    tuto_->onNext = [] { WindowManager::getInstance()->removeAllWindow(); };
    java_.clear();
    press(BuildNeedRepairWindow::kStartTag);
    EXPECT_EQ(shownWindow<BuildNeedRepairWindow>(), nullptr);
    EXPECT_EQ(java_.callsOf("closeWeb").size(), 1u);  // the overlays went with the windows
    EXPECT_EQ(queued().back(), "10009|" + std::to_string(kBrokenFlag));
    stepFrames(1);
}

}  // namespace
