// The tavern window on the rich farm against the loopback server's account engine: hiring, the hire
// list's redraws, the hut's slots, dismissing, the helper and a rest bought off, each command applied
// to the stored account and read back by a log-in; the list's entries, panes and buttons by tab; a
// cancelled touch that buys nothing.
#include "views/social/EmployNpcHouse.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "model/EmployInfo.h"
#include "model/Player.h"
#include "model/PlayerExploreNPC.h"
#include "tests/views/social/TavernFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/SecondOptConfirmWindow.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/social/NpcInfoCell.h"
#include "world/ShowCreateTime.h"

namespace {

// Drives the window through real taps or direct calls after its manager has opened it, then
// compares up to three views of the outcome: the local player model, the command texts collected
// by exploreCommands and the player read back by logInAgain. The helper cell scrolls the list
// before it returns a row, so a cell pointer holds only until the list moves or is rebuilt. Local
// state is checked before the log-in, which shows that the stored account came to the same result.
// Each test starts from the same freshly loaded farm, so hires, money and slots do not carry over.
class EmployNpcHouseTest : public tavern_test::TavernFixture {
protected:
    void SetUp() override {
        TavernFixture::SetUp();
        loadRichWithRules();
        centreOn(66, 60);
    }
    EmployNpcHouse* open() {
        manager()->showEmployHouseWindows();
        stepSeconds(0.5);  // the open animation
        // Null when the topmost window is of another kind, which is why most callers assert before
        // using it.
        return shown<EmployNpcHouse>();
    }
    // The cell of a list position, scrolled into view.
    NpcInfoCell* cell(EmployNpcHouse* window, unsigned position) {
        // Rows count from the top while the offset counts from the bottom, so the offset grows
        // with the position. With a view 300 high and 4 rows of 100, top is -100: position 0 gives
        // -100 and position 1 gives 0.
        engine::TableView* table = window->getTable();
        const float rows = static_cast<float>(window->getList()->count());
        const float viewHeight = table->getViewSize().height;
        // Top-down: the offset that puts the row at the top of the view, kept inside the content.
        const float top = viewHeight - rows * NpcInfoCell::kHeight;
        float y = top + static_cast<float>(position) * NpcInfoCell::kHeight;
        // The last rows cannot reach the top of the view: in that example position 3 would give
        // 200 and is held at 0. When all rows fit, top is positive and the outer min still yields
        // 0.
        y = std::min(0.0f, std::max(top, y));
        table->setContentOffset({0, y});
        // The table gets one frame at the new offset before its cell is asked for. A row without a
        // cell comes back as null through the cast.
        stepFrames(1);
        return dynamic_cast<NpcInfoCell*>(table->cellAtIndex(position));
    }
    // A missing label reads as an empty string, so a comparison fails with a message instead of
    // crashing the run.
    static std::string text(engine::LabelTTF* label) { return label ? label->getString() : ""; }
    // Looked up at each call and never cached, so the tests see the player GameData holds at that
    // moment.
    mox::Player* player() const { return GameData::getInstance()->getPlayer(); }
    EmployInfo* hiring() const { return player()->employInfo.get(); }
};

TEST_F(EmployNpcHouseTest, OpeningAdvancesARunningTutorialOnly) {
    // Stage 0 means no tutorial is running and must leave the call list empty; 1604 must record
    // exactly one "next".
    for (int stage : {0, 1604}) {
        tutorial_->calls.clear();
        tutorial_->subStage = stage;
        EmployNpcHouse* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(tutorial_->calls, stage > 0 ? std::vector<std::string>{"next"} : std::vector<std::string>{})
            << stage;
        // Takes the window away so that the second pass opens a new one and runs the opening code
        // again.
        window->removeFromParent();
    }
}

TEST_F(EmployNpcHouseTest, TheTavernTabListsTheHireListWithItsPricesAndCountdown) {
    EmployNpcHouse* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTab(), EmployNpcHouse::kTavernTab);
    ASSERT_EQ(window->getList()->count(), 3u);  // 30102, 30103, 30104
    EXPECT_TRUE(window->getRefreshRow()->isVisible());
    // 14400 - 600 leaves 13800 s, which is 3 hours and 50 minutes.
    EXPECT_FALSE(window->getHelperButton()->isVisible());
    // Redrawn 600 s ago, every 14400 s.
    EXPECT_EQ(text(window->getCaption()), "Next redraw: 03:50:00");
    // Positions 0 and 2 are hired since the redraw.
    const struct {
        unsigned position;
        const char* label;
        bool grey;
    } cells[] = {{0, "Hired", true}, {1, "Hire", false}, {2, "Hired", true}};
    for (const auto& row : cells) {
        NpcInfoCell* shownCell = cell(window, row.position);
        ASSERT_NE(shownCell, nullptr);
        EXPECT_EQ(text(shownCell->getButtonLabel()), row.label) << row.position;
        EXPECT_EQ(shownCell->getButton()->isGray(), row.grey) << row.position;
        // The countdown belongs to resting adventurers in the hut, so no entry of the hire list
        // may show it.
        EXPECT_FALSE(shownCell->getCountdown()->isVisible());
    }
    // The selection shows the kind, its prices (30103 costs 10 premium, no gold) and its needs.
    window->itemSelect(1);
    EXPECT_TRUE(window->getTavernPane()->isVisible());
    EXPECT_FALSE(window->getNpcPane()->isVisible());
    EXPECT_EQ(text(window->getTavernValue(0)), "Bo");
    // A price of zero hides its icon row instead of showing a 0.
    EXPECT_FALSE(window->getGoldPrice()->isVisible());
    EXPECT_TRUE(window->getMoneyPrice()->isVisible());
    EXPECT_EQ(window->getMaterialId(0), 401);
    EXPECT_EQ(window->getMaterialId(1), 301);
    // The kind needs only two materials; the unused third place reports id 0.
    EXPECT_EQ(window->getMaterialId(2), 0);
    EXPECT_EQ(text(window->getMaterialCount(1)), "4");
}

