// The material gate with its two windows on the rich farm against the loopback game server: what the
// caller gets back in each case, what is sent, the row's places, the total, ids without item rows,
// the tooltip, and a server that refuses the purchase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Dictionary.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelBMFont.h"
#include "model/Building.h"
#include "model/ConsumeHelper.h"
#include "model/ItemConfig.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "tests/support/MainThreadPump.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/ItemInfoTip.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/economy/BuyMateralWindow.h"
#include "views/economy/UseLastOneItemWindow.h"
#include "world/BuildingManager.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

class MaterialGateScenarioTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
    }
    // The gate asked for the need, the answers recorded.
    int gate(const char* need, bool checkLast = false) {
        return ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
            ConsumeHelper::getInstance()->getMaterialDict(need),
            [this](int value) { answers_.push_back(value); }, 1, checkLast);
    }
    std::vector<int> answers_;
};

TEST_F(MaterialGateScenarioTest, WhatTheCallerGetsBackInEachCase) {
    // Held: at once, no window.
    gate("811:2;101:5");
    EXPECT_EQ(answers_, std::vector<int>{2});
    EXPECT_EQ(windowCount(), 0);

    // Missing, then closed: 0, nothing bought.
    answers_.clear();
    EXPECT_EQ(gate("812:1;813:2"), ConsumeHelper::kPurchaseOpened);
    BuyMateralWindow* window = shown<BuyMateralWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getItemIds(), (std::vector<int>{812, 813}));
    window->menuCallback(button(window->getDialog(), BuyMateralWindow::kCloseTag));
    EXPECT_EQ(answers_, std::vector<int>{0});
    EXPECT_EQ(windowCount(), 0);

    // Gold or premium money short: their window, and no answer ever.
    answers_.clear();
    gate("1:999999;812:1");
    ASSERT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>()->getType(), BuyGoldOrMoneyWindow::kGoldType);
    manager()->removeAllWindow();
    gate("2:999999;812:1");
    ASSERT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>()->getType(), BuyGoldOrMoneyWindow::kMoneyType);
    manager()->removeAllWindow();
    EXPECT_TRUE(answers_.empty());
    stepSeconds(4);
    EXPECT_TRUE(sent("600").empty());
}

// A caller that goes on after a purchase: the purchase leaves first, then the answer 1, then the
// caller's own command.
TEST_F(MaterialGateScenarioTest, BuyingSendsThePurchaseThenAnswersSoTheCallersCommandFollows) {
    Building* granary = host_->getBuildByOid(102);
    const int money = host_->money;
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        ConsumeHelper::getInstance()->getMaterialDict("811:4;812:4;813:4"),
        [&](int value) {
            answers_.push_back(value);
            if (value > 0)
                BuildingManager::updateBuilding(granary);
        },
        1, false);
    BuyMateralWindow* window = shown<BuyMateralWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTotalPrice(), 50);
    EXPECT_EQ(labelText(window->getPriceLabel()), "50");
    tapOn(window->getBuyButton());
    EXPECT_EQ(answers_, std::vector<int>{1});
    EXPECT_EQ(shown<BuyMateralWindow>(), nullptr);
    EXPECT_EQ(host_->money, money - 50);
    EXPECT_EQ(granary->level, 4);
    const std::vector<std::string> texts = sent();
    std::vector<std::string> ours;
    for (const std::string& text : texts) {
        if (text.rfind("60000", 0) == 0 || text.rfind("10003", 0) == 0)
            ours.push_back(text);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"60000|811:2,812:4,813:4,", "10003|102"}));
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

TEST_F(MaterialGateScenarioTest, TooLittlePremiumMoneyOpensThePremiumWindowWithoutAnAnswer) {
    host_->money = 3;
    gate("812:1");
    BuyMateralWindow* window = shown<BuyMateralWindow>();
    ASSERT_NE(window, nullptr);
    window->menuCallback(window->getBuyButton());
    EXPECT_EQ(shown<BuyMateralWindow>(), nullptr);
    ASSERT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>()->getType(), BuyGoldOrMoneyWindow::kMoneyType);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(host_->getItems(812), 0);
}

// Wheat is the crop no field grows (one grows corn, one holds a ripe crop): spending every grain asks.
TEST_F(MaterialGateScenarioTest, TheLastCropWindowAnswersContinueOneAndCancelOrCloseZero) {
    EXPECT_EQ(gate("101:30", true), ConsumeHelper::kGoingAhead);
    UseLastOneItemWindow* asked = shown<UseLastOneItemWindow>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->getItemIds(), std::vector<int>{101});
    EXPECT_FALSE(asked->getItems()[0]->getFntLabel()->isVisible());  // no counts
    EXPECT_TRUE(answers_.empty());
    asked->menuCallback(button(asked->getDialog(), UseLastOneItemWindow::kContinueTag));
    EXPECT_EQ(answers_, std::vector<int>{2});  // the gate goes on as if nothing was asked
    gate("102:12", true);                      // corn grows in a field: no question
    EXPECT_EQ(answers_, (std::vector<int>{2, 2}));
    EXPECT_EQ(windowCount(), 0);

    struct Case {
        int tag, answer;
    };
    engine::Dictionary* wheat = ConsumeHelper::getInstance()->getMaterialDict("101:30");
    // The close button and cancel share tag 0; the close one is the first in the menu.
    for (const Case& c :
         {Case{UseLastOneItemWindow::kContinueTag, 1}, Case{UseLastOneItemWindow::kCancelTag, 0}}) {
        std::vector<int> got;
        manager()->showUseLastItemWindows(wheat, [&got](int value) { got.push_back(value); });
        UseLastOneItemWindow* window = shown<UseLastOneItemWindow>();
        ASSERT_NE(window, nullptr);
        window->menuCallback(button(window->getDialog(), c.tag));
        window->menuCallback(button(window->getDialog(), c.tag));  // a second press: no second answer
        EXPECT_EQ(got, std::vector<int>{c.answer}) << c.tag;
        EXPECT_EQ(windowCount(), 0);
    }
}

