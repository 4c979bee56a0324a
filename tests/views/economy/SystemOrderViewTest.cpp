// The order board on the rich farm (cart order 152 open, 153 cooling until 1700000500, the last load
// back) against the loopback game server, and the board's edge cases on orders made for the case.
#include "views/economy/SystemOrderView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "model/GameConfig.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "platform/I18nLocal.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyMateralWindow.h"
#include "views/economy/OrderItemView.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

class SystemOrderViewTest : public FarmWindowsFixture {
protected:
    // Returns null when no board came up, so a caller asserts the result before using it. The
    // board can be opened again after a delivery has closed the earlier one.
    SystemOrderView* openBoard() {
        manager()->showSystemOrderView();
        stepFrames(1);
        return shown<SystemOrderView>();
    }
    // Calls the menu callback directly instead of tapping, so the action also runs while its
    // button is hidden. The empty-board case depends on this.
    static void press(SystemOrderView* board, int tag) {
        board->menuCallback(button(board->getFrame(), tag, SystemOrderView::kMenuTag));
    }
    // Returns indexes rather than a count, so a gap or a wrong card among the shown ones makes a
    // comparison fail.
    static std::vector<int> shownCards(SystemOrderView* board) {
        std::vector<int> cards;
        for (int i = 0; i < SystemOrderView::kCards; ++i) {
            if (board->getCard(i)->isVisible())
                cards.push_back(i);
        }
        return cards;
    }
    // The count label reads "on hand/needed": "2/1" means two in stock for one needed, and "1/2"
    // means one is missing.
    static std::string rowText(SystemOrderView* board, int q) {
        return labelText(board->getNeedRow(q)->getChildByTag(SystemOrderView::kRowCountTag));
    }
    // The commands of the server's batches, each batch one entry of "type|args" texts joined by " ".
    std::vector<std::string> batches() {
        // The list is read from the whole command log, so what an earlier step sent stays in it
        // and later expectations repeat the earlier batches.
        EXPECT_TRUE(settle());
        std::vector<std::string> joined;
        // Starts at a number no command is expected to carry, so the first command opens an entry
        // and joined.back() is not called on an empty vector.
        int sequence = -1;
        for (const devserver::GameChannel::Command& command : loopback_->channel.commands()) {
            const std::string text = std::to_string(command.type) + "|" + command.args;
            // Skipping happens before the sequence is stored, so a farm command in the middle of a
            // batch does not split that batch into two entries.
            if (command.type < 60000)
                continue;  // the farm's own traffic
            // Commands with the same sequence number went out together. A 60004 without arguments
            // followed by a 60001 for order 152 becomes the single entry "60004| 60001|152".
            if (command.sequence == sequence)
                joined.back() += " " + text;
            else
                joined.push_back(text);
            sequence = command.sequence;
        }
        return joined;
    }
    SystemOrder* order(int gid) const {
        for (engine::Ref* ref : host_->sysOrderList->snapshot()) {
            auto* o = dynamic_cast<SystemOrder*>(ref);
            if (o->gid == gid)
                return o;
        }
        return nullptr;
    }
};

