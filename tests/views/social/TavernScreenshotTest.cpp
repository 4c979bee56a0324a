// Offscreen screenshots (960 x 640) of the tavern and exploration windows over the rich farm, saved as
// build/<preset>/tavern-<window>.png and checked at chosen points: a hireable adventurer's button in
// colour and a hired one's in grey; in the hut the helper's badge and the resting adventurer's
// countdown; the chosen level box; the choose window's selection; a filled and an empty party card;
// a friend's helper taken today greyed in the helper choice.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Array.h"
#include "engine/scene/MenuItem.h"
#include "model/Building.h"
#include "model/ExploreManager.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExplore.h"
#include "model/PlayerExploreNPC.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/EconomyShotFixture.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "views/social/EmployNpcHouse.h"
#include "views/social/ExploreNpcItem.h"
#include "views/social/ExploreSelectNpcWindow.h"
#include "views/social/NpcExploreLevelSelectWindow.h"
#include "views/social/NpcExploreResultWindow.h"
#include "views/social/NpcExploreWindow.h"
#include "views/social/NpcExpoloreGetWindow.h"
#include "views/social/NpcInfoCell.h"
#include "world/BuildingLayer.h"
#include "world/ShowCreateTime.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kButton = 0x66BB6AFF;
// The colours are written as red, green, blue and alpha, a byte each from the top, the order in
// which the helpers below take a pixel apart.
constexpr std::uint32_t kBadge = 0xB0BEC5FF;
constexpr std::uint32_t kSpeedUp = 0xFFA726FF;
constexpr std::uint32_t kBox = 0xFFF8E1FF;
constexpr std::uint32_t kChosenBox = 0xFFE082FF;
constexpr std::uint32_t kEmptyCard = 0xD7CCC8FF;
constexpr std::uint32_t kBigSuccess = 0xFFCA28FF;

// Grey means that the three channels lie close together, however light or dark the pixel is; alpha
// is left out. The button's own 0x66BB6A has channels 102, 187 and 106, a spread of 85, and fails.
bool greyish(std::uint32_t rgba) {
    const int r = static_cast<int>(rgba >> 24), g = static_cast<int>((rgba >> 16) & 0xFF),
              b = static_cast<int>((rgba >> 8) & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) < 12;
}

// Under the selection's translucent orange.
bool tinted(std::uint32_t rgba) {
    // The channels are made signed first: red minus blue can be negative, and unsigned it would
    // wrap to a large number and pass. The plain box colour gives 255 - 225 = 30 and fails, while
    // a strong orange passes.
    const int r = static_cast<int>(rgba >> 24), b = static_cast<int>((rgba >> 8) & 0xFF);
    return r - b > 60;
}

class TavernScreenshotTest : public economy_test::EconomyShotFixture {
protected:
    TavernScreenshotTest() : EconomyShotFixture("tavern-") {}
    // Searches from the last child back, so the newest window of the type wins, even when others
    // lie below it. Null when there is none.
    template <typename Window>
    Window* topWindow() const {
        const auto& children = windowLayer_->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* window = dynamic_cast<Window*>(*it))
                return window;
        }
        return nullptr;
    }
    // The callers use the result without a check, so the position must be one for which the table
    // has a cell at that moment.
    NpcInfoCell* cell(EmployNpcHouse* window, unsigned position) {
        return dynamic_cast<NpcInfoCell*>(window->getTable()->cellAtIndex(position));
    }
};

TEST_F(TavernScreenshotTest, TheTavernAndTheHut) {
    // When nothing is attached there is no picture to read, and the test returns without a
    // failure.
    if (!attached_)
        return;
    manager()->showEmployHouseWindows();
    auto* window = shown<EmployNpcHouse>();
    ASSERT_NE(window, nullptr);
    engine::Image tavern = settled("tavern");
    // Both buttons are sampled a tenth in from the left edge. The second place holds an adventurer
    // who can be hired, the first one who is hired already.
    EXPECT_TRUE(colorNear(at(tavern, pointOf(cell(window, 1)->getButton(), 0.1f, 0.5f)), kButton, 16));
    EXPECT_TRUE(greyish(at(tavern, pointOf(cell(window, 0)->getButton(), 0.1f, 0.5f))));

    // The tab changes what the table lists, so the cells are asked for again below instead of
    // being kept from the tavern shot.
    window->tabselect(EmployNpcHouse::kHutTab);
    engine::Image hut = settled("hut");
    EXPECT_TRUE(colorNear(at(hut, pointOf(cell(window, 0)->getBadge(), 0.5f, 0.2f)), kBadge, 16));
    ShowCreateTime* countdown = cell(window, 1)->getCountdown();
    // An ASSERT, because the colour under the speed-up button says nothing when the countdown is
    // hidden.
    ASSERT_TRUE(countdown->isVisible());
    EXPECT_TRUE(colorNear(at(hut, pointOf(countdown->getSpeedUpButton(), 0.15f, 0.2f)), kSpeedUp, 16));
}

