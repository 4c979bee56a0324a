// The currency window on the rich farm against the loopback game server: the gold offers with their
// confirmation and exchange, the store packs with their prices and purchase, presses that end
// elsewhere or are cancelled, and the free premium-money button.
#include "views/economy/BuyGoldOrMoneyWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "javaside/LoopbackStore.h"
#include "javaside/NativeCallbacks.h"
#include "model/IngotConfig.h"
#include "model/PlayerDailyInfo.h"
#include "platform/ThirdPartyManager.h"
#include "state/MoxGoldManager.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/SecondOptConfirmWindow.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

// Opens the window through the window manager, acts on it by touch or by calling its handlers,
// then compares the cells' labels, the host's gold and money, and the recorded commands and store
// calls. The gold type changes premium money into gold after a confirmation, while the premium
// type passes a product id to the store and has its prices filled in later by a native callback.
// Both types are one class, so the tests tell them apart by the type they opened or by getType().
// Balances are read just before an action and compared as differences.
class BuyGoldOrMoneyWindowTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
    }
    // Any type other than kGoldType opens the premium window. The result must be checked for null
    // before use, as the tests do.
    BuyGoldOrMoneyWindow* open(int type) {
        if (type == BuyGoldOrMoneyWindow::kGoldType)
            manager()->showBuyGoldWindows();
        else
            manager()->showBuyMoneyWindows();
        stepSeconds(0.5);  // past the open animation
        return shown<BuyGoldOrMoneyWindow>();
    }
    static std::string text(engine::Node* cell, int tag) { return labelText(cell->getChildByTag(tag)); }
    // The store's answer to the price request, as the loopback store gives it.
    static void storeAnswersPrices() {
        // Builds one string of id:price pairs joined by semicolons, with none at the end: the
        // first pack's pair is farm.gems.100:US$0.99. The order follows the table's snapshot, so
        // nothing should depend on it.
        std::string prices;
        engine::Dictionary* packs = GameConfig::getConfig(IngotConfig::kTableName);
        for (const auto& entry : packs->snapshot()) {
            // The cast is unchecked, so the table may hold nothing but IngotConfig rows.
            const std::string& id = static_cast<IngotConfig*>(entry.second)->productID;
            if (!prices.empty())
                prices += ';';
            prices.append(id).append(":").append(javaside::LoopbackStore::priceOf(id));
        }
        // Called directly, as a plain function, so the labels can be checked right after it
        // without stepping a frame.
        Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc(prices.c_str());
    }
    // Product ids in the order they were asked for. The filter on the code is needed because other
    // requests, such as kMoreGames, travel through the same thirdpartOpt call.
    std::vector<std::string> storeBuys() const {
        std::vector<std::string> ids;
        for (const auto& call : java_.callsOf("thirdpartOpt")) {
            if (call.code == ThirdPartyManager::kBuyProduct)
                ids.push_back(call.text);
        }
        return ids;
    }
};

TEST_F(BuyGoldOrMoneyWindowTest, AGoldOfferIsConfirmedThenExchanged) {
    BuyGoldOrMoneyWindow* window = open(BuyGoldOrMoneyWindow::kGoldType);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->getFreeButton()->isVisible());
    engine::Node* first = window->getCell(1);
    EXPECT_EQ(text(first, BuyGoldOrMoneyWindow::kAmountTag), "x900");
    EXPECT_EQ(text(first, BuyGoldOrMoneyWindow::kPriceTag), "10");
    EXPECT_TRUE(first->getChildByTag(BuyGoldOrMoneyWindow::kMoneyIconTag)->isVisible());
    EXPECT_EQ(text(window->getCell(6), BuyGoldOrMoneyWindow::kAmountTag), "x125000");
    // Read before the tap, so the checks below hold whatever balances the sample farm starts with.
    const int gold = host_->gold;
    const int money = host_->money;
    tapOn(first);
    SecondOptConfirmWindow* confirm = shown<SecondOptConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    // Runs the confirm button's handler directly instead of touching the button.
    confirm->menuCallback(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kConfirmTag));
    EXPECT_EQ(host_->gold, gold + 900);
    EXPECT_EQ(host_->money, money - 10);
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>(), window);  // stays open
    // The argument picks commands by how they start, so "200" returns both 2008 and 2005, in
    // sending order. When the exchange is refused for lack of money, only the 2008 command is
    // there.
    EXPECT_EQ(sent("200"), (std::vector<std::string>{"2008|10,1", "2005|1,1"}));
}

TEST_F(BuyGoldOrMoneyWindowTest, AnExchangeWithTooLittlePremiumMoneyOpensThePremiumWindowInstead) {
    // Half of the first offer's price of 10, so the refusal can only come from the balance.
    host_->money = 5;
    BuyGoldOrMoneyWindow* gold = open(BuyGoldOrMoneyWindow::kGoldType);
    ASSERT_NE(gold, nullptr);
    gold->itemSelect(1, {});
    SecondOptConfirmWindow* confirm = shown<SecondOptConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    confirm->menuCallback(confirm->getMenu()->getChildByTag(SecondOptConfirmWindow::kConfirmTag));
    // Exactly one window is left: the confirmation and the gold window are both gone, and the
    // premium window stands alone.
    ASSERT_EQ(windowCount(), 1);
    BuyGoldOrMoneyWindow* premium = shown<BuyGoldOrMoneyWindow>();
    ASSERT_NE(premium, nullptr);
    // The gold window has the same class, so finding a window is not enough; the type proves that
    // it was replaced.
    EXPECT_EQ(premium->getType(), BuyGoldOrMoneyWindow::kMoneyType);
    EXPECT_EQ(host_->money, 5);
    EXPECT_EQ(sent("200"), std::vector<std::string>{"2008|10,1"});
}