TEST_F(SystemOrderViewTest, TwoCardsTheCoolingOneGreyDeliveringCollectsTheCartFirstAndCloses) {
    loadRich();
    SystemOrderView* board = openBoard();
    ASSERT_NE(board, nullptr);
    // Order 152 is on card 0 and order 153 on card 1; the taps below rely on that order.
    EXPECT_EQ(shownCards(board), (std::vector<int>{0, 1}));
    EXPECT_EQ(board->getCard(0)->getBackgroundImage(), OrderItemView::kSelectedBackground);
    EXPECT_EQ(board->getCard(1)->getBackgroundImage(), OrderItemView::kCoolingBackground);
    EXPECT_FALSE(board->getCard(1)->getGold()->isVisible());

    tapOn(board->getCard(1));
    EXPECT_EQ(board->getSelectedIndex(), 1);
    EXPECT_TRUE(board->getCoolDown()->isVisible());
    EXPECT_FALSE(board->getDetail()->isVisible());
    // 500 / 120 is about 4.17, and a started coin counts as a whole one, hence 5.
    EXPECT_EQ(board->getShownPrice(), 5);  // 500 s at 120 s a premium coin
    // 500 s is 8 minutes 20 seconds. rfind with position 0 matches only at the start of the text,
    // so the seconds, which run on with the clock, are not compared.
    EXPECT_EQ(labelText(board->getWaitLabel()).rfind("08:", 0), 0u);
    EXPECT_FALSE(board->getDeliverButton()->isVisible());
    EXPECT_FALSE(board->getTrashButton()->isVisible());

    tapOn(board->getCard(0));
    EXPECT_TRUE(board->getDetail()->isVisible());
    // Item ids fill the rows from the first one, and a row without a need reports 0.
    EXPECT_EQ(board->getRowItems(), (std::vector<int>{401, 301, 0, 0, 0, 0}));
    EXPECT_EQ(rowText(board, 0), "2/1");
    EXPECT_EQ(rowText(board, 1), "5/2");
    EXPECT_TRUE(board->getDeliverButton()->isVisible());

    press(board, SystemOrderView::kDeliverTag);
    // The delivery has closed the board, so the old pointer is not used again; the variable is set
    // anew by the next openBoard().
    EXPECT_EQ(shown<SystemOrderView>(), nullptr);
    // Collecting the returned cart (60004) has to precede the new delivery (60001), and both
    // travel in one batch.
    EXPECT_EQ(batches(), std::vector<std::string>{"60004| 60001|152"});

    // The cart is away now: paying 153's cool-down opens it, and delivering it waits for the cart.
    board = openBoard();
    tapOn(board->getCard(1));
    // Acts on the selected order, which is why card 1 is tapped first. The deliver button then
    // appears without selecting the card again.
    board->speedMenuCallback(nullptr);
    EXPECT_TRUE(board->getDeliverButton()->isVisible());
    tips_->tips.clear();
    press(board, SystemOrderView::kDeliverTag);
    EXPECT_EQ(shown<SystemOrderView>(), board);
    EXPECT_EQ(tips_->tips, std::vector<std::string>{getLocalizedString("CarIsInTrans", "卡车正在运输中...")});
    // The refused delivery adds no third batch: the tip is its only effect here, and the board
    // stays open.
    EXPECT_EQ(batches(), (std::vector<std::string>{"60004| 60001|152", "60003|153"}));
}

TEST_F(SystemOrderViewTest, TrashCoolsTheOrderDownAndTheCardTurnsBackByItself) {
    loadRich();
    SystemOrderView* board = openBoard();
    audio_->clearCalls();
    press(board, SystemOrderView::kTrashTag);
    EXPECT_TRUE(played(SystemOrderView::kTrashSound));
    EXPECT_EQ(batches(), std::vector<std::string>{"60002|152,0"});
    EXPECT_TRUE(board->getCoolDown()->isVisible());  // 152 cools now, still selected
    // The card's background is checked after a frame. Card 0 is still the selected one, so the
    // cooling background takes precedence over the selected one.
    stepFrames(1);
    EXPECT_EQ(board->getCard(0)->getBackgroundImage(), OrderItemView::kCoolingBackground);

    tapOn(board->getCard(1));
    board->speedMenuCallback(nullptr);
    EXPECT_EQ(batches(), (std::vector<std::string>{"60002|152,0", "60003|153"}));
    // The paid order is open again and selected. Card 0 has lost the selection, so its return
    // below is checked against the plain background.
    EXPECT_EQ(board->getCard(1)->getBackgroundImage(), OrderItemView::kSelectedBackground);

    // No refresh: the frames alone bring 152 back once its wait is over.
    advance(settings()->orderCoolSeconds + 1);
    stepFrames(1);
    EXPECT_EQ(board->getCard(0)->getBackgroundImage(), OrderItemView::kBackground);
    EXPECT_TRUE(board->getCard(0)->getGold()->isVisible());
    // The return to the open state is worked out from the clock on the client: the list still
    // holds just the trash and the speed-up.
    EXPECT_EQ(batches().size(), 2u);
}

