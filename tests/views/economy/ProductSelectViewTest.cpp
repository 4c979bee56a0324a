// The production panel against the in-process loopback game server with the rich sample farm's feed
// mill 128 (queue 3 + 1 bought; 301 in work, 302 and 301 waiting, a 301 finished), and its edge cases:
// slots, drop targets, swipes, the tutorial and the time label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "model/BuildingConfig.h"
#include "model/PlayerManager.h"
#include "platform/I18nLocal.h"
#include "tests/views/economy/EconomyFixture.h"
#include "ui/BuyNeedMoneyItem.h"
#include "ui/NumWithIconLayer.h"
#include "views/economy/NeedMaterialInfoTip.h"
#include "world/ItemSelectListLayer.h"

namespace {

using namespace economy_test;

constexpr int kMill = 128;
constexpr int kChickenFeed = 301;
constexpr int kCowFeed = 302;
constexpr int kSoybean = 104;

// Adds screen points and finger gestures to the economy fixture. The points are worked out at the
// time of the call, so a test has to move the map and open the panel before it asks for them.
class ProductSelectViewTest : public EconomyFixture {
protected:
    BuildingLayer* mill() const { return layerOf(kMill); }
    // Goes through the layer on each call, so it works only while the mill stands on the farm. A
    // test that removes the mill must keep its own reference.
    Building* record() const { return mill()->getBuilding(); }
    // The middle of strip cell i on screen.
    engine::Point stripCell(int i) const {
        ItemSelectListLayer* strip = panel()->getStrip();
        // i counts from 0, and at() throws for a cell that the strip does not have.
        ItemNameWithNum* cell = strip->getCells().at(static_cast<std::size_t>(i));
        return strip->convertToWorldSpace(
            cell->getPosition() +
            engine::Point(cell->getContentSize().width / 2, cell->getContentSize().height / 2));
    }
    // Presses strip cell i and lifts the finger at the point.
    void drop(int cell, const engine::Point& at) {
        // The press picks the item up, the move carries it and the release decides. Nothing waits
        // for frames in between, so the result can be checked at once.
        touchBegan(stripCell(cell));
        touchMoved(at);
        touchEnded(at);
    }
    // A screen point over the machine's picture whose tile is free.
    engine::Point pictureOverFreeGround() const {
        // Searches upward from the middle of the footprint, since the picture stands higher than
        // the ground it covers. At each height, 0 to 120 in steps of 4, it tries the middle, then
        // 20 to the left and 20 to the right, and returns the first point that qualifies.
        const engine::Point centre = screenOf(70, 56, 3, 3);
        for (float dy = 0; dy <= 120; dy += 4) {
            for (float dx : {0.0f, -20.0f, 20.0f}) {
                const engine::Point at = centre + engine::Point(dx, dy);
                const engine::Point tile = GameMapUtil::tilePosFromLocation(at);
                // Both conditions are needed: no entity on the tile, so that a hit cannot come
                // from the ground, and the mill's picture under the point.
                if (!grid_->getEntity(static_cast<int>(tile.x), static_cast<int>(tile.y)) &&
                    mill()->isInCurLayer(GameMapUtil::screenPositionToMapLocation(at)))
                    return at;
            }
        }
        // ADD_FAILURE records the failure but does not stop, and the fatal assertions cannot be
        // used in a function that returns a value. The caller gets the point (0, 0).
        ADD_FAILURE() << "no free tile under the mill's picture";
        return {};
    }
    // Opens the panel without a tap, so the finished good on the mill does not get in the way as
    // it does with the first tap.
    ProductSelectView* openPanel() {
        home_->showProductView(mill());
        return panel();
    }
    std::vector<std::string> receivedAfter(std::size_t from) const {
        // The list is kept in a local because both iterators must belong to the same vector. The
        // start is clamped to its size, so a count that is too high gives an empty result.
        const std::vector<std::string> all = received();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
};

// One continuous session: each step starts from the queue and the server's log that the step
// before has left.
TEST_F(ProductSelectViewTest, AMachineQueuesBuysSpeedsUpAndAddsASlot) {
    loadFarm("rich");
    connectLoopback();
    host_->notifyOption |= 1 << 7;  // one tap buys
    centreOn(71, 57);
    stepFrames(1);

    // The first tap collects the finished good; the second opens the panel.
    tap(screenOf(71, 57));
    ASSERT_TRUE(settle());
    EXPECT_EQ(received(), std::vector<std::string>{"40001|128"});
    EXPECT_EQ(panel(), nullptr);
    tap(screenOf(71, 57));
    stepFrames(1);
    ProductSelectView* view = panel();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getBuildLayer(), mill());
    EXPECT_EQ(view->getItemList()->count(), 3u);
    // The capacity is 3 + 1 = 4. Place 1 holds the item in work, so places 2 to 4 are the waiting
    // ones.
    EXPECT_EQ(visibleWaitingSlots(), (std::vector<int>{2, 3, 4}));
    BuyNeedMoneyItem* addSlot = view->getAddSlotButton();
    EXPECT_TRUE(addSlot->isVisible());
    // The button lies over the next slot, number 5, which is still hidden, and so marks where the
    // new slot will appear.
    EXPECT_EQ(addSlot->getPosition(),
              view->getQueuePanel()->getChildByTag(5)->getPosition() + engine::Point(30, 30));
    EXPECT_EQ(view->getShownProduct(), kChickenFeed);
    EXPECT_TRUE(view->getSpeedUpLayer()->isVisible());