TEST_F(EmployNpcHouseTest, HiringSendsOnceGreysItsCellAndALogInShowsTheAdventurer) {
    EmployNpcHouse* window = open();
    const int money = player()->money;
    // Position 1 is the one entry not yet hired, so it is the only one whose button can act.
    NpcInfoCell* hireable = cell(window, 1);
    ASSERT_NE(hireable, nullptr);
    tapOn(hireable->getButton());
    EXPECT_EQ(text(hireable->getButtonLabel()), "Hired");
    EXPECT_TRUE(hireable->getButton()->isGray());
    tapOn(hireable->getButton());  // hired already: nothing
    // One command for two taps: the second must be stopped on the client, before anything is sent
    // or paid. The number after the bar is the list position, not the kind's id.
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70002|1"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(player()->money, money - 10);

    mox::Player* again = logInAgain();
    ASSERT_EQ(again->employInfo->employNpcList->count(), 3u);
    // The new position is appended behind the two stored ones, in order of hiring and not sorted.
    EXPECT_EQ(again->employInfo->employNpcIndexInfo, "0,2,1");
    EXPECT_EQ(again->money, money - 10);
}

TEST_F(EmployNpcHouseTest, AHireTheMoneyDoesNotCoverOpensThePurchaseAndSpendsNothing) {
    // The entry at position 1 costs 10, so 5 falls short. The amount is set before the window
    // opens.
    player()->money = 5;
    EmployNpcHouse* window = open();
    // The tap removes the window from its parent, which may drop the last reference. This one
    // keeps it alive for the getParent check below.
    engine::RefPtr<EmployNpcHouse> held(window);
    tapOn(cell(window, 1)->getButton());
    EXPECT_EQ(window->getParent(), nullptr);  // closed for the purchase window
    EXPECT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(player()->money, 5);
    EXPECT_FALSE(player()->isAlreadyEmploy(1));
    EXPECT_TRUE(exploreCommands().empty());
}

TEST_F(EmployNpcHouseTest, ACancelledTouchNeverHiresNorBuysASlot) {
    EmployNpcHouse* window = open();
    // The touch goes down on the button and is then cancelled, as when the system interrupts it.
    // Only a touch that ends on the button may buy.
    const engine::Point hire = middleOf(cell(window, 1)->getButton());
    touchBegan(hire);
    touchCancelled(hire);
    stepFrames(1);
    window->tabselect(EmployNpcHouse::kHutTab);
    // Entry 3 is the slot purchase, behind two adventurers and one free slot.
    NpcInfoCell* add = cell(window, 3);
    ASSERT_NE(add, nullptr);
    const engine::Point slot = middleOf(add->getAddButton()->getAddBtn());
    touchBegan(slot);
    touchCancelled(slot);
    stepFrames(1);
    EXPECT_TRUE(exploreCommands().empty());
    EXPECT_FALSE(player()->isAlreadyEmploy(1));
    EXPECT_EQ(hiring()->maxEmployNpcNum, 3);
}