// The purchase window's callback delivers the order it was opened for and closes the board from
// inside that callback.
TEST_F(SystemOrderViewTest, AShortNeedIsBoughtThenDeliveredAndAClosedPurchaseDeliversNothing) {
    loadRich();
    // The farm holds five of item 301, as the "5/2" in the first test shows, so taking four leaves
    // one for a need of two.
    host_->addItems(301, -4, false);  // one of the two cups
    SystemOrderView* board = openBoard();
    EXPECT_EQ(rowText(board, 1), "1/2");

    press(board, SystemOrderView::kDeliverTag);
    BuyMateralWindow* buy = shown<BuyMateralWindow>();
    ASSERT_NE(buy, nullptr);
    // Closing the purchase window must not run the delivery: the board is still there and nothing
    // has been sent.
    buy->menuCallback(button(buy->getDialog(), BuyMateralWindow::kCloseTag));
    EXPECT_EQ(shown<SystemOrderView>(), board);
    EXPECT_TRUE(batches().empty());

    press(board, SystemOrderView::kDeliverTag);
    buy = shown<BuyMateralWindow>();
    ASSERT_NE(buy, nullptr);
    board->itemSelect(1);  // the selection moves while the purchase window is open
    tapOn(buy->getBuyButton());
    EXPECT_EQ(shown<SystemOrderView>(), nullptr);
    // Two needed less one on hand buys one, "301:1,". Purchase, cart collection and delivery share
    // a batch, and the order is 152 although card 1 was selected when the purchase was made.
    EXPECT_EQ(batches(), std::vector<std::string>{"60000|301:1, 60004| 60001|152"});
}

// Lets a test decide the exact content of the order list while the rest of the rich farm, such as
// its stock, stays in place.
class SystemOrderViewCasesTest : public SystemOrderViewTest {
protected:
    void SetUp() override {
        SystemOrderViewTest::SetUp();
        loadFarm("rich");
        // Has to follow loadFarm(), which brings the farm's own orders back into the list.
        host_->sysOrderList->removeAllObjects();
    }
    // Nothing is inserted here: createSysOrder() itself puts the order in the host's list, as the
    // cards that appear after these calls show. With the defaults for card and leaveTime the order
    // has no card reward and no time limit. An open board needs refreshOrderList() to show it.
    SystemOrder* add(const std::string& needs, int card = 0, int leaveTime = 0) {
        SystemOrder* o = SystemOrder::createSysOrder();
        o->type = SystemOrder::kCart;
        o->npcId = 30001;
        o->needItems = needs;
        o->gold = 50;
        o->exp = 7;
        o->card = card;
        o->leaveTime = leaveTime;
        return o;
    }
};

