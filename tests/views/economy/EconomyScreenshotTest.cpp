// Offscreen screenshots (960 x 640) of the economy windows over the rich farm, saved under
// build/<preset>/economy-*.png and checked at chosen points: the currency cells, the storage bar's
// marker, the material columns at x 0, 96 and 192, the dialogs' buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "model/ConsumeHelper.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/EconomyShotFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/economy/BuyMateralWindow.h"
#include "views/economy/CapacityAddWindow.h"
#include "views/economy/CapacityInfoWindow.h"
#include "views/economy/CapacityNoEnoughWindow.h"
#include "views/economy/CapacityProgressLayer.h"
#include "views/economy/NeedItemAndBuyLayer.h"
#include "views/economy/UnlockMapView.h"
#include "views/economy/UseLastOneItemWindow.h"
#include "world/BuildingManager.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kCell = 0xFFF8E1FF;
// Colours are packed as red, green, blue and alpha, one byte each, so the closing FF means opaque.
constexpr std::uint32_t kPlate = 0xFFCA28FF;
constexpr std::uint32_t kMarker = 0xFF7043FF;
constexpr std::uint32_t kBuyButton = 0x26A69AFF;
// Used for two marks: the one on a material column whose need is met and the one on the last-crop
// window's continue button.
constexpr std::uint32_t kDone = 0x43A047FF;
constexpr std::uint32_t kLabelButton = 0x42A5F5FF;
constexpr std::uint32_t kPriceButton = 0xFFA726FF;
constexpr std::uint32_t kDialogButton = 0x66BB6AFF;
constexpr std::uint32_t kCancelMark = 0xE53935FF;
constexpr std::uint32_t kConfirm = 0x7CB342FF;

// Takes a settled shot of each window and samples it at points computed from the live nodes, so
// the checks follow the layout instead of fixed pixels. A point is given as fractions of a node's
// size from its lower left corner: (0.05, 0.5) is just inside the left edge at half height, away
// from what is drawn in the middle. The last number of each colour check is the tolerance.
class EconomyScreenshotTest : public economy_test::EconomyShotFixture {
protected:
    // The prefix goes before each shot's name, so "gold" is saved as economy-gold.png.
    EconomyScreenshotTest() : EconomyShotFixture("economy-") {}
    // The marker's middle on screen.
    static engine::Point markerOf(const CapacityProgressLayer* bar) {
        return pointOf(bar->getMarker(), 0.5f, 0.5f);
    }
    // Each column's mark or button at its x (0, 96, 192) in the row, and its colour.
    void expectColumns(const engine::Image& shot, const NeedItemAndBuyLayer* row,
                       std::initializer_list<std::uint32_t> colours) {
        // A failed ASSERT leaves only this helper, not the test that called it. It also keeps the
        // loop below from indexing past the last column.
        ASSERT_EQ(row->getColumns().size(), colours.size());
        std::size_t i = 0;
        for (std::uint32_t colour : colours) {
            const auto& column = row->getColumns()[i];
            SCOPED_TRACE(column.id);
            EXPECT_FLOAT_EQ(column.icon->getPositionX(), 96.f * static_cast<float>(i));
            // A column has either a buy button or a done mark. The casts give both branches one
            // common type, which the conditional expression needs.
            const engine::Node* mark = column.buy ? static_cast<const engine::Node*>(column.buy->getAddBtn())
                                                  : static_cast<const engine::Node*>(column.done);
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(colorNear(at(shot, pointOf(mark, 0.5f, 0.2f)), colour, 16));
            ++i;
        }
    }
};

TEST_F(EconomyScreenshotTest, TheCurrencyWindows) {
    manager()->showBuyGoldWindows();
    BuyGoldOrMoneyWindow* gold = shown<BuyGoldOrMoneyWindow>();
    ASSERT_NE(gold, nullptr);
    engine::Image shot = settled("gold");
    for (int i = 1; i <= BuyGoldOrMoneyWindow::kCells; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(colorNear(at(shot, pointOf(gold->getCell(i), 0.05f, 0.5f)), kCell, 16));
        EXPECT_TRUE(colorNear(at(shot, pointOf(gold->getCell(i), 0.2f, 0.09f)), kPlate, 16));
    }
    // Two rows of three: the second row's cells 211 points below the first's.
    EXPECT_FLOAT_EQ(pointOf(gold->getCell(1), 0, 0).y - pointOf(gold->getCell(4), 0, 0).y, 211);
    // Neighbours in a row are 200 apart, measured between their lower left corners on screen.
    EXPECT_FLOAT_EQ(pointOf(gold->getCell(2), 0, 0).x - pointOf(gold->getCell(1), 0, 0).x, 200);
    // The premium window is of the same class, so the gold one has to go before the next lookup.
    gold->removeFromParent();

    manager()->showBuyMoneyWindows();
    BuyGoldOrMoneyWindow* money = shown<BuyGoldOrMoneyWindow>();
    ASSERT_NE(money, nullptr);
    shot = settled("money");
    EXPECT_TRUE(colorNear(at(shot, pointOf(money->getCell(6), 0.05f, 0.5f)), kCell, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(money->getFreeButton(), 0.1f, 0.5f)), 0xAB47BCFF, 16));
}

