// The land expansion window of area 3 on the rich farm against the loopback game server: the
// materials with their marks and buy buttons, the last purchase enabling the confirm, the expansion
// with its sound, and the refusals that leave the window open and silent.
#include "views/economy/UnlockMapView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "model/ExpansionConfig.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/NeedItemAndBuyLayer.h"
#include "world/BuildingManager.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

// The area that tile (70, 42) in openArea() belongs to; the number and the coordinates have to
// change together.
constexpr int kArea = 3;

class UnlockMapViewTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
    }
    // The window the tap on a locked tile of area 3 opens.
    UnlockMapView* openArea() {
        // Goes straight to the building manager's handler, so the test does not depend on where
        // the camera stands. The result must be kDone before a window can be expected.
        EXPECT_EQ(BuildingManager::clickInUnlockArea(70, 42), BuildingManager::kDone);
        stepSeconds(0.5);
        return shown<UnlockMapView>();
    }
    // Returns the shared config row, not a copy: a change made through it is seen by a window
    // opened afterwards.
    static ExpansionConfig* area() { return GameConfig::getRow<ExpansionConfig>(kArea); }
};

TEST_F(UnlockMapViewTest, BuyingTheMissingMaterialsEnablesTheConfirmWhichExpands) {
    UnlockMapView* window = openArea();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window->getDialog()->getChildByTag(UnlockMapView::kTitleTag)), "Expand land");
    const auto& columns = window->getMaterialRow()->getColumns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].id, 1);
    EXPECT_NE(columns[0].done, nullptr);  // 25000 gold of 3000
    // The gold is there but 801 and 802 are missing, and one unfinished column is enough to keep
    // the confirm disabled.
    EXPECT_FALSE(window->getConfirmButton()->isEnabled());
    for (int id : {801, 802}) {
        SCOPED_TRACE(id);
        // The column is looked up again on every pass, so nothing rests on a reference taken
        // before a purchase changed the row. Item 801 is in column 1 and 802 in column 2.
        const NeedItemAndBuyLayer::Column& column = window->getMaterialRow()->getColumns()[id == 801 ? 1 : 2];
        ASSERT_NE(column.buy, nullptr);
        tapOn(column.buy->getAddBtn());
        EXPECT_EQ(shown<UnlockMapView>(), window);
    }
    ASSERT_TRUE(window->getConfirmButton()->isEnabled());
    // Noted after the materials are bought, so the difference checked below is the expansion's own
    // 3000.
    const int gold = host_->gold;
    audio_->clearCalls();
    tapOn(window->getConfirmButton());
    EXPECT_EQ(shown<UnlockMapView>(), nullptr);
    EXPECT_TRUE(played(UnlockMapView::kUnlockSound));
    EXPECT_TRUE(host_->checkMapIsExpan(kArea));
    EXPECT_EQ(host_->gold, gold - 3000);
    // The materials go out as two separate purchases of three, one for each button tapped.
    EXPECT_EQ(sent("600"), (std::vector<std::string>{"60000|801:3,", "60000|802:3,"}));
    EXPECT_EQ(sent("10010"), std::vector<std::string>{"10010|3"});
}

TEST_F(UnlockMapViewTest, ShortOfGoldTheGoldColumnHasNoButtonAndNothingIsSent) {
    host_->gold = 100;
    // With both materials in stock, the gold (100 of 3000) is the only thing missing.
    for (int id : {801, 802})
        host_->addItems(id, 3, false);
    UnlockMapView* window = openArea();
    ASSERT_NE(window, nullptr);
    const NeedItemAndBuyLayer::Column& gold = window->getMaterialRow()->getColumns()[0];
    // Neither button nor mark: gold that is short is not finished and cannot be bought from this
    // row.
    EXPECT_EQ(gold.buy, nullptr);
    EXPECT_EQ(gold.done, nullptr);
    EXPECT_FALSE(window->getConfirmButton()->isEnabled());
    tapOn(window->getConfirmButton());
    EXPECT_EQ(shown<UnlockMapView>(), window);
    // Time is allowed to pass first, so a command sent with a delay would be noticed too.
    stepSeconds(4);
    EXPECT_TRUE(sent("10010").empty());
    EXPECT_FALSE(host_->checkMapIsExpan(kArea));
}

TEST_F(UnlockMapViewTest, RowsOfFourEntriesOrNoneAndARefusedExpansion) {
    struct Case {
        const char* material;
        std::size_t columns;
        bool enabled;
    };
    // Four entries still give three columns, and the missing materials keep the confirm disabled.
    // With no columns nothing is missing, so it is enabled.
    for (const Case& c : {Case{"1:3000;801:3;802:3;803:3", 3, false}, Case{"", 0, true}}) {
        SCOPED_TRACE(c.material);
        // Must be set before openArea(), as the window builds its row from the config when it
        // opens.
        area()->material = c.material;
        UnlockMapView* window = openArea();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getMaterialRow()->getColumns().size(), c.columns);
        EXPECT_EQ(window->getConfirmButton()->isEnabled(), c.enabled);
        if (c.enabled) {
            // Refused by the building manager (the level fell below the area's): open and silent.
            host_->level = 5;
            audio_->clearCalls();
            window->menuCallback(button(window->getDialog(), UnlockMapView::kConfirmTag));
            EXPECT_EQ(shown<UnlockMapView>(), window);
            EXPECT_FALSE(played(UnlockMapView::kUnlockSound));
            // Back to a sufficient level. The same window is confirmed again, which shows that the
            // refusal left it usable.
            host_->level = 18;
            window->menuCallback(button(window->getDialog(), UnlockMapView::kConfirmTag));
            EXPECT_EQ(shown<UnlockMapView>(), nullptr);
            EXPECT_TRUE(played(UnlockMapView::kUnlockSound));
        }
        // The first case leaves its window open, and it must be gone before the next one opens.
        manager()->removeAllWindow();
    }
    // The confirm callback ran twice, but the refused run sent nothing.
    EXPECT_EQ(sent("10010"), std::vector<std::string>{"10010|3"});
}

TEST_F(UnlockMapViewTest, TooLittlePremiumMoneyForAMaterialClosesTheWindowForThePremiumOne) {
    host_->money = 2;
    UnlockMapView* window = openArea();
    ASSERT_NE(window, nullptr);
    tapOn(window->getMaterialRow()->getColumns()[1].buy->getAddBtn());
    EXPECT_EQ(shown<UnlockMapView>(), nullptr);
    // The premium window takes the place of this one instead of lying on top of it, and no
    // material was handed out.
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(host_->getItems(801), 0);
}

}  // namespace
