// The mailbox's gift cards on the rich farm (one card waiting from friend-a, none held) against the
// loopback game server with its account engine: collecting, the total, the exchange through the
// material gate with the server repeating the draw, the card limit, the sender's name and the presses
// that must not exchange.
#include "views/economy/ReceiveGiftView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/scene/LabelTTF.h"
#include "model/CardBonusConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyMateralWindow.h"
#include "views/social/FriendManager.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

constexpr int kCards = CardBonusConfig::kGiftCard;

class ReceiveGiftViewTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
        installRules();
    }
    // The mailbox, its open animation over.
    ReceiveGiftView* openMailbox() {
        manager()->showCanReceiveLiPinView();
        stepSeconds(0.5);
        return shown<ReceiveGiftView>();
    }
    static void pressButton(ReceiveGiftView* view) {
        view->menuCallback(button(view->getView(), ReceiveGiftView::kButtonTag, ReceiveGiftView::kMenuTag));
    }
    // Gift cards held, on the client and in the server's record.
    void holdCards(int n) {
        host_->addItems(kCards, n - host_->getItems(kCards), false);
        loopback_->channel.editPlayerRecord([n](mox::MoxASObject* record) {
            mox::Player* player = mox::Player::generateByAmf(record, mox::Player::create());
            player->addItems(kCards, n - player->getItems(kCards), false);
            player->writeAmf(record);
            return true;
        });
    }
    std::vector<std::string> cardCommands() {
        std::vector<std::string> ours;
        for (const std::string& text : sent()) {
            if (text.rfind("60000|", 0) == 0 || text.rfind("60011|", 0) == 0 || text.rfind("60012|", 0) == 0)
                ours.push_back(text);
        }
        return ours;
    }
    static std::string textOf(engine::Node* node) { return labelText(node); }
};

TEST_F(ReceiveGiftViewTest, CollectingShowsTheTotalThenABonusBuysTheMissingCardsAndExchanges) {
    ReceiveGiftView* view = openMailbox();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getMode(), ReceiveGiftView::kCardMode);
    EXPECT_EQ(textOf(view->getSenderLabel()), "Apple Farm");

    audio_->clearCalls();
    pressButton(view);
    EXPECT_TRUE(played(ReceiveGiftView::kCollectSound));
    ASSERT_EQ(view->getMode(), ReceiveGiftView::kTotalMode);
    EXPECT_EQ(textOf(view->getTotalLabel()), " 1/40");
    EXPECT_EQ(cardCommands(), std::vector<std::string>{"60011|"});
    EXPECT_EQ(stored()->thanksCard, 0);
    EXPECT_EQ(stored()->getItems(kCards), 1);

    // Any touch on the total goes on to the bonuses.
    tapOn(view->getView());
    ASSERT_EQ(view->getMode(), ReceiveGiftView::kExchangeMode);
    for (int row = 1; row <= ReceiveGiftView::kBonusRows; ++row)
        ASSERT_NE(view->getCard(row), nullptr) << row;
    EXPECT_EQ(textOf(view->getColumn(1)->getChildByTag(ReceiveGiftView::kPriceTag)), "03x");
    EXPECT_EQ(textOf(view->getColumn(1)->getChildByTag(ReceiveGiftView::kSecondCountTag)), " 2x");

    // Bonus 1 wants three cards: the two missing are bought first, then the exchange runs.
    tapOn(view->getCard(1));
    BuyMateralWindow* buy = shown<BuyMateralWindow>();
    ASSERT_NE(buy, nullptr);
    tapOn(buy->getBuyButton());
    EXPECT_EQ(cardCommands(), (std::vector<std::string>{"60011|", "60000|8:2,", "60012|1"}));
    EXPECT_EQ(shown<ReceiveGiftView>(), view);
    EXPECT_EQ(host_->getItems(kCards), 0);
    EXPECT_EQ(dialogs_->outOfStep, 0);
    // The server drew the same reward: a restart shows the farm as the player left it.
    mox::Player* server = stored();
    EXPECT_EQ(server->getItems(kCards), 0);
    EXPECT_EQ(server->gold, host_->gold);
    EXPECT_EQ(server->money, host_->money);
    EXPECT_EQ(server->randomKey, host_->randomKey);

    audio_->clearCalls();
    pressButton(view);  // the exchange view's close, inside its own menu's call
    EXPECT_EQ(shown<ReceiveGiftView>(), nullptr);
    EXPECT_TRUE(played("Menu_Tap.wav"));
}