TEST_F(TavernScreenshotTest, TheLevelChoiceThePartyAndBothChooseModes) {
    if (!attached_)
        return;
    // The fixture farm: 801 away on exploration 157, friend-a's helper taken today, 802 rested.
    mox::Player* player = GameData::getInstance()->getPlayer();
    // Sets up by hand what loadExploringRich() does in TavernFixture, which is not a base of this
    // class.
    player->myPlayerExploreNPC(801)->exporeId = 157;
    player->dailyInfo->addExploreHelper("friend-a");
    // The time moves on before a window is opened, so that 802 has finished its rest and can be
    // chosen.
    advance(301);
    BuildingLayer* dock = layerOf(113);
    ASSERT_NE(dock, nullptr);

    manager()->showExploreSelectLevelWindows(dock);
    auto* levels = shown<NpcExploreLevelSelectWindow>();
    ASSERT_NE(levels, nullptr);
    engine::Image level = settled("levels");
    // Level 1 chosen, level 2 not opened: the chosen box's ground and the plain one.
    EXPECT_TRUE(colorNear(at(level, pointOf(levels->getBox(1), 0.5f, 0.05f)), kChosenBox, 16));
    EXPECT_TRUE(colorNear(at(level, pointOf(levels->getBox(2), 0.5f, 0.05f)), kBox, 16));
    // Removed so that it does not lie in the pictures of the party window that follow.
    levels->removeFromParent();

    manager()->showExploreNpcSelectWindows(dock, 1);
    auto* party = shown<NpcExploreWindow>();
    ASSERT_NE(party, nullptr);
    // Choosing a card of the party opens the choose window on top of it, which is then fetched
    // with topWindow().
    party->itemSelect(0);
    auto* own = topWindow<ExploreSelectNpcWindow>();
    ASSERT_NE(own, nullptr);
    engine::Image chooseOwn = settled("choose-own");
    // Read near the right end of the selection frame, where only the translucent colour over the
    // cell is tested, not an exact value.
    EXPECT_TRUE(tinted(at(chooseOwn, pointOf(own->getSelectionFrame(), 0.9f, 0.5f))));
    // Sends the chosen adventurer back to the party window; the frame stepped after it comes
    // before the next shot.
    own->getSendButton()->activate();
    stepFrames(1);
    engine::Image team = settled("party");
    // The first card now has an adventurer, so its middle must no longer be the empty card's
    // colour. The second card is still empty, and is compared with a wider tolerance, 24 instead
    // of 16.
    EXPECT_FALSE(colorNear(at(team, pointOf(party->getCard(0)->getPicture(), 0.5f, 0.5f)), kEmptyCard, 16));
    EXPECT_TRUE(colorNear(at(team, pointOf(party->getCard(1)->getPicture(), 0.5f, 0.3f)), kEmptyCard, 24));

    // The helper slot opens the same window class in its other mode, which is why the mode is
    // asserted before the cells are read.
    party->itemSelect(NpcExploreWindow::kHelperSlot);
    auto* helper = topWindow<ExploreSelectNpcWindow>();
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(helper->isHelperMode());
    engine::Image chooseHelper = settled("choose-helper");
    // friend-a's helper, taken today: its head in grey under the selection.
    auto* head = dynamic_cast<CustomerSprite*>(
        helper->getCell(0)->getChildByTag(ExploreSelectNpcWindow::kCellHeadTag));
    ASSERT_NE(head, nullptr);
    // Grey is asked of the sprite and not of the pixel: the orange selection lies over the head,
    // so the pixel itself is tinted, as the next check wants.
    EXPECT_TRUE(head->isGray());
    EXPECT_TRUE(tinted(at(chooseHelper, pointOf(head, 0.5f, 0.5f))));
}

TEST_F(TavernScreenshotTest, TheResultsAndTheItems) {
    if (!attached_)
        return;
    advance(301);  // 802 has rested
    stepFrames(1);
    Building* dock = layerOf(113)->getBuilding();
    ExploreManager* explore = ExploreManager::getInstance();
    // The order matters: the adventurer and the friend's helper join the dock's party before the
    // start. Each step must be done, or the results window would have no finished exploration to
    // show. In this test friend-a's helper has not been marked as taken today.
    ASSERT_EQ(explore->addNpcToExploreAction(802, dock, 1, {}), ExploreManager::kDone);
    ASSERT_EQ(explore->addFrinedNPCToExploreAction(dock, "friend-a"), ExploreManager::kDone);
    ASSERT_EQ(explore->startExploreAction(dock), ExploreManager::kDone);
    PlayerExplore* explored = GameData::getInstance()->getPlayer()->myPlayerExploreByCid(1012);
    // The exploration is ended by hand, after the start, instead of waiting for its time. 1012 is
    // the dock's site, and result 2 is the big success looked for in the pictures.
    explored->status = PlayerExplore::kFinished;
    GameData::getInstance()->getPlayer()->myPlayerExploreNPC(802)->exporeResult = 2;

    manager()->showExploreResultWindows(layerOf(113));
    auto* result = shown<NpcExploreResultWindow>();
    ASSERT_NE(result, nullptr);
    engine::Image results = settled("results");
    // A big success: its result picture at the cell's lower left.
    auto* cell = static_cast<engine::Node*>(result->getCells()->objectAtIndex(0));
    // The point is given in the cell's own coordinates, 20 to the right and 8 up from its lower
    // left corner.
    EXPECT_TRUE(colorNear(at(results, cell->convertToWorldSpace({20, 8})), kBigSuccess, 16));
    // Keeps the results window alive through its own callback, which leads on to the items window
    // and may take this one off its parent.
    engine::RefPtr<NpcExploreResultWindow> held(result);
    result->menuCallback(nullptr);
    auto* items = shown<NpcExpoloreGetWindow>();
    ASSERT_NE(items, nullptr);
    engine::Image got = settled("items");
    engine::Node* picture = items->getMember(1)->getChildByTag(NpcExpoloreGetWindow::kResultTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(colorNear(at(got, pointOf(picture, 0.2f, 0.2f)), kBigSuccess, 16));
    // Drops the manager with the exploration this test started, so that a later test begins with a
    // new one.
    ExploreManager::Destory();
}

}  // namespace
