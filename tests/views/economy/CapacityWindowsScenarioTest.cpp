// The granary's windows on the rich farm against the loopback game server, on the virtual clock:
// the HUD opens the contents, "ADD" the upgrade, whose buy buttons buy each missing material and whose
// upgrade raises the granary; too little premium money opens the premium window in its place; a
// harvest that does not fit opens the full window, whose button leads to the upgrade.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "model/Building.h"
#include "model/ItemConfig.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/ItemInfoTip.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/economy/CapacityAddWindow.h"
#include "views/economy/CapacityInfoWindow.h"
#include "views/economy/CapacityNoEnoughWindow.h"
#include "views/economy/CapacityProgressLayer.h"
#include "views/economy/NeedItemAndBuyLayer.h"
#include "world/BuildingLayer.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

// Follows a store's stock and capacity through its windows: the contents list and the full window
// both lead to the upgrade, which buys missing materials and then raises the building's level. The
// tests read the windows through their getters and compare them with the host's items, money and
// level and with the commands sent. Kind 1 stands for the granary and kind 2 for the warehouse.
// The ids used here belong to the rich farm, so it must be loaded before a building or field is
// looked up.
constexpr int kGranary = 102;

class CapacityWindowsScenarioTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
    }
    // Looked up on every call instead of being kept, so a check after an upgrade reads the
    // building the host holds at that moment.
    Building* granary() const { return host_->getBuildByOid(kGranary); }
    CapacityAddWindow* openUpgrade() {
        manager()->showCapacityAddInfo(1);
        return shown<CapacityAddWindow>();
    }
    static std::string title(engine::Node* dialog, int tag) { return labelText(dialog->getChildByTag(tag)); }
};

