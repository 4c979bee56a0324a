// The level-up windows with the real window manager: a player one harvest short of level 3 sees what
// the tables give; the grid's edge cases from test rows; the star form; the tile tooltips; the
// banner of the top overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "model/ItemConfig.h"
#include "model/LevelRewardConfig.h"
#include "model/PlayerExpSheetConfig.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "tests/views/economy/EconomyFixture.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/LevelUpAni.h"
#include "views/economy/LevelUpWindow.h"
#include "world/TuDiBuildLayer.h"

namespace {

using namespace economy_test;

// A level no row of the sample tables unlocks anything at.
constexpr int kQuietLevel = 99;

class LevelUpWindowTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        useWindowManager();
    }

    // The fixture player: the new farm at level 2, one harvest of its first ripe field short of level 3.
    TuDiBuildLayer* oneHarvestShort() {
        loadFarm("new");
        for (const auto& [oid, layer] : grid_->getBuildingTable()) {
            auto* field = dynamic_cast<TuDiBuildLayer*>(layer.get());
            if (!field || field->getBuilding()->status != Building::kRipe)
                continue;
            ItemConfig* crop = GameConfig::getRow<ItemConfig>(field->getBuilding()->productCID);
            host_->level = 2;
            host_->exp = GameConfig::getRow<PlayerExpSheetConfig>(2)->maxExp - crop->exp;
            return field;
        }
        ADD_FAILURE() << "no ripe field";
        return nullptr;
    }
    static engine::Point tileCentre(LevelUpWindow* window, std::size_t i) {
        auto* tile = static_cast<engine::Node*>(window->getTiles()->objectAtIndex(i));
        return tile->convertToWorldSpace(engine::Point(45, 45));
    }
    // A level row used as a test row: its level and rewards replaced.
    static LevelRewardConfig* testRow(int level, const std::string& rewards) {
        LevelRewardConfig* row = GameConfig::getRow<LevelRewardConfig>(30);
        row->gid = level;
        row->rewards = rewards;
        return row;
    }
    static std::vector<int> ids(const std::vector<LevelUpWindow::Entry>& entries) {
        std::vector<int> out;
        for (const LevelUpWindow::Entry& e : entries)
            out.push_back(e.id);
        return out;
    }
    static const LevelUpWindow::Entry* entryOf(const std::vector<LevelUpWindow::Entry>& entries, int id) {
        for (const LevelUpWindow::Entry& e : entries) {
            if (e.id == id)
                return &e;
        }
        return nullptr;
    }
};

TEST_F(LevelUpWindowTest, AHarvestToLevelThreeShowsWhatTheLevelBrought) {
    TuDiBuildLayer* field = oneHarvestShort();
    ASSERT_NE(field, nullptr);
    home_->showShopView(nullptr);
    WindowManager::getInstance()->showSecondOptWindow("", "an open window", nullptr);
    const int tool = field->getConfig()->tool;
    ASSERT_EQ(field->optByItemConfig(GameConfig::getRow<ItemConfig>(tool), 0), BuildingManager::kOperated);
    ASSERT_EQ(host_->level, 3);

    LevelUpWindow* window = topWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getForm(), LevelUpWindow::kPlayerForm);
    EXPECT_TRUE(GameData::getInstance()->isLevelUpShown);
    EXPECT_TRUE(played(LevelUpWindow::kSound));
    EXPECT_EQ(window->getDescLabel()->getString(),
              getLocalizedFormat("LevelDesc", "您现在第%d级农场主", {3}));
    EXPECT_EQ(window->getTileIds(), (std::vector<int>{1, 2, 1003, 10000, 10004, 10009, 10039, 10044, 10050,
                                                      204, 303, 705, 110010, 20004}));
    // Five rows in a container that holds them, its top shown first.
    EXPECT_FLOAT_EQ(window->getContainer()->getContentSize().height, 490);
    EXPECT_FLOAT_EQ(window->getScrollView()->getContentOffset().y, 190 - 490);
    auto* last = static_cast<engine::Node*>(window->getTiles()->objectAtIndex(13));
    EXPECT_EQ(last->getPosition(), engine::Point(116, 0));
    // The shop's badges: tab 5 three (lamp, signpost, fence), tab 3 the mill, tab 1 the pet house.
    EXPECT_EQ(host_->getNewBuildCount(5), 3);
    EXPECT_EQ(host_->getNewBuildCount(3), 1);
    EXPECT_EQ(host_->getNewBuildCount(1), 1);
    EXPECT_EQ(host_->getNewBuildCount(2), 0);

    // OK closes this window, every other window and the home screen's panels, and lets the tutorial
    // start the level's script; the flag goes with the window.
    ASSERT_NE(okButton(window), nullptr);
    okButton(window)->activate();
    EXPECT_EQ(windows_layer_->getChildrenCount(), 0u);
    EXPECT_EQ(home_->getShopView(), nullptr);
    EXPECT_EQ(tutorial_->calls.back(), "checkTuto(true)");
    drainAutoreleasePool();
    EXPECT_FALSE(GameData::getInstance()->isLevelUpShown);
}

