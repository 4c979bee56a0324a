// The level choice of the dock (building 113, site 1012) on the rich farm: the levels its finished
// explorations open, the chosen level's time and rewards with the item grid, the tooltip held 0.4 s,
// the go button opening the party at that level, and the tutorial hook of its opening.
#include "views/social/NpcExploreLevelSelectWindow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "model/ExploreConfig.h"
#include "model/PlayerExplore.h"
#include "tests/views/social/TavernFixture.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemInfoTip.h"
#include "views/social/NpcExploreWindow.h"
#include "world/BuildingLayer.h"

namespace {

// Drives the level window from the dock's record to the party window. Each test sets exploreNum
// where the open levels matter, then calls open(), because the window is opened from that record.
// Levels are chosen by tapping the boxes or through levelSelect, and the labels, icons and go
// button are then checked against the chosen level, with the expected values taken from the site's
// config row.
class NpcExploreLevelSelectWindowTest : public tavern_test::TavernFixture {
protected:
    void SetUp() override {
        TavernFixture::SetUp();
        loadRichWithRules();
        centreOn(66, 60);
    }
    // Opens through the window manager as the game does and lets half a second pass before looking
    // the window up; the result can be null, so callers check it before relying on it.
    NpcExploreLevelSelectWindow* open() {
        manager()->showExploreSelectLevelWindows(layerOf(kDock));
        stepSeconds(0.5);
        return shown<NpcExploreLevelSelectWindow>();
    }
    PlayerExplore* dock() const { return GameData::getInstance()->getPlayer()->myPlayerExploreByCid(1012); }
    static ExploreConfig* site() { return GameConfig::getRow<ExploreConfig>(1012); }
};

TEST_F(NpcExploreLevelSelectWindowTest, TheSitesFinishedExplorationsOpenItsLevels) {
    // The counts sit on both sides of each threshold: 2 finished leaves one level open and 3 opens
    // the second, 9 still gives two and 10 opens the third.
    const struct {
        int finished;
        int open;
    } cases[] = {{0, 1}, {2, 1}, {3, 2}, {9, 2}, {10, 3}};
    for (const auto& c : cases) {
        dock()->exploreNum = c.finished;
        // Cleared for each case, since the number of tips is compared with that case's locked
        // levels.
        tips_->tips.clear();
        NpcExploreLevelSelectWindow* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getLevel(), 1);
        int chosen = 1;
        // From the top down, so locked boxes are tapped while level 1 is still chosen. With 3
        // finished, tapping 3 keeps level 1, tapping 2 chooses 2, and tapping 1 returns to 1.
        for (int level = 3; level >= 1; --level) {
            tapOn(window->getBox(level));
            if (level <= c.open)
                chosen = level;
            EXPECT_EQ(window->getLevel(), chosen) << c.finished << " " << level;
        }
        // Every level above the opened ones answered with the tip and kept the choice.
        EXPECT_EQ(tips_->tips.size(), static_cast<std::size_t>(3 - c.open)) << c.finished;
        EXPECT_EQ(window->getLevel(), 1);
        // Removed so that the next case looks up its own new window.
        window->removeFromParent();
    }
}

TEST_F(NpcExploreLevelSelectWindowTest, AChosenLevelShowsItsTitleTimeRewardsAndItemGrid) {
    // Ten finished explorations open all three levels.
    dock()->exploreNum = 10;
    NpcExploreLevelSelectWindow* window = open();
    EXPECT_EQ(window->getTitleLabel()->getString(), "Basic exploration");  // level 1, not level 2
    for (int level = 1; level <= 3; ++level) {
        window->levelSelect(level);
        EXPECT_EQ(window->getLevel(), level);
        EXPECT_EQ(window->getTitleLabel()->getString(), ExploreConfig::getTitleByLevel(level));
        EXPECT_EQ(window->getTimeLabel()->getString(),
                  "TIME:" + stringFromTimeR(site()->getTiemByLevel(level), false));
        EXPECT_EQ(window->getGoldLabel()->getString(), std::to_string(site()->getGoldByLevel(level)));
        EXPECT_EQ(window->getExpLabel()->getString(), std::to_string(site()->getExpByLevel(level)));
        // Two columns of 74-point rows, at least the view's 300 high, shown from the top.
        const std::size_t items = site()->canGetItemByLevel(level)->count();
        ASSERT_EQ(window->getIcons().size(), items);
        // Nine items would need five rows, 370 high; four items need just 148 and get the minimum
        // of 300.
        const float height = std::max(300.0f, std::ceil(static_cast<float>(items) / 2) * 74);
        EXPECT_FLOAT_EQ(window->getScrollContent()->getContentSize().height, height);
        // The y axis points up, so showing the top takes a negative offset once the content is
        // taller than the view: 300 - 370 = -70.
        EXPECT_FLOAT_EQ(window->getScroll()->getContentOffset().y, 300 - height);
        for (std::size_t i = 0; i < items; ++i) {
            const engine::Point at = window->getIcons()[i]->getPosition();
            EXPECT_FLOAT_EQ(at.x, i % 2 == 0 ? 32 : 146) << i;
            // Rows are counted down from the top: in a 300 high content, icon 0 is at y 258 and
            // icon 3, in the second row, at 184.
            EXPECT_FLOAT_EQ(at.y, height - static_cast<float>(i / 2 + 1) * 74 + 32) << i;
        }
    }
}

TEST_F(NpcExploreLevelSelectWindowTest, AnIconHeldForItsTimeShowsItsTooltipAndADragDropsIt) {
    NpcExploreLevelSelectWindow* window = open();
    ASSERT_FALSE(window->getIcons().empty());
    const engine::Point icon = middleOf(window->getIcons()[0]);
    touchBegan(icon);
    stepSeconds(0.3);
    EXPECT_EQ(window->getTip().tip(), nullptr);
    // Brings the hold to 0.5 s, past the 0.4 s limit that 0.3 s had not reached.
    stepSeconds(0.2);
    ASSERT_NE(window->getTip().tip(), nullptr);
    touchMoved(icon + engine::Point(0, 41));
    EXPECT_EQ(window->getTip().tip(), nullptr);
    touchEnded(icon + engine::Point(0, 41));
    // A short press shows nothing.
    touchBegan(icon);
    stepSeconds(0.2);
    touchEnded(icon);
    // Waits past the limit after the release, so a countdown left running would show up here.
    stepSeconds(0.5);
    EXPECT_EQ(window->getTip().tip(), nullptr);
}

TEST_F(NpcExploreLevelSelectWindowTest, GoOpensThePartyAtTheChosenLevelAndTheOpeningAdvancesTheTutorial) {
    // Set before open(), because the opening itself makes the tutorial call checked below.
    tutorial_->subStage = 1604;
    // Three finished explorations are enough to open level 2, chosen below.
    dock()->exploreNum = 3;
    NpcExploreLevelSelectWindow* window = open();
    EXPECT_EQ(tutorial_->calls, (std::vector<std::string>{"next"}));
    window->levelSelect(2);
    // The go button takes the window off its parent inside the call; this reference keeps it alive
    // for the getParent check.
    engine::RefPtr<NpcExploreLevelSelectWindow> held(window);
    window->menuCallback(button(window->getFrame(), NpcExploreLevelSelectWindow::kGoTag));
    EXPECT_EQ(window->getParent(), nullptr);
    NpcExploreWindow* party = shown<NpcExploreWindow>();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->getLevel(), 2);
    EXPECT_EQ(party->getTitleLabel()->getString(), ExploreConfig::getTitleByLevel(2));
}

}  // namespace
