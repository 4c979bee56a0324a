// Offscreen screenshots (960 x 640) of the settings windows over the rich farm, saved under
// build/<preset>/settings-*.png and checked at chosen points: the frame's corners, the settings
// list's buttons and log-in hints, the head pictures' cells, the checked box, the grey switch and the
// stripes of the odd rows.
#include <gtest/gtest.h>

#include <string>

#include "model/SystemConfig.h"
#include "onboarding/ChangeFarmNameView.h"
#include "onboarding/ChangeImageCell.h"
#include "onboarding/NotificationSettingView.h"
#include "onboarding/NotificationSettingViewCell.h"
#include "onboarding/SelectLanguageView.h"
#include "onboarding/SettingView.h"
#include "onboarding/SystemSettingView.h"
#include "state/GameData.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/onboarding/SettingsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/MenuItemSingleImage.h"

namespace {

using engine::test::colorNear;
using settings_test::SettingsFixture;

// The recipes' fill colours.
constexpr std::uint32_t kFrame = 0xFFE0B2FF;
// Colours are packed as red, green, blue and alpha from the top byte down: this one is 255, 248,
// 225 and opaque.
constexpr std::uint32_t kPanel = 0xFFF8E1FF;
constexpr std::uint32_t kListButton = 0x42A5F5FF;
constexpr std::uint32_t kFirstHint = 0x4CAF50FF;
constexpr std::uint32_t kSecondHint = 0x3F51B5FF;
constexpr std::uint32_t kHead = 0xFFCCBCFF;
// The same value as kFrame, so a match says something about a cell only at a point that lies
// inside one.
constexpr std::uint32_t kCellBackground = 0xFFE0B2FF;  // a picture cell's background, the default head
constexpr std::uint32_t kBuyButton = 0x4527A0FF;
constexpr std::uint32_t kChecked = 0x7CB342FF;
constexpr std::uint32_t kUnchecked = 0xEEEEEEFF;
constexpr std::uint32_t kStripe = 0xFFCC80FF;

class SettingsScreenshotTest : public world_test::ScreenshotFixture<SettingsFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        // When attached_ is false, the farm is neither centred nor stepped.
        if (!attached_)
            return;
        centreOn(66, 60);
        stepFrames(1);
    }
    // Runs half a second of frames first so that the picture is taken of a window at rest. The
    // name "tab2" is saved as settings-tab2.png.
    engine::Image settled(const std::string& name) {
        stepSeconds(0.5);
        return shoot(std::string("settings-").append(name).append(".png"));
    }
    // Takes fractions of the node's size, counted from its lower left corner: (0.04, 0.5) on a
    // node of 100 x 50 is the point (4, 25). It uses geometry alone, so it also finds the place of
    // a hidden node, which the checks for things not drawn rely on.
    static engine::Point pointOf(const engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
    static bool grey(std::uint32_t pixel) {
        const int r = static_cast<int>(pixel >> 24 & 0xFF), g = static_cast<int>(pixel >> 16 & 0xFF),
                  b = static_cast<int>(pixel >> 8 & 0xFF);
        // Grey means that the channels nearly agree. 0xEEEEEEFF passes with differences of 0,
        // while the green of kChecked fails, its red 124 and green 179 being 55 apart.
        return std::abs(r - g) < 12 && std::abs(g - b) < 12;
    }
    // The frame just inside its four corners (below the close button on the right), in the content's
    // points.
    void expectFrameCorners(const engine::Image& shot, const engine::Node* content, float width,
                            float height) {
        // For a content of 630 x 490 the points are (8, 8), (622, 8), (8, 482) and (622, 430).
        for (const engine::Point corner :
             {engine::Point(8, 8), engine::Point(width - 8, 8), engine::Point(8, height - 8),
              engine::Point(width - 8, height - 60)}) {
            EXPECT_TRUE(colorNear(at(shot, content->convertToWorldSpace(corner)), kFrame, 24))
                << corner.x << "," << corner.y;
        }
    }
};

TEST_F(SettingsScreenshotTest, TheSettingsTab) {
    manager()->showSettingView(SystemSettingView::kSettingTab);
    SystemSettingView* window = shown<SystemSettingView>();
    ASSERT_NE(window, nullptr);
    engine::Image shot = settled("tab2");
    expectFrameCorners(shot, window->getContent(), 630, 490);
    auto* list = dynamic_cast<SettingView*>(window->getTabContent());
    ASSERT_NE(list, nullptr);
    // Sampled close to the left edge, at mid height, to stay clear of the text in the middle of
    // the button.
    for (int tag = SettingView::kMusicTag; tag <= SettingView::kPrivacyTag; ++tag)
        EXPECT_TRUE(colorNear(at(shot, pointOf(list->getButton(tag), 0.04f, 0.5f)), kListButton, 16)) << tag;
    // The hidden about button leaves the panel.
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(list->getButton(SettingView::kAboutTag), 0.95f, 0.1f)), kPanel, 16));
    // The two hints are sampled a little inside their lower left corners, at (37, 36) and (115,
    // 36) in the list's own points.
    EXPECT_TRUE(colorNear(at(shot, list->convertToWorldSpace({25 + 12, 26 + 10})), kFirstHint, 16));
    EXPECT_TRUE(colorNear(at(shot, list->convertToWorldSpace({105 + 10, 26 + 10})), kSecondHint, 16));
}