TEST_F(CapacityWindowsScenarioTest, TheHudOpensTheContentsAndAddLeadsToTheUpgradeThatBuysAndRaises) {
    tap(hudButton(home_view::kGranaryButton));
    stepFrames(1);
    CapacityInfoWindow* contents = shown<CapacityInfoWindow>();
    ASSERT_NE(contents, nullptr);
    // 30 wheat, 12 corn, 6 eggs, 4 apples, 3 milk of 100 at level 3.
    EXPECT_EQ(title(contents->getDialog(), CapacityInfoWindow::kTitleTag), "Granary:55/100");
    // Ordered by falling count, not by id: 501 with 4 apples comes before 202 with 3 milk.
    EXPECT_EQ(contents->getItemIds(), (std::vector<int>{101, 102, 201, 501, 202}));
    // The sum is 79.75 + 20 = 99.75, and the fraction is cut off, not rounded.
    EXPECT_FLOAT_EQ(contents->getProgress()->getMarker()->getPositionX(), 99);  // 55 / 100 x 145 + 20
    ASSERT_EQ(contents->getCells().size(), 5u);
    EXPECT_FLOAT_EQ(contents->getCells()[1]->getPositionX(), 110);
    // Two cells share a row, so cell 2 opens the second row. Rows are 70 high, which puts it 2 x
    // 70 = 140 below the top of the 300 high content.
    EXPECT_FLOAT_EQ(contents->getCells()[2]->getPositionY(), 300 - 140);

    tapOn(contents->getAddButton());
    EXPECT_EQ(shown<CapacityInfoWindow>(), nullptr);
    CapacityAddWindow* upgrade = shown<CapacityAddWindow>();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(title(upgrade->getDialog(), CapacityAddWindow::kTitleTag), "Capacity 100");
    EXPECT_FALSE(upgrade->getUpgradeButton()->isEnabled());
    const int money = host_->money;
    // The ids and the amounts still missing from a need of four each: the farm already has two of
    // 811 and none of 812 or 813.
    const struct { int id, count; } buys[] = {{811, 2}, {812, 4}, {813, 4}};
    for (const auto& buy : buys) {
        SCOPED_TRACE(buy.id);
        // Fetched again on each pass, because a purchase refreshes the row and a column kept from
        // the pass before may no longer be the one on show.
        const auto& columns = upgrade->getMaterialRow()->getColumns();
        ASSERT_EQ(columns.size(), 3u);
        const NeedItemAndBuyLayer::Column* column = nullptr;
        // Finds the column by id instead of by position; the pointer stays null when the material
        // is not in the row.
        for (const auto& c : columns)
            column = c.id == buy.id ? &c : column;
        ASSERT_NE(column, nullptr);
        ASSERT_NE(column->buy, nullptr);
        EXPECT_EQ(column->buy->getCount(), buy.count);
        // Buys the whole missing amount with one tap, without a confirmation: the next lines
        // already find four in stock.
        tapOn(column->buy->getAddBtn());
        EXPECT_EQ(shown<CapacityAddWindow>(), upgrade);  // refreshed in place
        EXPECT_EQ(host_->getItems(buy.id), 4);
    }
    EXPECT_EQ(host_->money, money - 50);
    // A column whose need is met carries a done mark, and the upgrade button turns on only once
    // all three have it.
    for (const auto& column : upgrade->getMaterialRow()->getColumns())
        EXPECT_NE(column.done, nullptr);
    ASSERT_TRUE(upgrade->getUpgradeButton()->isEnabled());
    // Forgets the sounds of the earlier taps, so the check below can only be met by the upgrade's
    // own.
    audio_->clearCalls();
    tapOn(upgrade->getUpgradeButton());
    EXPECT_TRUE(played(CapacityAddWindow::kUpgradeSound));
    EXPECT_EQ(granary()->level, 4);
    EXPECT_EQ(title(upgrade->getDialog(), CapacityAddWindow::kTitleTag), "Capacity 125");
    EXPECT_FALSE(upgrade->getUpgradeButton()->isEnabled());  // level 5 needs five of each
    // One command for each purchase, holding the id and the amount bought, not the amount needed:
    // 811 goes out with 2.
    EXPECT_EQ(sent("600"), (std::vector<std::string>{"60000|811:2,", "60000|812:4,", "60000|813:4,"}));
    EXPECT_EQ(sent("10003"), std::vector<std::string>{"10003|102"});
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

TEST_F(CapacityWindowsScenarioTest, TheWarehouseButtonAndTheStoresOnTheMapOpenTheirContents) {
    struct Case {
        const char* what;
        std::function<void()> open;
        int kind;
        const char* title;
    };
    // The ways to open a store are kept as functions, so each runs only when its turn comes in the
    // loop. The last two call the building's click handler directly instead of touching the map.
    const Case cases[] = {
        {"HUD 3", [this] { tap(hudButton(home_view::kWarehouseButton)); }, 2, "Warehouse:12/100"},
        {"granary", [this] { layerOf(102)->onClick({}); }, 1, "Granary:55/100"},
        {"warehouse", [this] { layerOf(103)->onClick({}); }, 2, "Warehouse:12/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        stepFrames(1);
        CapacityInfoWindow* contents = shown<CapacityInfoWindow>();
        ASSERT_NE(contents, nullptr);
        EXPECT_EQ(contents->getKind(), c.kind);
        EXPECT_EQ(title(contents->getDialog(), CapacityInfoWindow::kTitleTag), c.title);
        // Clears the screen, so the next pass cannot mistake this contents window for the one it
        // opens.
        manager()->removeAllWindow();
    }
}

TEST_F(CapacityWindowsScenarioTest, TooLittlePremiumMoneyOpensThePremiumWindowInPlaceAndSpendsNothing) {
    CapacityAddWindow* upgrade = openUpgrade();
    ASSERT_NE(upgrade, nullptr);
    // Lowered only after the window is open, so the refusal comes from the check made at the press
    // and not from how the window was built.
    host_->money = 5;
    // The second column is 812, of which the farm has none; the check on its stock below relies on
    // that.
    const BuyNeedMoneyItem* plank = upgrade->getMaterialRow()->getColumns()[1].buy;
    ASSERT_NE(plank, nullptr);
    tapOn(plank->getAddBtn());
    EXPECT_EQ(shown<CapacityAddWindow>(), nullptr);
    BuyGoldOrMoneyWindow* premium = shown<BuyGoldOrMoneyWindow>();
    ASSERT_NE(premium, nullptr);
    EXPECT_EQ(premium->getType(), BuyGoldOrMoneyWindow::kMoneyType);
    EXPECT_EQ(host_->money, 5);
    EXPECT_EQ(host_->getItems(812), 0);
    stepSeconds(4);
    EXPECT_TRUE(sent("600").empty());
}

TEST_F(CapacityWindowsScenarioTest, AHarvestThatDoesNotFitOpensTheFullWindowWhichLeadsToTheUpgrade) {
    // The granary filled to its capacity; the ripe field's crop has no room when the sickle reaps it.
    host_->foods->setObject(engine::Integer::create(75), "101");
    // With 75 wheat, the 12 corn, 6 eggs, 4 apples and 3 milk bring the stock to exactly 100 of
    // 100, so not even one more crop fits.
    layerOf(120)->optByItemConfig(GameConfig::getRow<ItemConfig>(901), 0);
    stepFrames(1);
    CapacityNoEnoughWindow* full = shown<CapacityNoEnoughWindow>();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getKind(), 1);
    tapOn(button(full->getDialog(), CapacityNoEnoughWindow::kUpgradeTag));
    EXPECT_EQ(shown<CapacityNoEnoughWindow>(), nullptr);
    ASSERT_NE(shown<CapacityAddWindow>(), nullptr);
    // The kind is carried over, so the upgrade opened is for the store that was full.
    EXPECT_EQ(shown<CapacityAddWindow>()->getKind(), 1);
}

TEST_F(CapacityWindowsScenarioTest, TheFullWindowShowsTheWarehouseForEveryKindButOne) {
    // Kind 3 is neither store, and shows that the window falls back to the warehouse's text.
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        manager()->showCapacityNoEnough(kind);
        CapacityNoEnoughWindow* full = shown<CapacityNoEnoughWindow>();
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(title(full->getDialog(), CapacityNoEnoughWindow::kTitleTag),
                  kind == 1 ? "The granary is full" : "The warehouse is full");
        EXPECT_NE(full->getPicture(), nullptr);
        // Measured by the bounding box, which includes the picture's scale; the content size would
        // give the unscaled height.
        EXPECT_FLOAT_EQ(full->getPicture()->boundingBox().size.height,
                        CapacityNoEnoughWindow::kPictureHeight);
        full->menuCallback(button(full->getDialog(), CapacityNoEnoughWindow::kCloseTag));
        EXPECT_EQ(windowCount(), 0);
    }
}