TEST_F(EmployNpcHouseTest, TheHutListsAdventurersFreeSlotsAndTheSlotPurchaseUntilTheLast) {
    EmployNpcHouse* window = open();
    tapOn(window->getTabButton(EmployNpcHouse::kHutTab));
    ASSERT_EQ(window->getTab(), EmployNpcHouse::kHutTab);
    EXPECT_FALSE(window->getRefreshRow()->isVisible());
    EXPECT_TRUE(window->getHelperButton()->isVisible());
    EXPECT_EQ(text(window->getCaption()), "Hired: 2/3");
    // Two adventurers in three slots leave one free entry, and the purchase adds the fourth.
    ASSERT_EQ(window->getList()->count(), 4u);  // 801, 802, a free slot, the purchase
    EXPECT_TRUE(window->hasAddSlot());
    EXPECT_TRUE(cell(window, 2)->getFreeLabel()->isVisible());

    // 20, then 30, 40, 50 premium; at 6 slots the purchase entry goes.
    const int money = player()->money;
    int spent = 0;
    for (int slots = 3; slots < 6; ++slots) {
        // The purchase is the last entry and moves down as slots are added: index 3, then 4, then
        // 5. It is fetched anew in each pass because buying rebuilds the list.
        NpcInfoCell* add = cell(window, static_cast<unsigned>(window->getList()->count() - 1));
        ASSERT_TRUE(add->getAddLayer()->isVisible()) << slots;
        // With 3 slots this is 10 * (3 - 2 + 1) = 20, with 4 it is 30 and with 5 it is 40, so the
        // three purchases cost 90 together.
        const int price = 10 * (slots - 2 + 1);
        EXPECT_EQ(add->getAddButton()->getPriceTag()->getNum(), price);
        tapOn(add->getAddButton()->getAddBtn());
        spent += price;
        EXPECT_EQ(hiring()->maxEmployNpcNum, slots + 1);
    }
    EXPECT_EQ(player()->money, money - spent);
    EXPECT_FALSE(window->hasAddSlot());
    EXPECT_EQ(window->getList()->count(), 6u);  // two adventurers, four free slots
    // The command carries no price or slot number, so the server has to work out both from its own
    // record.
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70004|", "70004|", "70004|"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(logInAgain()->employInfo->maxEmployNpcNum, 6);
}

TEST_F(EmployNpcHouseTest, WithTapTwiceOnTheSlotPurchaseArmsOnTheFirstTapAndBuysOnTheSecond) {
    // This has to be set before the buying taps; in the other tests a single tap buys the slot at
    // once.
    player()->notifyOption = 0;  // every switch on, tap-twice buying included
    EmployNpcHouse* window = open();
    window->tabselect(EmployNpcHouse::kHutTab);
    NpcInfoCell* add = cell(window, 3);
    tapOn(add->getAddButton()->getAddBtn());
    EXPECT_EQ(hiring()->maxEmployNpcNum, 3);
    // The armed state sits on the button itself, so both taps must reach the same cell with no
    // scrolling in between.
    EXPECT_TRUE(add->getAddButton()->getAddBtn()->isInsecondConfirm());
    tapOn(add->getAddButton()->getAddBtn());
    EXPECT_EQ(hiring()->maxEmployNpcNum, 4);
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70004|"}));
}

TEST_F(EmployNpcHouseTest, DismissingAsksFirstAndRefusesTheHelper) {
    EmployNpcHouse* window = open();
    window->tabselect(EmployNpcHouse::kHutTab);
    // The helper 801: asked, then refused with its tip.
    tapOn(cell(window, 0)->getButton());
    SecondOptConfirmWindow* confirm = shown<SecondOptConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    // The callback is called with the button's own menu item, since it tells confirm from close by
    // the item's tag.
    confirm->menuCallback(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kConfirmTag));
    EXPECT_EQ(tips_->tips, (std::vector<std::string>{"The helper cannot be dismissed..."}));
    // 802: cancelled changes nothing, confirmed sends and rebuilds the hut.
    tapOn(cell(window, 1)->getButton());
    confirm = shown<SecondOptConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    confirm->menuCallback(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kCloseTag));
    // Closing the question must leave both adventurers in place; the next tap has to ask again
    // from the start.
    EXPECT_EQ(hiring()->employNpcList->count(), 2u);
    tapOn(cell(window, 1)->getButton());
    confirm = shown<SecondOptConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    confirm->menuCallback(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kConfirmTag));
    EXPECT_EQ(hiring()->employNpcList->count(), 1u);
    // Dismissing frees a slot but does not remove it, so the list keeps its length of four.
    EXPECT_EQ(window->getList()->count(), 4u);  // 801, two free slots, the purchase
    // A single command shows that neither the refused helper nor the cancelled question sent
    // anything.
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70005|802"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    EXPECT_EQ(logInAgain()->myPlayerExploreNPC(802), nullptr);
}