TEST_F(EconomyScreenshotTest, ThePurchaseAndLastCropWindows) {
    // The text lists id:count pairs separated by semicolons. The farm is short of all three
    // materials, so the check opens the purchase window with three items instead of passing.
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        ConsumeHelper::getInstance()->getMaterialDict("811:4;812:4;813:4"), nullptr, 1, false);
    BuyMateralWindow* purchase = shown<BuyMateralWindow>();
    ASSERT_NE(purchase, nullptr);
    engine::Image shot = settled("purchase");
    ASSERT_EQ(purchase->getItems().size(), 3u);
    // The icons sit 76 apart, centred on 190: 190 - 76 = 114 and 190 + 76 = 266.
    const float xs[] = {114, 190, 266};
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Point icon = pointOf(purchase->getItems()[i], 0.5f, 0.5f);
        EXPECT_FLOAT_EQ(purchase->getItems()[i]->getPositionX(), xs[i]);
        // Drawn: not the frame's cream.
        EXPECT_FALSE(colorNear(at(shot, icon), kCell, 8)) << i;
    }
    EXPECT_TRUE(colorNear(at(shot, pointOf(purchase->getBuyButton(), 0.05f, 0.5f)), kPriceButton, 16));
    purchase->removeFromParent();

    // The 30 asked for is the farm's whole stock of wheat, item 101.
    manager()->showUseLastItemWindows(ConsumeHelper::getInstance()->getMaterialDict("101:30"), nullptr);
    UseLastOneItemWindow* last = shown<UseLastOneItemWindow>();
    ASSERT_NE(last, nullptr);
    shot = settled("last-crop");
    engine::Node* menu = last->getDialog()->getChildByTag(UseLastOneItemWindow::kMenuTag);
    engine::Node* continueButton = menu->getChildByTag(UseLastOneItemWindow::kContinueTag);
    // Found by position, not by tag: cancel must stay the last child of the menu, or this samples
    // another button.
    engine::Node* cancelButton = menu->getChildren().back();
    EXPECT_TRUE(colorNear(at(shot, pointOf(continueButton, 0.05f, 0.5f)), kDialogButton, 16));
    // The marks in the buttons' middles, above their labels.
    EXPECT_TRUE(
        colorNear(at(shot, pointOf(cancelButton, 0.5f, 0.5f) + engine::Point(0, 14)), kCancelMark, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(continueButton, 0.5f, 0.5f) + engine::Point(0, 20)), kDone, 16));
}

TEST_F(EconomyScreenshotTest, TheStorageWindows) {
    manager()->showCapacityInfo(1);
    CapacityInfoWindow* contents = shown<CapacityInfoWindow>();
    ASSERT_NE(contents, nullptr);
    engine::Image shot = settled("storage-contents");
    // 55 of 100 in stock puts the marker at 79.75 + 20, cut to 99. Checking the position first
    // separates a wrong place from a wrong picture when the colour check fails.
    EXPECT_FLOAT_EQ(contents->getProgress()->getMarker()->getPositionX(), 99);
    EXPECT_TRUE(colorNear(at(shot, markerOf(contents->getProgress())), kMarker, 16));
    EXPECT_TRUE(colorNear(at(shot, pointOf(contents->getAddButton(), 0.03f, 0.1f)), kLabelButton, 16));
    // The first cell's picture is drawn in the list.
    EXPECT_FALSE(colorNear(at(shot, pointOf(contents->getCells()[0], 0.5f, 0.5f)), kCell, 8));
    contents->removeFromParent();

    manager()->showCapacityAddInfo(1);
    CapacityAddWindow* upgrade = shown<CapacityAddWindow>();
    ASSERT_NE(upgrade, nullptr);
    shot = settled("storage-upgrade");
    // All three materials fall short of the four needed, so each column shows its buy button and
    // none a done mark.
    expectColumns(shot, upgrade->getMaterialRow(), {kBuyButton, kBuyButton, kBuyButton});
    EXPECT_TRUE(colorNear(at(shot, markerOf(upgrade->getProgress())), kMarker, 16));
    upgrade->removeFromParent();

    manager()->showCapacityNoEnough(2);
    CapacityNoEnoughWindow* full = shown<CapacityNoEnoughWindow>();
    ASSERT_NE(full, nullptr);
    shot = settled("storage-full");
    engine::Node* upgradeButton = button(full->getDialog(), CapacityNoEnoughWindow::kUpgradeTag);
    EXPECT_TRUE(colorNear(at(shot, pointOf(upgradeButton, 0.03f, 0.1f)), kLabelButton, 16));
    // Only proves that something other than the cell colour is drawn there; it does not tell which
    // picture it is.
    EXPECT_FALSE(colorNear(at(shot, pointOf(full->getPicture(), 0.5f, 0.3f)), kCell, 8));
}

TEST_F(EconomyScreenshotTest, TheExpansionOfArea3) {
    // Clicking the locked area has to report kDone before the expansion window can be looked up,
    // so a failure here ends the test.
    ASSERT_EQ(BuildingManager::clickInUnlockArea(70, 42), BuildingManager::kDone);
    UnlockMapView* window = shown<UnlockMapView>();
    ASSERT_NE(window, nullptr);
    const engine::Image shot = settled("expansion");
    // The farm already has enough of the first material, so its column shows the done mark, while
    // the other two still offer to buy.
    expectColumns(shot, window->getMaterialRow(), {kDone, kBuyButton, kBuyButton});
    // The confirm button is disabled: drawn, but not in its own green.
    EXPECT_FALSE(colorNear(at(shot, pointOf(window->getConfirmButton(), 0.1f, 0.5f)), kConfirm, 4));
}

}  // namespace