// At the top level there is nothing to raise: the bar still follows the store, the row is empty and
// the upgrade is off. Without a granary the window shows 0 of 0 and sends nothing.
TEST_F(CapacityWindowsScenarioTest, TheTopLevelAndAMissingGranaryOfferNoUpgrade) {
    granary()->level = 10;
    CapacityAddWindow* top = openUpgrade();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->getMaterialRow()->getColumns().empty());
    EXPECT_FALSE(top->getUpgradeButton()->isEnabled());
    // Each level adds 25: level 3 holds 100 and level 4 holds 125, so level 10 holds 100 + 7 x 25
    // = 275.
    EXPECT_EQ(title(top->getDialog(), CapacityAddWindow::kTitleTag), "Capacity 275");
    EXPECT_FLOAT_EQ(top->getProgress()->getMarker()->getPositionX(),
                    static_cast<float>(CapacityProgressLayer::markerX(275, 55)));
    top->removeFromParent();

    host_->recyleBuilding(granary());
    manager()->showCapacityInfo(1);
    CapacityInfoWindow* contents = shown<CapacityInfoWindow>();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(title(contents->getDialog(), CapacityInfoWindow::kTitleTag), "Granary:0/0");
    EXPECT_TRUE(contents->getCells().empty());
    contents->removeFromParent();
    CapacityAddWindow* none = openUpgrade();
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->getUpgradeButton()->isEnabled());
    // Calls the handler directly, past the disabled button, to prove that the handler itself copes
    // with a missing granary.
    none->menuCallback(button(none->getDialog(), CapacityAddWindow::kUpgradeTag));
    EXPECT_EQ(title(none->getDialog(), CapacityAddWindow::kTitleTag), "Capacity 0");
    stepSeconds(4);
    EXPECT_TRUE(sent("10003").empty());
}