TEST_F(EmployNpcHouseTest, TheHelperButtonActsOnlyOnAnAdventurerThatIsNotTheHelper) {
    EmployNpcHouse* window = open();
    window->tabselect(EmployNpcHouse::kHutTab);
    engine::MenuItem* helper = window->getHelperButton();
    const struct {
        int position;
        bool enabled;
    } rows[] = {{0, false}, {2, false}, {3, false}, {1, true}};
    // Position 1, the adventurer 802, comes last so that its selection is still in force for the
    // pane checks and the tap below.
    for (const auto& row : rows) {
        window->itemSelect(row.position);
        EXPECT_EQ(helper->isEnabled(), row.enabled) << row.position;
        // The menu's own call acts only on an adventurer.
        if (!row.enabled && row.position != 0)
            window->menuCallback(helper);
    }
    EXPECT_TRUE(window->getNpcPane()->isVisible());
    EXPECT_EQ(text(window->getNpcValue(0)), "Ida");
    EXPECT_EQ(text(window->getNpcValue(1)), "1");
    tapOn(helper);
    // Both flags are checked because the role moves: setting the new helper must also clear the
    // old one.
    EXPECT_EQ(player()->myPlayerExploreNPC(802)->isMainHelper, 1);
    EXPECT_EQ(player()->myPlayerExploreNPC(801)->isMainHelper, 0);
    // The one command also proves that the direct calls on the free slot and the purchase entry
    // sent nothing.
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70006|802"}));
    EXPECT_EQ(logInAgain()->myPlayerHelperExploreNPC()->gid, 802);
}

TEST_F(EmployNpcHouseTest, ARestingAdventurerShowsItsCountdownAndBuysItOff) {
    EmployNpcHouse* window = open();
    window->tabselect(EmployNpcHouse::kHutTab);
    // 802 rests until 1700000300: 300 s left, 1 premium (300 s a unit).
    NpcInfoCell* resting = cell(window, 1);
    ASSERT_TRUE(resting->getCountdown()->isVisible());
    EXPECT_TRUE(resting->getHead()->isGray());
    // 300 s left at 300 s a unit makes one unit, hence a price of 1.
    EXPECT_EQ(resting->getCountdown()->getShownPrice(), 1);
    NpcInfoCell* free = cell(window, 0);
    EXPECT_FALSE(free->getCountdown()->isVisible());
    EXPECT_EQ(text(free->getStatusLabel()), "Free");
    EXPECT_TRUE(free->getBadge()->isVisible());
    EXPECT_FALSE(resting->getBadge()->isVisible());

    const int money = player()->money;
    // Fetching cell 0 may have scrolled this row away, so it is brought back into view before the
    // tap.
    resting = cell(window, 1);
    tapOn(resting->getCountdown()->getSpeedUpButton());
    EXPECT_EQ(player()->money, money - 1);
    EXPECT_EQ(player()->myPlayerExploreNPC(802)->retainCoolTime(), 0);
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70007|802"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    // The cell drops its countdown on a later frame, not inside the tap.
    stepFrames(1);
    EXPECT_FALSE(cell(window, 1)->getCountdown()->isVisible());
    EXPECT_EQ(logInAgain()->myPlayerExploreNPC(802)->retainCoolTime(), 0);
}

TEST_F(EmployNpcHouseTest, AFreeRedrawFallingDueWhileOpenRunsOnceAndRestartsTheCountdown) {
    EmployNpcHouse* window = open();
    // The redraw is due in 13800 s, so this stops one second short and must send nothing.
    advance(13800 - 1);
    stepFrames(2);
    EXPECT_TRUE(exploreCommands().empty());
    advance(2);
    stepFrames(1);
    // The countdown restarts at the full 14400 s, although the redraw ran a second after it fell
    // due.
    EXPECT_EQ(text(window->getCaption()), "Next redraw: 04:00:00");
    stepFrames(30);
    // Thirty more frames must not repeat the request. The argument is 0 for the free redraw and 1
    // for the paid one below.
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70003|0"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    // Hired positions refer to the old list, so a redraw must empty them or new entries would show
    // as hired.
    EXPECT_TRUE(hiring()->employNpcIndexInfo.empty());
    EXPECT_EQ(window->getList()->count(), hiring()->canEmployNpcList->count());
    // The paid redraw.
    const int money = player()->money;
    tapOn(window->getRefreshButton());
    EXPECT_EQ(player()->money, money - 5);
    EXPECT_EQ(exploreCommands(), (std::vector<std::string>{"70003|0", "70003|1"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
    const std::size_t listed = hiring()->canEmployNpcList->count();
    // Taken before the log-in to compare with the stored account. Equal keys after both redraws
    // show that client and server advanced the random state alike.
    const long long key = player()->randomKey;
    mox::Player* again = logInAgain();
    EXPECT_EQ(again->employInfo->canEmployNpcList->count(), listed);
    EXPECT_EQ(again->randomKey, key);
}

}  // namespace