// Held cards and waiting ones against the limit: over it the collection is refused with the tip and
// the cards stay waiting; the total reads "%2d/%2d".
TEST_F(ReceiveGiftViewTest, TheCardLimitRefusesACollectionThatWouldPassIt) {
    struct Case {
        int held, waiting, limit;
        bool collected;
        const char* total;
    };
    for (const Case& c :
         {Case{3, 8, 10, false, " 3/10"}, Case{3, 7, 10, true, "10/10"}, Case{5, 0, 20, false, " 5/20"}}) {
        SCOPED_TRACE(c.total);
        GameData::getSystemConfig()->lipinkaMaxLimit = c.limit;
        host_->addItems(kCards, c.held - host_->getItems(kCards), false);
        host_->thanksCard = c.waiting;
        tips_->tips.clear();
        ReceiveGiftView* view = openMailbox();
        ASSERT_NE(view, nullptr);
        if (c.waiting > 0) {
            audio_->clearCalls();
            pressButton(view);
            EXPECT_EQ(played(ReceiveGiftView::kCollectSound), c.collected);  // only for cards collected
            EXPECT_EQ(tips_->tips.size(), c.collected ? 0u : 1u);
            EXPECT_EQ(host_->thanksCard, c.collected ? 0 : c.waiting);
        }
        EXPECT_EQ(view->getMode(), ReceiveGiftView::kTotalMode);  // also straight away with none waiting
        EXPECT_EQ(textOf(view->getTotalLabel()), c.total);
        view->removeFromParent();
    }
}

TEST_F(ReceiveGiftViewTest, TheSendersNameWaitsForItsSummary) {
    host_->firstHelpName = "stranger-c";
    ReceiveGiftView* view = openMailbox();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textOf(view->getSenderLabel()), ReceiveGiftView::kNoSender);
    const std::vector<std::string>& asked = FriendManager::getInstance()->getPendingInfoNames();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "stranger-c"), asked.end());
    mox::MoxASObject* summary = devserver::GameChannel::object();
    devserver::GameChannel::add(summary, "name", mox::MoxASObject::objectWithString("stranger-c"));
    devserver::GameChannel::add(summary, "showName", mox::MoxASObject::objectWithString("Cherry Farm"));
    host_->simpleFriendMap->setObject(SimplePlayerInfo::generateByAmf(summary), "stranger-c");
    stepFrames(1);
    EXPECT_EQ(textOf(view->getSenderLabel()), "Cherry Farm");
    view->removeFromParent();

    host_->firstHelpName.clear();
    view = openMailbox();
    EXPECT_EQ(textOf(view->getSenderLabel()), ReceiveGiftView::kNoSender);
}

// A pressed card shrinks and comes back; only a touch that ends on it exchanges: not one that ends
// elsewhere, nor a cancelled one.
TEST_F(ReceiveGiftViewTest, OnlyATouchEndingOnTheCardExchanges) {
    holdCards(20);
    host_->thanksCard = 0;
    ReceiveGiftView* view = openMailbox();
    ASSERT_NE(view, nullptr);
    tapOn(view->getView());
    ASSERT_EQ(view->getMode(), ReceiveGiftView::kExchangeMode);
    engine::Node* card = view->getCard(2);
    const engine::Point on = middleOf(card);
    const engine::Point away = middleOf(view->getCard(3));

    touchBegan(on);
    stepSeconds(0.3);
    EXPECT_EQ(view->getPressed(), 1);
    EXPECT_NEAR(card->getScale(), 0.8f, 1e-3);
    touchEnded(away);
    stepSeconds(0.2);
    EXPECT_NEAR(card->getScale(), 1.0f, 1e-3);
    EXPECT_EQ(view->getPressed(), -1);
    touchBegan(on);
    touchCancelled(on);
    stepSeconds(0.2);
    EXPECT_TRUE(cardCommands().empty());
    EXPECT_EQ(host_->getItems(kCards), 20);

    tapOn(card);
    EXPECT_EQ(cardCommands(), std::vector<std::string>{"60012|2"});
    EXPECT_LE(host_->getItems(kCards), 20 - 5 + 1);  // five spent (a drop may hold one)
    EXPECT_EQ(stored()->getItems(kCards), host_->getItems(kCards));
    EXPECT_EQ(stored()->randomKey, host_->randomKey);
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

// The columns show what each bonus row offers: a first entry of id 0 has no picture.
TEST_F(ReceiveGiftViewTest, EachColumnShowsItsRowsOptions) {
    GameConfig::getRow<CardBonusConfig>(3)->items = "0:0;2:5";
    host_->thanksCard = 0;
    ReceiveGiftView* view = openMailbox();
    tapOn(view->getView());
    struct Case {
        int row;
        const char* price;
        bool first, second;
    };
    for (const Case& c : {Case{1, "03x", true, true}, Case{2, "05x", true, true}, Case{3, "08x", false, true},
                          Case{4, "15x", true, true}}) {
        SCOPED_TRACE(c.row);
        engine::Node* column = view->getColumn(c.row);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(textOf(column->getChildByTag(ReceiveGiftView::kPriceTag)), c.price);
        EXPECT_EQ(column->getChildByTag(ReceiveGiftView::kFirstOptionTag) != nullptr, c.first);
        EXPECT_EQ(column->getChildByTag(ReceiveGiftView::kSecondOptionTag) != nullptr, c.second);
    }
}

}  // namespace