TEST_F(CapacityWindowsScenarioTest, ContentsHeightsAndOrder) {
    struct Case {
        int items;
        float height;
    };
    // Two items share a row of 70, with a least height of 300. Seven items need 4 rows, 280,
    // raised to 300; nine or ten need 5 rows, 350.
    for (const Case& c : {Case{0, 300}, Case{7, 300}, Case{9, 350}, Case{10, 350}})
        EXPECT_FLOAT_EQ(CapacityInfoWindow::contentHeight(c.items), c.height) << c.items;
    engine::Dictionary* stock = engine::Dictionary::create();
    // Id 5 has no stock and must be left out. Ids 9 and 10 tie at 4, and 10 comes first because
    // the text "10" sorts before "9".
    for (auto [id, count] : {std::pair{"9", 4}, std::pair{"10", 4}, std::pair{"3", 7}, std::pair{"5", 0}})
        stock->setObject(engine::Integer::create(count), id);
    // Largest first; equal counts by the id's text.
    EXPECT_EQ(CapacityInfoWindow::shownItems(stock), (std::vector<int>{3, 10, 9}));

    host_->foods->removeAllObjects();
    manager()->showCapacityInfo(1);
    CapacityInfoWindow* empty = shown<CapacityInfoWindow>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getCells().empty());
    EXPECT_FLOAT_EQ(empty->getScrollView()->getContentSize().height, 300);
    EXPECT_FLOAT_EQ(empty->getProgress()->getMarker()->getPositionX(), 20);
}

TEST_F(CapacityWindowsScenarioTest, AHeldPressShowsTheItemsTipAndAMoveHidesIt) {
    manager()->showCapacityInfo(1);
    CapacityInfoWindow* contents = shown<CapacityInfoWindow>();
    ASSERT_NE(contents, nullptr);
    stepSeconds(0.5);  // the open animation
    const engine::Point wheat = middleOf(contents->getCells()[0]);
    touchBegan(wheat);
    // No tip after 0.3 seconds, but one after 0.5, so the hold time lies between the two.
    stepSeconds(0.3);
    EXPECT_EQ(contents->getTip(), nullptr);
    stepSeconds(0.2);
    ASSERT_NE(contents->getTip(), nullptr);
    EXPECT_EQ(contents->getTip()->getNameLabel()->getString(),
              GameConfig::getRow<ItemConfig>(101)->getName());
    touchMoved(wheat + engine::Point(0, 41));
    EXPECT_EQ(contents->getTip(), nullptr);
    touchEnded(wheat + engine::Point(0, 41));
    // Between the cells: nothing.
    touchBegan(middleOf(contents->getCells()[0]) + engine::Point(55, 0));
    // As long as the hold that brought up the tip above, so its absence comes from the place: 55
    // is half the 110 between two columns.
    stepSeconds(0.5);
    EXPECT_EQ(contents->getTip(), nullptr);
    touchEnded(middleOf(contents->getCells()[0]) + engine::Point(55, 0));
}

}  // namespace