TEST_F(MaterialGateScenarioTest, TheRowIsCentredOnItsPlacesAndSpreadsBeyondFive) {
    const std::vector<std::vector<float>> places = {
        {190}, {148, 231}, {114, 190, 266}, {65, 148, 231, 314}, {37, 114, 190, 266, 342}};
    for (std::size_t n = 1; n <= places.size(); ++n) {
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(MaterialListWindow::itemX(static_cast<int>(i), static_cast<int>(n)),
                            places[n - 1][i])
                << n << " items, item " << i;
        EXPECT_FLOAT_EQ(MaterialListWindow::iconSide(static_cast<int>(n)), 60);
    }
    // Seven: all shown, evenly from 37 to 342, smaller.
    gate("811:9;812:1;813:1;801:1;802:1;803:1;821:1");
    BuyMateralWindow* window = shown<BuyMateralWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->getItems().size(), 7u);
    EXPECT_FLOAT_EQ(window->getItems().front()->getPositionX(), 37);
    EXPECT_FLOAT_EQ(window->getItems().back()->getPositionX(), 342);
    EXPECT_FLOAT_EQ(window->getItems()[3]->getPositionX(), 189.5f);
    EXPECT_LT(window->getItems()[0]->getContentSize().width, 60);
    EXPECT_LT(window->getItems()[0]->getContentSize().width, window->getItems()[1]->getPositionX() - 37);
}

TEST_F(MaterialGateScenarioTest, TheTotalAndIdsWithoutItemRows) {
    GameConfig::getRow<ItemConfig>(701)->buyMoney = 10;
    engine::Dictionary* need = ConsumeHelper::getInstance()->getMaterialDict("501:3;701:1");
    EXPECT_EQ(BuyMateralWindow::totalPrice(need), 22);  // 3 x 4 + 1 x 10

    // Without rows for gold, premium money and experience: out of the total, no tooltip, no buying.
    engine::Dictionary* items = GameConfig::getConfig(ItemConfig::kTableName);
    for (const char* id : {"1", "2", "3"})
        items->removeObjectForKey(id);
    manager()->showMaterailNoEnoughWidnows(ConsumeHelper::getInstance()->getMaterialDict("3:500;812:2"),
                                           nullptr, 1);
    BuyMateralWindow* window = shown<BuyMateralWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTotalPrice(), 10);
    EXPECT_FALSE(window->getBuyButton()->isEnabled());
    EXPECT_NE(window->getItems()[0]->getIcon(), nullptr);  // "var/item/3.png"
    stepSeconds(0.5);
    touchBegan(middleOf(window->getItems()[0]));
    EXPECT_EQ(window->getTip(), nullptr);
    touchEnded(middleOf(window->getItems()[0]));
    touchBegan(middleOf(window->getItems()[1]));
    ASSERT_NE(window->getTip(), nullptr);
    EXPECT_EQ(window->getTip()->getNameLabel()->getString(), GameConfig::getRow<ItemConfig>(812)->getName());
    touchCancelled(middleOf(window->getItems()[1]));
    EXPECT_EQ(window->getTip(), nullptr);
}

// The server refuses the purchase (error 5): the out-of-step dialog, and its stored record unchanged.
TEST_F(MaterialGateScenarioTest, AServerRefusalOfThePurchaseDeclaresTheDataOutOfStep) {
    loopback_->channel.setHandler(60000, [](const devserver::GameChannel::Command&) {
        return devserver::GameChannel::errorObject(5, "impossible");
    });
    const int stored = loopback_->channel.playerMoney();
    gate("812:1");
    BuyMateralWindow* window = shown<BuyMateralWindow>();
    ASSERT_NE(window, nullptr);
    window->menuCallback(window->getBuyButton());
    EXPECT_EQ(sent("600"), std::vector<std::string>{"60000|812:1,"});
    EXPECT_EQ(dialogs_->outOfStep, 1);
    EXPECT_EQ(loopback_->channel.playerMoney(), stored);

    // The restart logs in again: the farm is the server's record, without the refused purchase.
    bool read = false;
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [&read](engine::Ref* reply) {
            read = DataManager::onPlayerInfoRead(dynamic_cast<mox::MoxASObject*>(reply)) == 1;
        },
        CommandManager::getCommandTypeListner(1001), nullptr);
    commands()->addCommand(1001, "uuid-rich-0002,password", 1);
    EXPECT_TRUE(testsupport::pumpUntil([&read] { return read; }));
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    mox::Player* again = GameData::getInstance()->getPlayer();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->money, stored);
    EXPECT_EQ(again->getItems(812), 0);
}

}  // namespace