TEST_F(SystemOrderViewCasesTest, CardsFollowTheListUpToNineAndARefreshNeverKeepsAGoneOrder) {
    for (int i = 0; i < 4; ++i)
        add("101:1");
    SystemOrderView* board = openBoard();
    EXPECT_EQ(shownCards(board), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(board->getCard(3)->getPosition(), engine::Point(46, 184));

    board->itemSelect(3);
    // Removed from the back, so index 2 still means the same order after the first removal. The
    // selected order is gone, and the selection falls back to card 0.
    host_->sysOrderList->removeObjectAtIndex(3);
    host_->sysOrderList->removeObjectAtIndex(2);
    board->refreshOrderList();
    EXPECT_EQ(board->getSelectedIndex(), 0);
    EXPECT_EQ(board->getSelectedOrder(), host_->sysOrderList->objectAtIndex(0));

    host_->sysOrderList->removeAllObjects();
    board->refreshOrderList();
    EXPECT_EQ(board->getSelectedOrder(), nullptr);
    EXPECT_TRUE(shownCards(board).empty());
    EXPECT_FALSE(board->getDeliverButton()->isVisible());
    // The button is hidden, but the callback can still be reached, so both actions must cope with
    // a null selected order.
    press(board, SystemOrderView::kDeliverTag);  // nothing to deliver
    press(board, SystemOrderView::kTrashTag);
    EXPECT_TRUE(queued().size() <= 1u);  // the held queue's keep-alive only

    // Eleven orders exceed the nine cards, and seven needs exceed the six rows; the surplus must
    // be dropped without writing past either.
    for (int i = 0; i < 11; ++i)
        add("101:1;102:1;103:1;104:1;105:1;201:1;202:1");
    board->refreshOrderList();
    EXPECT_EQ(shownCards(board).size(), 9u);
    for (int q = 0; q < SystemOrderView::kNeedRows; ++q)
        EXPECT_TRUE(board->getNeedRow(q)->isVisible()) << q;
}

TEST_F(SystemOrderViewCasesTest, NeedsRewardsAndTimeLimit) {
    // Adds the difference to reach exactly three whatever the farm holds: with two in stock it
    // adds one, with five it would take two away.
    host_->addItems(401, 3 - host_->getItems(401), false);
    add("401:5;301:1", OrderItemView::kDrawnCard, static_cast<int>(wallNow()) + 151);  // 150 s and a part
    add("101:1");
    SystemOrderView* board = openBoard();
    EXPECT_EQ(board->getRowItems(), (std::vector<int>{401, 301, 0, 0, 0, 0}));
    for (int q = 2; q < SystemOrderView::kNeedRows; ++q)
        EXPECT_FALSE(board->getNeedRow(q)->isVisible());
    auto* short_ =
        static_cast<engine::LabelTTF*>(board->getNeedRow(0)->getChildByTag(SystemOrderView::kRowCountTag));
    EXPECT_EQ(short_->getString(), "3/5");
    // Three of five is short, so the count is red and the done mark hidden; the second row has
    // enough and shows its mark.
    EXPECT_EQ(short_->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_FALSE(board->getNeedRow(0)->getChildByTag(SystemOrderView::kRowDoneTag)->isVisible());
    EXPECT_TRUE(board->getNeedRow(1)->getChildByTag(SystemOrderView::kRowDoneTag)->isVisible());

    EXPECT_TRUE(board->getCardReward()->isVisible());
    EXPECT_EQ(board->getCardReward()->getNum(), 1);
    EXPECT_TRUE(board->getCard(0)->getCard()->isVisible());
    EXPECT_FALSE(board->getCard(1)->getCard()->isVisible());
    EXPECT_EQ(board->getCard(1)->getGold()->getPositionY(), 45);
    const std::string left = labelText(board->getTimeLimitLabel());
    EXPECT_TRUE(board->getTimeLimitLabel()->isVisible());
    // Only the last eight characters are compared, whatever words precede the time. 150 s is 2
    // minutes 30 seconds.
    EXPECT_EQ(left.substr(left.size() - 8), "00:02:30");
    EXPECT_TRUE(board->getCard(0)->getTimeLimitMark()->isVisible());
    EXPECT_FALSE(board->getCard(1)->getTimeLimitMark()->isVisible());

    // The second order has neither card nor limit, so whatever the first one showed in the detail
    // must be hidden again.
    board->itemSelect(1);
    EXPECT_FALSE(board->getTimeLimitLabel()->isVisible());
    EXPECT_FALSE(board->getCardReward()->isVisible());
}

TEST_F(SystemOrderViewCasesTest, CardPicturesAndAFreeCoolDown) {
    struct Case {
        int card;
        std::string image;
    };
    // A drawn card has its own picture, a known id maps to its item picture, and an id without one
    // falls back to the default image.
    for (const Case& c :
         {Case{OrderItemView::kDrawnCard, OrderItemView::kUnknownCardImage}, Case{1, "var/item/1.png"},
          Case{3, "var/item/3.png"}, Case{999999, GameConfig::kDefaultImage}}) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(OrderItemView::cardImage(c.card), c.image);
    }
    // No cool-down rate in the tables: nothing to pay, the card is not greyed.
    settings()->orderSpeedCancelTime = 0;
    SystemOrder* o = add("101:1");
    o->status = SystemOrder::kCooling;
    // coolTime is a moment on the clock, not a duration. At 120 s a coin these 300 s would cost 3;
    // with a rate of zero the price must be 0 and no division may take place.
    o->coolTime = static_cast<int>(wallNow()) + 300;
    SystemOrderView* board = openBoard();
    EXPECT_EQ(board->getShownPrice(), 0);
    EXPECT_TRUE(board->getCoolDown()->isVisible());
    EXPECT_EQ(board->getCard(0)->getBackgroundImage(), OrderItemView::kSelectedBackground);
}

}  // namespace
