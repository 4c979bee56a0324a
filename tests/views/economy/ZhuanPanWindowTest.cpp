// The lucky wheel on a fixture of the rich farm whose wheel day is over (so opening renews it with the
// five prizes of its drop), against the loopback game server with its account engine repeating the
// draws; and the draw table of the sectors.
#include "views/economy/ZhuanPanWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "model/GameConfig.h"
#include "model/MyTurntable.h"
#include "model/Player.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

class ZhuanPanWindowTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
        // The fixture: the wheel's day ended a second ago, on the client and on the server.
        host_->myTurntable->nextFreeTime = static_cast<int>(wallNow()) - 1;
        loopback_->channel.editPlayerRecord([this](mox::MoxASObject* record) {
            GameConfig::setMember(record->valueForKey("myTurntable"), "nextFreeTime",
                                  mox::MoxASObject::objectWithInt(host_->myTurntable->nextFreeTime));
            return true;
        });
        installRules();
    }
    ZhuanPanWindow* openWheel() {
        manager()->showZhuanPanWindow();
        stepFrames(1);
        return shown<ZhuanPanWindow>();
    }
    static void press(ZhuanPanWindow* wheel, int tag) {
        wheel->menuCallback(button(wheel->getPanel(), tag, ZhuanPanWindow::kMenuTag));
    }
    // Spins and waits for the prize, then collects it with a tap.
    void spinAndCollect(ZhuanPanWindow* wheel, int tag) {
        press(wheel, tag);
        ASSERT_TRUE(wheel->isBusy());
        for (int i = 0; i < 300 && !wheel->isPrizeReady(); ++i)
            stepFrames(1);
        ASSERT_TRUE(wheel->isPrizeReady());
        tap(middleOf(wheel->getPanel()));
        stepFrames(1);
    }
    std::vector<std::string> wheelCommands() {
        std::vector<std::string> ours;
        for (const std::string& text : sent()) {
            if (text.rfind("60005|", 0) == 0 || text.rfind("60006|", 0) == 0)
                ours.push_back(text);
        }
        return ours;
    }
};

TEST_F(ZhuanPanWindowTest, AFreeSpinThenPaidSpinsAtTheirPricesTheServerRepeatingEachDraw) {
    ZhuanPanWindow* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    MyTurntable* today = host_->myTurntable.get();
    EXPECT_EQ(today->freeTime, 1);
    EXPECT_EQ(velquorn_split(today->items, ";").size(), 5u);
    EXPECT_TRUE(wheel->getFreeButton()->isVisible());
    EXPECT_FALSE(wheel->getPaidButton()->isVisible());
    EXPECT_EQ(wheel->getClipName(), "wait");

    audio_->clearCalls();
    press(wheel, ZhuanPanWindow::kFreeTag);
    EXPECT_EQ(wheel->getClipName(), "run");
    EXPECT_TRUE(played(ZhuanPanWindow::kSpinSound));
    press(wheel, ZhuanPanWindow::kCloseTag);  // busy: close waits
    EXPECT_EQ(shown<ZhuanPanWindow>(), wheel);
    for (int i = 0; i < 300 && !wheel->isPrizeReady(); ++i)
        stepFrames(1);
    ASSERT_TRUE(wheel->isPrizeReady());
    EXPECT_EQ(wheel->getClipName(), "gain");
    ASSERT_NE(wheel->getPrizeWidget(), nullptr);
    tap(middleOf(wheel->getPanel()));
    stepFrames(1);
    EXPECT_FALSE(wheel->isBusy());
    EXPECT_EQ(wheel->getPrizeWidget(), nullptr);

    // Each paid spin buys then spins; a drawn retry brings back the free button instead.
    std::vector<std::string> expected = {"60005|"};
    std::vector<int> prices;
    while (prices.size() < 4) {
        if (wheel->getFreeButton()->isVisible()) {
            spinAndCollect(wheel, ZhuanPanWindow::kFreeTag);
            expected.push_back("60005|");
            continue;
        }
        prices.push_back(std::stoi(labelText(wheel->getPriceLabel())));
        const int money = host_->money;
        spinAndCollect(wheel, ZhuanPanWindow::kPaidTag);
        EXPECT_LE(host_->money, money);  // paid (a premium-money prize may come back)
        expected.push_back("60006|");
        expected.push_back("60005|");
    }
    EXPECT_EQ(prices, (std::vector<int>{5, 10, 20, 20}));
    EXPECT_EQ(wheelCommands(), expected);
    EXPECT_EQ(dialogs_->outOfStep, 0);
    // The server drew the same: its wheel is the client's.
    mox::Player* server = stored();
    EXPECT_EQ(server->myTurntable->openTime, today->openTime);
    EXPECT_EQ(server->myTurntable->luckTimes, today->luckTimes);
    EXPECT_EQ(server->money, host_->money);
    EXPECT_EQ(server->gold, host_->gold);
}

TEST_F(ZhuanPanWindowTest, ShortOfMoneyThePremiumShopOpensAndTheWheelCloses) {
    ZhuanPanWindow* wheel = openWheel();
    spinAndCollect(wheel, ZhuanPanWindow::kFreeTag);
    if (wheel->getFreeButton()->isVisible())
        spinAndCollect(wheel, ZhuanPanWindow::kFreeTag);  // a drawn retry
    ASSERT_TRUE(wheel->getPaidButton()->isVisible());
    host_->money = 1;
    press(wheel, ZhuanPanWindow::kPaidTag);
    EXPECT_EQ(shown<ZhuanPanWindow>(), nullptr);
    ASSERT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>()->getType(), BuyGoldOrMoneyWindow::kMoneyType);
}

// The prize shown for each kind of draw: gold, an item, a retry (no count, no fly-in), and the data
// out of step (nothing more, the wheel stays busy).
TEST_F(ZhuanPanWindowTest, EachKindOfPrizeIsShownAsDrawn) {
    ZhuanPanWindow* wheel = openWheel();
    struct Case {
        const char* prize;
        int id, count;
        bool label;
    };
    for (const Case& c :
         {Case{"1:100", 1, 100, true}, Case{"401:3", 401, 3, true}, Case{"0:1", 0, 0, false}}) {
        SCOPED_TRACE(c.prize);
        const std::vector<std::string> entry = velquorn_split(c.prize, ":");
        engine::Dictionary* prize = engine::Dictionary::create();
        prize->setObject(engine::Integer::create(std::stoi(entry[1])), entry[0]);
        wheel->showGetAni(prize);
        EXPECT_EQ(wheel->getPrizeId(), c.id);
        EXPECT_EQ(wheel->getPrizeCount(), c.count);
        ASSERT_NE(wheel->getPrizeWidget(), nullptr);
        EXPECT_EQ(wheel->getPrizeWidget()->getTextLabel()->isVisible(), c.label);
        EXPECT_EQ(wheel->getClipName(), "gain");
        flyIns_->gains.clear();
        wheel->showGetAniFinish();
        wheel->showGetItem();
        EXPECT_EQ(flyIns_->gains.size(), c.id > 0 ? 1u : 0u);
    }
    wheel->showOpenAni();
    wheel->showGetAni(nullptr);
    EXPECT_TRUE(wheel->isBusy());
    EXPECT_EQ(wheel->getClipName(), "run");
}

}  // namespace
