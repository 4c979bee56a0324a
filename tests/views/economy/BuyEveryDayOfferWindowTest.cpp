// The offer window on the rich farm: the item offer's truncated price, the store pack's countdown
// (with and without hours, and over on the first frame), and both buy buttons, which close the window
// whatever the purchase answered.
#include "views/economy/BuyEveryDayOfferWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/GameConfig.h"
#include "model/OfferConfig.h"
#include "model/Player.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

// The store's pack offer of the sample table.
constexpr int kOfferPack = 7;

// Opens the window through the window manager, as the game does, on a farm loaded anew for each
// test. The helpers read labels and find the button by tag inside the window's panel.
class BuyEveryDayOfferWindowTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadFarm("rich");
    }
    BuyEveryDayOfferWindow* open(int type) {
        // The show method returns nothing used here, so the window is looked up in the layer
        // afterwards. The result is null when none was opened.
        manager()->showEveryDayOfferWindow(type);
        return shown<BuyEveryDayOfferWindow>();
    }
    static std::string text(BuyEveryDayOfferWindow* window, int tag) {
        return labelText(window->getPanel()->getChildByTag(tag));
    }
    engine::Node* buyButton(BuyEveryDayOfferWindow* window) const {
        return button(window->getPanel(), BuyEveryDayOfferWindow::kBuyTag);
    }
};

TEST_F(BuyEveryDayOfferWindowTest, TheItemOfferShowsItsCountAndItsTruncatedPrice) {
    // Row 3 made 3 pumpkins (premium price 7) at 70%: 14.7 is 14.
    OfferConfig* row = GameConfig::getRow<OfferConfig>(3);
    ASSERT_NE(row, nullptr);
    // The row belongs to the loaded config table, so its values are saved here and put back at the
    // end for whoever reads the table next.
    const int saved[] = {row->itemId, row->itemNum, row->offerRate};
    row->itemId = 106;
    row->itemNum = 3;
    row->offerRate = 70;
    struct Case {
        int offerId;
        const char* count;
        const char* price;
    };
    // The host's offerId picks the row. Offer 1 uses its row as loaded, offer 3 the values set
    // above: 7 * 3 * 70 / 100 is 14.7, and the fraction is dropped, not rounded up to 15.
    for (Case c : {Case{1, "x10", "13x"}, Case{3, "x3", "14x"}}) {
        host_->offerId = c.offerId;
        BuyEveryDayOfferWindow* window = open(BuyEveryDayOfferWindow::kItemOfferType);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(text(window, BuyEveryDayOfferWindow::kCountTag), c.count);
        EXPECT_EQ(text(window, BuyEveryDayOfferWindow::kPriceTag), c.price);
        EXPECT_EQ(text(window, BuyEveryDayOfferWindow::kTitleTag),
                  getLocalizedString("everyDayTeHui", "每日特惠"));
        // Closed before the next round, so that the lookup in open() cannot return this window
        // again.
        window->removeFromParent();
    }
    row->itemId = saved[0];
    row->itemNum = saved[1];
    row->offerRate = saved[2];
}

TEST_F(BuyEveryDayOfferWindowTest, ABuyThatCannotBeDoneStillClosesAndLeavesItsWindowOpen) {
    // Not due before 1700003600: out of step; then short of money: the premium shop stays open.
    BuyEveryDayOfferWindow* window = open(BuyEveryDayOfferWindow::kItemOfferType);
    ASSERT_NE(window, nullptr);
    // The first tap comes before the offer is due. It must count one out-of-step report and leave
    // offerId at 1, yet the window still closes.
    tapOn(buyButton(window));
    EXPECT_EQ(shown<BuyEveryDayOfferWindow>(), nullptr);
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(host_->offerId, 1);

    // Takes the clock past the due time, so that only the money stands in the way. Offer 1 costs
    // 13, and 12 is one short.
    advance(3700);
    host_->money = 12;
    window = open(BuyEveryDayOfferWindow::kItemOfferType);
    tapOn(buyButton(window));
    EXPECT_EQ(shown<BuyEveryDayOfferWindow>(), nullptr);
    EXPECT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(host_->money, 12);
    for (const std::string& command : queued())
        EXPECT_NE(command.rfind("60008", 0), 0u) << command;
}

TEST_F(BuyEveryDayOfferWindowTest, TheStoreOfferCountsDownAndClosesWhenOver) {
    host_->moneyOffer = kOfferPack;
    const double now = GameData::getInstance()->secondNow();
    struct Case {
        int left;
        const char* shownTime;
    };
    for (Case c : {Case{3725, "01:02:05"}, Case{59, "00:59"}}) {
        // Whole seconds left at the moment of the window's step.
        host_->buyMoneyOfferEndTime = static_cast<int>(std::ceil(now)) + c.left;
        BuyEveryDayOfferWindow* window = open(BuyEveryDayOfferWindow::kStoreOfferType);
        ASSERT_NE(window, nullptr);
        // Steps the countdown directly, without running a frame. 3725 seconds are 3600 + 2 * 60 +
        // 5, shown as 01:02:05; below an hour the hours part is left out.
        window->update(0);
        EXPECT_EQ(labelText(window->getCountdown()),
                  getLocalizedString("retainTime", "剩余时间:") + c.shownTime);
        EXPECT_EQ(text(window, BuyEveryDayOfferWindow::kAmountTag), "300");
        window->removeFromParent();
    }
    // Over already: closed on the first frame.
    host_->buyMoneyOfferEndTime = static_cast<int>(now);
    ASSERT_NE(open(BuyEveryDayOfferWindow::kStoreOfferType), nullptr);
    stepFrames(1);
    EXPECT_EQ(shown<BuyEveryDayOfferWindow>(), nullptr);
}

TEST_F(BuyEveryDayOfferWindowTest, TheStoreOfferBuysItsPackThroughTheStore) {
    host_->moneyOffer = kOfferPack;
    // Ten minutes are left, so the countdown cannot close the window before the tap.
    host_->buyMoneyOfferEndTime = static_cast<int>(GameData::getInstance()->secondNow()) + 600;
    BuyEveryDayOfferWindow* window = open(BuyEveryDayOfferWindow::kStoreOfferType);
    ASSERT_NE(window, nullptr);
    // Drops the calls recorded while the farm was loaded and the window opened, so that only those
    // caused by the tap are looked at.
    java_.clear();
    tapOn(buyButton(window));
    std::vector<std::string> bought;
    for (const auto& call : java_.callsOf("thirdpartOpt")) {
        // thirdpartOpt carries several operations, told apart by their code, so only purchases are
        // collected. Comparing the whole list also proves that the pack was bought exactly once.
        if (call.code == ThirdPartyManager::kBuyProduct)
            bought.push_back(call.text);
    }
    EXPECT_EQ(bought, std::vector<std::string>{"farm.gems.offer"});
    EXPECT_EQ(shown<BuyEveryDayOfferWindow>(), nullptr);
}

}  // namespace
