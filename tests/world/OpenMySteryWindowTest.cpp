// A locked mystery box on the rich farm: its window, the paid opening and its refusal, and the close
// button dismissing the box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/MysteryBox.h"
#include "model/MysteryBoxConfig.h"
#include "tests/world/MoversFixture.h"
#include "world/OpenMySteryWindow.h"

namespace {

class OpenMySteryWindowTest : public movers_test::MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        script(0, 100, {99, 99, 99, 99, 99});
        loadTicking("rich");
        // Not free before long, but its cool time is over: the locked box shows.
        const int now = static_cast<int>(GameData::getInstance()->secondNow());
        MysteryBox* boxes = host_->mySteryBox.get();
        boxes->nextOpenBoxTime1 = now + 3600;
        boxes->lastOpenBoxTime1 = now - config()->coolTime - 1;
        stepFrames(1);
        box_ = movers()->getSteryBox();
        ASSERT_NE(box_, nullptr);
        audio_->clearCalls();
        ASSERT_TRUE(box_->onClick());
        window_ = shownWindow<OpenMySteryWindow>();
        ASSERT_NE(window_, nullptr);
    }
    static MysteryBoxConfig* config() {
        return GameConfig::getRow<MysteryBoxConfig>(MysteryBoxConfig::kRowId);
    }
    void TearDown() override {
        window_ = nullptr;
        box_ = nullptr;
        MoversFixture::TearDown();
    }
    void press(int tag) {
        engine::Node* button = buttonOf(window_->getPanel(), OpenMySteryWindow::kMenuTag, tag);
        ASSERT_NE(button, nullptr) << tag;
        window_->menuCallback(button);
    }

    engine::RefPtr<MoveAbleSprite> box_;
    engine::RefPtr<OpenMySteryWindow> window_;
};

TEST_F(OpenMySteryWindowTest, ALockedBoxOpensForPremiumMoney) {
    EXPECT_EQ(windowsManager_->calls, std::vector<std::string>{"mysteryBox1"});
    EXPECT_TRUE(played("MysteryBox_Locked.mp3"));
    EXPECT_EQ(window_->getPlace(), MysteryBox::kOwnFarmBox);
    const int money = host_->money;
    press(OpenMySteryWindow::kOpenTag);
    EXPECT_EQ(queued().back(), "60007|1,1");
    EXPECT_EQ(host_->money, money - config()->needMoney);
    EXPECT_EQ(window_->getParent(), nullptr);
    EXPECT_EQ(box_->getParent(), nullptr);
}

// Too little premium money: the purchase window opens and the box stays on offer.
TEST_F(OpenMySteryWindowTest, ARefusedOpeningKeepsTheWindow) {
    host_->money = 0;
    const std::vector<std::string> before = queued();
    press(OpenMySteryWindow::kOpenTag);
    EXPECT_EQ(queued(), before);
    EXPECT_NE(window_->getParent(), nullptr);
    EXPECT_NE(box_->getParent(), nullptr);
}

TEST_F(OpenMySteryWindowTest, TheCloseButtonDismissesTheBox) {
    press(OpenMySteryWindow::kCloseTag);
    EXPECT_EQ(queued().back(), "60009|1");
    EXPECT_EQ(window_->getParent(), nullptr);
    EXPECT_EQ(box_->getParent(), nullptr);
    EXPECT_EQ(movers()->getSteryBox(), nullptr);
}

}  // namespace