    // Cow feed lacks a soybean: the drop reaches the purchase through the window manager's entry.
    drop(1, slotOf(1));
    // The window is only recorded here. The test answers in its place by calling lastCallback,
    // with 0 for closed and 1 for bought.
    ASSERT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
    EXPECT_EQ(view->getDragIcon(), nullptr);
    // Closed without buying: nothing is sent.
    windows_->lastCallback(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(received().size(), 1u);
    // Bought: the purchase, then the queued item.
    drop(1, screenOf(71, 57));
    ASSERT_EQ(windows_->calls.size(), 2u);
    // The recorded window buys nothing itself, so the test makes the purchase of one soybean
    // before it gives the answer. The item can be queued only once the soybean is there.
    engine::Dictionary* lacking = engine::Dictionary::create();
    lacking->setObject(engine::Integer::create(1), std::to_string(kSoybean));
    ASSERT_EQ(PlayerManager::getInstance()->buyMaterial(lacking, {}, {}, false), PlayerManager::kDone);
    windows_->lastCallback(1);
    ASSERT_TRUE(settle());
    // The order matters: the server has to know of the soybean before it is asked to queue the
    // feed that uses it.
    EXPECT_EQ(receivedAfter(1), (std::vector<std::string>{"60000|104:1,", "40000|128,302"}));
    // Two were waiting, and the cow feed makes three, which fills places 2 to 4.
    EXPECT_EQ(record()->waitProductList->count(), 3u);

    // The queue is full now.
    drop(0, slotOf(1));
    EXPECT_EQ(tips_->tips.back(), getLocalizedString("capacityNoEnough", "生产队列已满"));
    EXPECT_EQ(record()->waitProductList->count(), 3u);

    // Speed-up and a slot bought.
    const std::size_t before = received().size();
    // The count taken just before lets the check below leave out the commands of the earlier
    // steps.
    view->speedMenuCallback(nullptr);
    view->addCapacityMenuCallback(addSlot);
    ASSERT_TRUE(settle());
    EXPECT_EQ(receivedAfter(before), (std::vector<std::string>{"40002|128,301", "10008|128"}));
    EXPECT_EQ(record()->extCapacity, 2);
    // 3 + 2 = 5 places now, one of them for the item in work, so 2 to 5 are shown.
    EXPECT_EQ(visibleWaitingSlots(), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(ProductSelectViewTest, SlotsFollowTheCapacityAndThePriceList) {
    loadFarm("rich");
    struct Case {
        int level, bought;
        std::vector<int> queue;
        std::vector<int> slots;
        int buttonOn;  // the slot carrying the add-slot button; 0 hidden
        int price;
    };
    // The shown slots run from 2 to the capacity. Level 5 gives 2 places, so with 4 bought the
    // last is 6. At level 20 the base is 4 or 6, and with 3 bought the last is 7 or 9. Slot 9 is
    // the last one the panel has, which is why the final row has a price but no button.
    for (const Case& c : std::vector<Case>{
             {5, 0, {}, {2}, 3, 8},              // capacity 2, no slot bought
             {5, 4, {}, {2, 3, 4, 5, 6}, 0, 0},  // every price of the list paid
             {20, 3, {}, {2, 3, 4, 5, 6, 7}, 8, 64},
             // Nine slots and a price left, but no hidden slot to carry the button.
             {20, 3, {301, 301, 301, 301, 301, 301, 301, 301, 301, 301}, {2, 3, 4, 5, 6, 7, 8, 9}, 0, 64},
         }) {
        SCOPED_TRACE(std::to_string(c.level) + "+" + std::to_string(c.bought));
        host_->level = c.level;
        record()->extCapacity = c.bought;
        record()->waitProductList->removeAllObjects();
        for (int item : c.queue)
            record()->waitProductList->addObject(engine::Integer::create(item));
        // This changes the shared config row and the test does not put it back, so the rows at
        // level 5 have to come before those at level 20.
        if (c.level == 20)
            GameConfig::getRow<BuildingConfig>(10009)->capacity = c.queue.empty() ? "1:4" : "1:6";
        ProductSelectView* view = openPanel();
        EXPECT_EQ(visibleWaitingSlots(), c.slots);
        EXPECT_EQ(view->getAddSlotButton()->isVisible(), c.buttonOn > 0);
        if (c.buttonOn > 0) {
            EXPECT_EQ(
                view->getAddSlotButton()->getPosition(),
                view->getQueuePanel()->getChildByTag(c.buttonOn)->getPosition() + engine::Point(30, 30));
            EXPECT_EQ(view->getAddSlotButton()->getPriceTag()->getNum(), c.price);
        }
        // Asked of the building itself, so it also holds for the last row, where the price is 64
        // although the button is hidden.
        EXPECT_EQ(record()->needMoneyToAddCapacity(), c.price);
        // Waiting items beyond the last slot are not drawn.
        int drawn = 0;
        for (int tag = 2; tag <= 9; ++tag)
            drawn +=
                view->getQueuePanel()->getChildByTag(tag)->getChildByTag(ProductSelectView::kSlotImageTag)
                    ? 1
                    : 0;
        // Slots 2 to 9 make eight pictures at most, so of the ten items in the last row two are
        // left out.
        EXPECT_EQ(drawn, static_cast<int>(std::min<std::size_t>(c.queue.size(), 8)));
    }
}

TEST_F(ProductSelectViewTest, DropsCountOnTheQueueAndTheMachineOnlyAndQuickSwipesTurnThePage) {
    loadFarm("rich");
    host_->addItems(101, 100, false);
    host_->addItems(102, 100, false);
    record()->waitProductList->removeAllObjects();
    // Makes room for 3 + 4 = 7, so the three drops that count never meet a full queue.
    record()->extCapacity = 4;
    centreOn(71, 57);
    stepFrames(1);
    ProductSelectView* view = openPanel();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* where;
        engine::Point at;
        bool queued;
    };
    for (const Case& c : std::vector<Case>{
             {"a waiting slot", slotOf(2), true},
             {"the machine's tile", screenOf(71, 57), true},
             {"another building's tile (the mill 129)", screenOf(74, 57), false},
             {"empty ground", screenOf(static_cast<int>(openGround().x), static_cast<int>(openGround().y)),
              false},
             {"free ground under the machine's picture", pictureOverFreeGround(), true},
         }) {
        SCOPED_TRACE(c.where);
        const std::size_t before = record()->waitProductList->count();
        drop(0, c.at);
        EXPECT_EQ(record()->waitProductList->count(), before + (c.queued ? 1 : 0));
        // The drag must be over after each drop, whether it counted or not, or the next press
        // would start with an item still held.
        EXPECT_EQ(view->getDraggedItem(), 0);
    }

    // A cancelled drag over a slot queues nothing.
    const std::size_t before = record()->waitProductList->count();
    // The same path as a drop that counts, except for the last event, so only the cancelling can
    // explain the unchanged queue.
    touchBegan(stripCell(0));
    touchMoved(slotOf(2));
    touchCancelled(slotOf(2));
    EXPECT_EQ(record()->waitProductList->count(), before);
    EXPECT_EQ(view->getDragIcon(), nullptr);

    // The strip's pages: the item list made longer than one page.
    for (int i = 0; i < 4; ++i)
        view->getItemList()->addObject(view->getItemList()->objectAtIndex(0));
    // The strip is filled again from the longer list: 3 + 4 = 7 items, which take two pages.
    view->getStrip()->initWithItemList(view->getItemList(), 0);
    ASSERT_EQ(view->getStrip()->getPageCount(), 2);
    struct Swipe {
        int dx, dy, frames;
        int page;
    };
    // A swipe turns the page when it goes more than 50 sideways, less than 50 up or down, and is
    // quick: 51 and 49 pass, 50 in either direction fails, and so does 51 held for 18 frames
    // instead of 14. With two pages, a swipe either way from page 0 ends on page 1.
    for (const Swipe& s : std::vector<Swipe>{
             {-51, 49, 14, 1}, {-51, 50, 14, 0}, {-51, 0, 18, 0}, {51, -49, 14, 1}, {-50, 0, 14, 0}}) {
        SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy) + " in " + std::to_string(s.frames));
        view->getStrip()->showPage(0);
        const engine::Point from = stripCell(0);
        touchBegan(from);
        // The frames pass while the finger is down, which gives the swipe its duration.
        stepFrames(s.frames);
        touchEnded(from + engine::Point(static_cast<float>(s.dx), static_cast<float>(s.dy)));
        EXPECT_EQ(view->getStrip()->getCurrentPage(), s.page);
    }
}

TEST_F(ProductSelectViewTest, AHeldItemShowsItsTipBesideTheIconUntilTheTouchEnds) {
    loadFarm("rich");
    ProductSelectView* view = openPanel();
    ASSERT_NE(view, nullptr);
    // The tip counts what one production of this machine makes.
    BuildingConfig* row = mill()->getConfig();
    // The config row is shared, so the old value is kept and put back at the end.
    const int outNum = row->outNum;
    row->outNum = 2;
    const engine::Point offset(50, 50);
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "ended");
        const engine::Point press = stripCell(0);
        touchBegan(press);
        NeedMaterialInfoTip* tip = view->getDragTip();
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(view->getDragIcon(), nullptr);
        EXPECT_EQ(tip->getParent(), view);
        // The tip is a child of the panel and not of the icon, so it does not follow by itself.
        // The distance is checked here and again after the move.
        EXPECT_EQ(tip->getPosition(), view->getDragIcon()->getPosition() + offset);
        EXPECT_NE(tip->getNameLabel()->getString().find(" X2"), std::string::npos);
        const engine::Point away = press + engine::Point(30, 80);
        touchMoved(away);
        EXPECT_EQ(view->getDragIcon()->getPosition(), view->convertToNodeSpace(away));
        EXPECT_EQ(tip->getPosition(), view->getDragIcon()->getPosition() + offset);
        if (cancelled)
            touchCancelled(away);
        else
            touchEnded(away);
        EXPECT_EQ(view->getDragTip(), nullptr);
        // A cleared pointer does not prove that the node is gone, so the panel's children are
        // searched as well.
        for (engine::Node* child : view->getChildren())
            EXPECT_EQ(dynamic_cast<NeedMaterialInfoTip*>(child), nullptr) << "a tip left behind";
    }
    row->outNum = outNum;
}