TEST_F(LevelUpWindowTest, TheGridFollowsTheTablesRowForRow) {
    loadFarm("new");
    BuildingConfig* bed = GameConfig::getRow<BuildingConfig>(10037);
    struct Case {
        const char* limits;
        int count;  // -1: no entry
    };
    for (const Case& c :
         std::vector<Case>{{"98:2;99:3", 1}, {"98:2;99:5", 3}, {"", -1}, {"99:4", -1}, {"98:3", -1}}) {
        SCOPED_TRACE(c.limits);
        bed->numLimits = c.limits;
        const auto entries = LevelUpWindow::collectEntries(nullptr, kQuietLevel);
        const LevelUpWindow::Entry* entry = entryOf(entries, 10037);
        EXPECT_EQ(entry ? entry->count : -1, c.count);
    }
    bed->numLimits.clear();

    // A reward that the level also unlocks shows its count and its new mark, in the unlock's place.
    const auto entries = LevelUpWindow::collectEntries(testRow(3, "204:2;1:150"), 3);
    const LevelUpWindow::Entry* badge = entryOf(entries, 204);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->count, 2);
    EXPECT_TRUE(badge->isNew);
    EXPECT_EQ(ids(entries).front(), 1);

    // New rows raise the badge of their shop tab, except on the animal tab.
    for (auto [tab, raised] : {std::pair{2, 0}, std::pair{3, 1}, std::pair{0, 0}}) {
        SCOPED_TRACE(tab);
        bed->lockLevel = kQuietLevel;
        bed->showType = tab;
        host_->setHasNewBuilding(2, 0);
        host_->setHasNewBuilding(3, 0);
        LevelUpWindow::collectEntries(nullptr, kQuietLevel);
        EXPECT_EQ(host_->getNewBuildCount(2) + host_->getNewBuildCount(3), raised);
    }
    bed->lockLevel = 1;

    // Five rewards: two rows, 3 + 2, at y 100 and 0, in the smallest container.
    WindowManager::getInstance()->showLevelUpWindows(testRow(kQuietLevel, "1:1;2:1;101:1;102:1;201:1"));
    LevelUpWindow* window = topWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->getContainer()->getContentSize().height, 190);
    std::vector<engine::Point> at;
    for (engine::Ref* tile : window->getTiles()->snapshot())
        at.push_back(static_cast<engine::Node*>(tile)->getPosition());
    EXPECT_EQ(at, (std::vector<engine::Point>{{0, 100}, {116, 100}, {232, 100}, {0, 0}, {116, 0}}));
    EXPECT_FLOAT_EQ(LevelUpWindow::containerHeight(0), 190);
    EXPECT_FLOAT_EQ(LevelUpWindow::containerHeight(9), 290);
}