TEST_F(SettingsScreenshotTest, TheNameWindowsCells) {
    // Raises the count by one so that the list gets a picture 11. It has to be set before the
    // window is created.
    GameData::getSystemConfig()->canbuyHeadCount = 11;
    ChangeFarmNameView* window = openWindow<ChangeFarmNameView>();
    engine::Image shot = settled("name");
    expectFrameCorners(shot, window->getContent(), 410, 266);
    // Pictures count from 1 and cells from 0, so picture 3 is cell 2. The result is null while
    // that cell is scrolled out of view.
    auto cell = [&](int picture) {
        return dynamic_cast<ChangeImageCell*>(
            window->getTable()->cellAtIndex(static_cast<unsigned>(picture - 1)));
    };
    // Owned picture 1: its picture, no buy button.
    ASSERT_NE(cell(1), nullptr);
    EXPECT_TRUE(colorNear(at(shot, pointOf(cell(1)->getPicture(), 0.5f, 0.25f)), kHead, 16));
    // The button's place is known even when it is not drawn. Picture 3 is sampled at the same
    // point below, so the two checks differ only in ownership.
    EXPECT_FALSE(colorNear(at(shot, pointOf(cell(1)->getBuyButton(), 0.2f, 0.75f)), kBuyButton, 24));
    // Picture 3, not owned: its buy button.
    ASSERT_NE(cell(3), nullptr);
    EXPECT_TRUE(colorNear(at(shot, pointOf(cell(3)->getBuyButton(), 0.2f, 0.75f)), kBuyButton, 24));
    // Picture 11 has no file: the cell's background shows where its picture would be.
    window->getTable()->setContentOffset(
        {-(11 * ChangeImageCell::kSize.width - ChangeFarmNameView::kTableSize.width), 0});
    // The table now stands at its right end: it was moved left by eleven cell widths less the
    // width that is visible, which brings the last cell to the right edge.
    shot = settled("name-last");
    ASSERT_NE(cell(11), nullptr);
    EXPECT_FALSE(cell(11)->getPicture()->isVisible());
    EXPECT_TRUE(colorNear(at(shot, pointOf(cell(11)->getPicture(), 0.5f, 0.5f)), kCellBackground, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(cell(11)->getBuyButton(), 0.2f, 0.75f)), kBuyButton, 24));
    // The configuration is shared global state, so the count is put back for the tests that
    // follow.
    GameData::getSystemConfig()->canbuyHeadCount = 10;
}

TEST_F(SettingsScreenshotTest, TheLanguageWindowsCheckedBox) {
    SelectLanguageView* window = openWindow<SelectLanguageView>();
    engine::Image shot = settled("language");
    expectFrameCorners(shot, window->getContent(), 410, 266);
    // Both boxes are sampled at the same relative point, so the colours differ by the checked
    // state alone.
    EXPECT_TRUE(colorNear(at(shot, pointOf(window->getCheckBox(0), 0.15f, 0.5f)), kChecked, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(window->getCheckBox(1), 0.15f, 0.5f)), kUnchecked, 16));
}

TEST_F(SettingsScreenshotTest, TheNotificationWindowsSwitchesAndStripes) {
    // A set bit turns its option off. 1 << 7 is 128, which switches off row 7 and leaves rows 0 to
    // 6 on.
    host_->notifyOption = 1 << 7;  // the last option off
    NotificationSettingView* window = openWindow<NotificationSettingView>();
    engine::Image shot = settled("notification");
    expectFrameCorners(shot, window->getContent(), 630, 490);
    auto row = [&](int n) {
        return dynamic_cast<NotificationSettingViewCell*>(
            window->getTable()->cellAtIndex(static_cast<unsigned>(n)));
    };
    // The rows have to be on screen, since a row without a cell gives null and could not be
    // sampled.
    ASSERT_NE(row(7), nullptr);
    ASSERT_NE(row(6), nullptr);
    const std::uint32_t off = at(shot, pointOf(row(7)->getSwitch(), 0.15f, 0.5f));
    // Tests for any grey instead of one exact colour, because the grey is the switch's normal
    // picture with its colour taken out.
    EXPECT_TRUE(grey(off)) << std::hex << off;
    EXPECT_TRUE(colorNear(at(shot, pointOf(row(6)->getSwitch(), 0.15f, 0.5f)), kChecked, 16));
    // Three neighbouring rows show the alternation: 7 and 5 are odd and striped, 6 shows the bare
    // panel.
    for (int n : {7, 6, 5}) {
        ASSERT_NE(row(n), nullptr);
        const std::uint32_t stripe = at(shot, row(n)->convertToWorldSpace({200, 60}));
        EXPECT_TRUE(colorNear(stripe, n % 2 == 1 ? kStripe : kPanel, 16)) << n << std::hex << " " << stripe;
    }
}

}  // namespace