TEST_F(ProductSelectViewTest, ATutorialLeavesOnlyTheSpeedUp) {
    loadFarm("rich");
    host_->money = 100;
    ProductSelectView* view = openPanel();
    // Set after the panel has opened, so the buttons must look at the tutorial when they are
    // pressed and not when they are made.
    tutorial_->subStage = 301;
    const int slots = record()->extCapacity;
    view->addCapacityMenuCallback(view->getAddSlotButton());
    view->menuCallback(view->getQueuePanel()
                           ->getChildByTag(ProductSelectView::kStarLayerTag)
                           ->getChildByTag(ProductSelectView::kMenuTag)
                           ->getChildByTag(ProductSelectView::kStarButtonTag));
    EXPECT_EQ(record()->extCapacity, slots);
    EXPECT_TRUE(queued().empty());
    view->speedMenuCallback(nullptr);
    // The speed-up still goes through. No server is connected in this test, so the command is read
    // from the queue.
    EXPECT_EQ(queued().back(), "40002|128,301");
    tutorial_->subStage = 0;
}

TEST_F(ProductSelectViewTest, TheGatesLateAnswerQueuesOnlyForAMachineStillShown) {
    loadFarm("rich");
    record()->waitProductList->removeAllObjects();
    openPanel();
    drop(1, slotOf(1));  // cow feed, a soybean short
    ASSERT_EQ(windows_->calls, std::vector<std::string>{"buyMaterial"});
    // The panel closes before the purchase; the item is still queued, nothing refreshed or freed.
    home_->hideChild();
    stepFrames(2);
    // Stands in for the purchase. The answer then arrives with the goods in store but the panel
    // gone, so the callback must not rely on the panel.
    host_->addItems(kSoybean, 1, false);
    windows_->lastCallback(1);
    EXPECT_EQ(record()->waitProductList->count(), 1u);
    // A machine stored away before the answer: nothing.
    openPanel();
    drop(1, slotOf(1));
    ASSERT_EQ(windows_->calls.size(), 2u);
    // These references keep the layer and its record alive after the mill has left the grid and
    // the scene, so the late answer and the last check have something to look at.
    engine::RefPtr<BuildingLayer> stored = mill();
    engine::RefPtr<Building> building = record();
    home_->hideChild();
    grid_->removeBuild(stored.get());
    stored->removeFromParent();
    // The soybean is there this time too, so only the missing machine can be the reason that
    // nothing is queued.
    host_->addItems(kSoybean, 1, false);
    windows_->lastCallback(1);
    EXPECT_EQ(building->waitProductList->count(), 1u);
}

