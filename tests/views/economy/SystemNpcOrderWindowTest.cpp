// The visitor order window: the new player's first visitor (order 17 of row 1, bread wanted) and rich's
// visitors 154 (row 2) and 155 (row 3, a time limit), against the loopback game server.
#include "views/economy/SystemNpcOrderWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/NotificationCenter.h"
#include "model/SystemOrder.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "views/economy/BuyMateralWindow.h"
#include "world/LabelText.h"

namespace {

using economy_test::FarmWindowsFixture;

class SystemNpcOrderWindowTest : public FarmWindowsFixture {
protected:
    void load(const std::string& name) {
        loadFarm(name);
        connectLoopback();
        ASSERT_TRUE(
            loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/" + name + ".amf"));
    }
    SystemOrder* visitor(int gid) const {
        for (engine::Ref* ref : host_->sysNpcOrderList->snapshot()) {
            auto* order = dynamic_cast<SystemOrder*>(ref);
            if (order->gid == gid)
                return order;
        }
        return nullptr;
    }
    SystemNpcOrderWindow* openFor(int gid) {
        manager()->showSystemNPCOrder(visitor(gid));
        stepFrames(1);
        return shown<SystemNpcOrderWindow>();
    }
    static void answer(SystemNpcOrderWindow* window, int tag) {
        window->menuCallback(button(window->getFrame(), tag, SystemNpcOrderWindow::kMenuTag));
    }
    std::vector<std::string> orderCommands() {
        std::vector<std::string> ours;
        for (const std::string& text : sent()) {
            if (text.rfind("600", 0) == 0 || text.rfind("2007|", 0) == 0)
                ours.push_back(text);
        }
        return ours;
    }
};

// The first visitor's order counts for the tutorial only once the bread is delivered: an answer, the
// purchase window closed or asking the visitor to wait leave the bit unset, so its hooks keep asking.
TEST_F(SystemNpcOrderWindowTest, TheFirstVisitorsTutorialBitWaitsForTheDeliveredBread) {
    load("new");
    SystemNpcOrderWindow* window = openFor(17);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window->getWantedCount()), "x1");
    EXPECT_EQ(labelText(window->getGoldCount()), "x20");
    EXPECT_EQ(window->getOwned()->getNum(), 0);

    // No bread: the purchase window; closing it delivers nothing and leaves the visitor asking.
    answer(window, SystemNpcOrderWindow::kDeliverTag);
    BuyMateralWindow* buy = shown<BuyMateralWindow>();
    ASSERT_NE(buy, nullptr);
    buy->menuCallback(button(buy->getDialog(), BuyMateralWindow::kCloseTag));
    EXPECT_EQ(shown<SystemNpcOrderWindow>(), window);
    EXPECT_TRUE(orderCommands().empty());
    EXPECT_EQ(host_->tutoStage & SystemNpcOrderWindow::kTutorialBit, 0);

    host_->addItems(401, 1, false);
    audio_->clearCalls();
    answer(window, SystemNpcOrderWindow::kDeliverTag);
    EXPECT_EQ(orderCommands(), (std::vector<std::string>{"60001|17", "2007|1"}));
    EXPECT_EQ(host_->tutoStage & SystemNpcOrderWindow::kTutorialBit, SystemNpcOrderWindow::kTutorialBit);
    EXPECT_TRUE(played(SystemNpcOrderWindow::kDeliveredSound));
    EXPECT_EQ(shown<SystemNpcOrderWindow>(), nullptr);
}

// A delivery the rules refuse neither cheers, closes nor reports the tutorial's bit: an order not yet
// deliverable, and one whose needs are all counts of 0 (nothing to deliver, so nothing to be paid for).
TEST_F(SystemNpcOrderWindowTest, ARefusedDeliveryKeepsTheWindowOpenWithoutTheCheer) {
    load("new");
    host_->addItems(401, 1, false);
    struct Case {
        const char* why;
        int createIn;
        const char* needs;
    };
    for (const Case& c : {Case{"not yet", 100, "401:1"}, Case{"no needs", 0, "401:0"}}) {
        SCOPED_TRACE(c.why);
        visitor(17)->createTime = static_cast<int>(wallNow()) + c.createIn;
        visitor(17)->needItems = c.needs;
        SystemNpcOrderWindow* window = openFor(17);
        audio_->clearCalls();
        answer(window, SystemNpcOrderWindow::kDeliverTag);
        EXPECT_FALSE(played(SystemNpcOrderWindow::kDeliveredSound));
        EXPECT_EQ(shown<SystemNpcOrderWindow>(), window);
        window->removeFromParent();
    }
    // Asking the first visitor to wait is no delivery either.
    answer(openFor(17), SystemNpcOrderWindow::kWaitTag);
    EXPECT_TRUE(sent("2007|").empty());
    EXPECT_EQ(host_->tutoStage & SystemNpcOrderWindow::kTutorialBit, 0);
    EXPECT_EQ(host_->getItems(401), 1);
}

TEST_F(SystemNpcOrderWindowTest, RefusingClosesThroughTheNotificationAndWaitingAsksForTime) {
    load("rich");
    SystemNpcOrderWindow* window = openFor(154);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window->getWantedCount()), "x3");
    EXPECT_EQ(window->getOwned()->getNum(), 12);

    // Row 2 has no time limit: waiting adds the visitor's time and closes.
    const int leave = visitor(154)->leaveTime;
    answer(window, SystemNpcOrderWindow::kWaitTag);
    EXPECT_EQ(shown<SystemNpcOrderWindow>(), nullptr);
    EXPECT_EQ(visitor(154)->leaveTime, leave + settings()->npcOrderWaitSeconds);
    // Row 3 has one: nothing changes, nothing is sent, and the window closes.
    const int limited = visitor(155)->leaveTime;
    answer(openFor(155), SystemNpcOrderWindow::kWaitTag);
    EXPECT_EQ(visitor(155)->leaveTime, limited);

    // A refusal of another order leaves this one open; its own closes it.
    window = openFor(154);
    engine::NotificationCenter::getInstance()->postNotification("SYSTEM_NPC_ORDER_CANCEL",
                                                                engine::Integer::create(155));
    EXPECT_EQ(shown<SystemNpcOrderWindow>(), window);
    answer(window, SystemNpcOrderWindow::kRefuseTag);
    drainAutoreleasePool();
    EXPECT_EQ(shown<SystemNpcOrderWindow>(), nullptr);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(orderCommands(), (std::vector<std::string>{"60023|154", "60002|154,0"}));
}

}  // namespace