TEST_F(BuyGoldOrMoneyWindowTest, PacksShowTheStorePricesWhenTheyArriveAndBuyThroughTheStore) {
    MoxGoldManager::getInstance();  // takes the store's answers
    BuyGoldOrMoneyWindow* window = open(BuyGoldOrMoneyWindow::kMoneyType);
    ASSERT_NE(window, nullptr);
    // Cells are numbered from 1, not 0. The placeholder is there only until the prices arrive, so
    // this loop has to run before the store's answer.
    for (int i = 1; i <= BuyGoldOrMoneyWindow::kCells; ++i)
        EXPECT_EQ(text(window->getCell(i), BuyGoldOrMoneyWindow::kPriceTag), "???") << i;
    storeAnswersPrices();
    EXPECT_EQ(text(window->getCell(1), BuyGoldOrMoneyWindow::kPriceTag), "US$0.99");
    EXPECT_EQ(text(window->getCell(6), BuyGoldOrMoneyWindow::kPriceTag), "US$99.99");  // never the offer
    EXPECT_EQ(text(window->getCell(6), BuyGoldOrMoneyWindow::kAmountTag), "x14000");
    // The value badge: never on pack 1; pack 3 gives 1200 for 10 against 100 for 1.
    EXPECT_FALSE(window->getCell(1)->getChildByTag(BuyGoldOrMoneyWindow::kBadgeTag)->isVisible());
    EXPECT_TRUE(window->getCell(3)->getChildByTag(BuyGoldOrMoneyWindow::kBadgeTag)->isVisible());
    // Pack 3 gives 1200 / 10 = 120 for each unit of price and pack 1 gives 100 / 1 = 100, so the
    // label reads 120 / 100 = 120%.
    EXPECT_EQ(text(window->getCell(3), BuyGoldOrMoneyWindow::kValueTag), "120%");
    EXPECT_FALSE(window->getCell(1)->getChildByTag(BuyGoldOrMoneyWindow::kMoneyIconTag)->isVisible());

    tapOn(window->getCell(1));
    EXPECT_EQ(storeBuys(), std::vector<std::string>{"farm.gems.100"});
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>(), window);
    // The last number is 0 for a premium pack, where the gold offers send 1.
    EXPECT_EQ(sent("2008"), std::vector<std::string>{"2008|10,0"});
}

TEST_F(BuyGoldOrMoneyWindowTest, APressEndingOnAnotherCellOrCancelledBuysNothing) {
    BuyGoldOrMoneyWindow* window = open(BuyGoldOrMoneyWindow::kMoneyType);
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* what;
        bool cancelled;
    };
    // Both cases run on the same window, so the second also proves that the first left no pressed
    // cell or scale behind.
    for (const Case& c : {Case{"released on the neighbour", false}, Case{"cancelled on itself", true}}) {
        SCOPED_TRACE(c.what);
        engine::Node* pressed = window->getCell(2);
        touchBegan(middleOf(pressed));
        stepSeconds(0.2);
        EXPECT_FLOAT_EQ(pressed->getScale(), BuyGoldOrMoneyWindow::kPressedScale);
        // The cancelled touch ends on the very cell it began on, so only the cancel itself, not
        // the position, can keep the pack from being bought.
        if (c.cancelled)
            touchCancelled(middleOf(pressed));
        else
            touchEnded(middleOf(window->getCell(3)));
        stepSeconds(0.2);
        EXPECT_FLOAT_EQ(pressed->getScale(), 1.0f);
        EXPECT_EQ(window->getPressedCell(), nullptr);
    }
    EXPECT_TRUE(storeBuys().empty());
    // Lets time pass before the check, so that a command sent with a delay would still be caught.
    stepSeconds(4);
    EXPECT_TRUE(sent("2008").empty());
}

// The rich player has used 1 of its 3 free claims today.
TEST_F(BuyGoldOrMoneyWindowTest, TheFreeButtonShowsWhileClaimsAreLeftAndNeverForGold) {
    BuyGoldOrMoneyWindow* window = open(BuyGoldOrMoneyWindow::kMoneyType);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->getFreeButton()->isVisible());
    tapOn(window->getFreeButton());
    EXPECT_EQ(java_.callsOf("thirdpartOpt").back().code, ThirdPartyManager::kMoreGames);
    // Reaching the limit of 3 hides the button. The window picks up the change on the next frame,
    // so one must be stepped before looking.
    host_->dailyInfo->freeMoneyTime = 3;
    stepFrames(1);
    EXPECT_FALSE(window->getFreeButton()->isVisible());
    window->removeFromParent();
    // All claims are free again, so the button staying hidden on the gold window comes from the
    // window's type and not from a used-up limit.
    host_->dailyInfo->freeMoneyTime = 0;
    BuyGoldOrMoneyWindow* gold = open(BuyGoldOrMoneyWindow::kGoldType);
    stepFrames(2);
    EXPECT_FALSE(gold->getFreeButton()->isVisible());
    // Sent by the one tap on the free button; opening either window adds no 2008 command.
    EXPECT_EQ(sent("2008"), std::vector<std::string>{"2008|35,0"});
}

}  // namespace