// A tip that closes the home screen's panels as it shows.
class ClosingTips : public TipManagerSeam {
public:
    explicit ClosingTips(HomeLayer* home) : home_(home) {}
    // Closes the panel from within the call, while the panel is still handling the touch that
    // raised the tip.
    void showTipInfo(const std::string& /*text*/) override { home_->hideChild(); }

private:
    HomeLayer* home_;
};

TEST_F(ProductSelectViewTest, APanelClosedInsideItsOwnTouchLivesToTheFramesEnd) {
    loadFarm("rich");
    record()->waitProductList->addObject(engine::Integer::create(kChickenFeed));  // the queue is full
    // tips_ no longer points to the tips in use, so it is cleared.
    TipManagerSeam::replaceImplementation(new ClosingTips(home_));
    tips_ = nullptr;
    openPanel();
    drop(0, slotOf(1));
    EXPECT_EQ(panel(), nullptr);
    // The panel is already off the screen here, but its object has to last until the touch handler
    // has returned. The frame gives it the chance to be freed.
    stepFrames(1);
    EXPECT_EQ(record()->waitProductList->count(), 3u);
}

TEST_F(ProductSelectViewTest, AWrappedTimeIsShrunkToOneLine) {
    loadFarm("rich");
    ProductSelectView* view = openPanel();
    engine::LabelTTF* time = view->getTimeLabel();
    const float created = time->getContentSize().height;
    // A long product time wraps in the 90-point box.
    record()->productTime -= 100 * 3600;
    GameConfig::getRow<ItemConfig>(kChickenFeed)->productTime = 1000 * 3600;
    // Refreshes the label directly, without running a frame.
    view->tick(0);
    EXPECT_LE(time->getContentSize().height, created);
    // A second label with the same text and font size but no box shows how wide the text is on one
    // line. It must fit the 90 points, with half a point left for rounding.
    engine::LabelTTF* oneLine = engine::LabelTTF::create(time->getString(), "", time->getFontSize());
    EXPECT_LE(oneLine->getContentSize().width, 90.5f);
}

}  // namespace