TEST_F(LevelUpWindowTest, ALongPressOnATileShowsItsTooltip) {
    loadFarm("new");
    WindowManager::getInstance()->showLevelUpWindows(testRow(kQuietLevel, "1:5;101:1;99999:1"));
    LevelUpWindow* window = topWindow();
    ASSERT_NE(window, nullptr);
    stepFrames(30);  // the open animation
    struct Case {
        const char* what;
        std::size_t tile;
        int frames;
        engine::Point drift;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{"0.4 s on an item", 1, 13, {}, true},
                                           {"0.3 s", 1, 9, {}, false},
                                           {"a drift of 41 first", 1, 13, {41, 0}, false},
                                           {"an id without a row", 2, 13, {}, false}}) {
        SCOPED_TRACE(c.what);
        const engine::Point at = tileCentre(window, c.tile);
        touchBegan(at);
        if (c.drift.x != 0)
            touchMoved(at + c.drift);
        stepFrames(c.frames);
        EXPECT_EQ(window->getItemTip() != nullptr, c.shown);
        touchEnded(at);
        EXPECT_EQ(window->getItemTip(), nullptr);
    }
}

TEST_F(LevelUpWindowTest, AStarRiseNamesTheBuildingAndClosesOnlyItself) {
    loadFarm("rich");
    WindowManager::getInstance()->showSecondOptWindow("", "an open window", nullptr);
    home_->showShopView(nullptr);
    Building* mill = host_->getBuildByOid(128);
    ASSERT_NE(mill, nullptr);
    mill->addStarExp(1000);
    LevelUpWindow* window = topWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getForm(), LevelUpWindow::kStarForm);
    EXPECT_FALSE(GameData::getInstance()->isLevelUpShown);
    const std::string name = GameConfig::getRow<BuildingConfig>(10009)->getName();
    EXPECT_EQ(window->getDescLabel()->getString(),
              getLocalizedFormat("LevelDesc1", "恭喜您%s等级提升", {name}));
    engine::Node* stars = window->getDialog()->getChildByTag(LevelUpWindow::kStarsTag);
    ASSERT_NE(stars, nullptr);
    const int lit = mill->curStarLevel(false);
    for (int star = 1; star <= 3; ++star)
        EXPECT_EQ(stars->getChildByTag(star)->isVisible(), lit >= star) << star;
    okButton(window)->activate();
    EXPECT_EQ(windows_layer_->getChildrenCount(), 1u);
    EXPECT_NE(home_->getShopView(), nullptr);
    EXPECT_TRUE(std::find(tutorial_->calls.begin(), tutorial_->calls.end(), "checkTuto(true)") ==
                tutorial_->calls.end());

    // An object the host does not own: no name, no stars.
    WindowManager::getInstance()->showBuildStarLevelUp(9999);
    window = topWindow();
    EXPECT_EQ(window->getDescLabel()->getString(),
              getLocalizedFormat("LevelDesc1", "恭喜您%s等级提升", {""}));
    for (int star = 1; star <= 3; ++star)
        EXPECT_FALSE(
            window->getDialog()->getChildByTag(LevelUpWindow::kStarsTag)->getChildByTag(star)->isVisible());
}

TEST_F(LevelUpWindowTest, TheBannerPlaysOnePassAndLetsTouchesThrough) {
    loadFarm("new");
    top_->showLevelUpAni({300, 200});
    ASSERT_EQ(top_->getChildrenCount(), 1u);
    auto* banner = dynamic_cast<LevelUpAni*>(top_->getChildren()[0]);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getPosition(), engine::Point(300, 200));
    EXPECT_EQ(banner->getZOrder(), TopLayer::kBannerZ);
    EXPECT_EQ(banner->getTouchPriority(), EconomyFixture::kTopPriority - TopLayer::kBannerPriorityStep);
    EXPECT_FALSE(banner->touchBegan(nullptr, nullptr));
    seconds(1);
    EXPECT_EQ(top_->getChildrenCount(), 1u);
    seconds(2);
    EXPECT_EQ(top_->getChildrenCount(), 0u);
}

}  // namespace
