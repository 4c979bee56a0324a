// The fly-ins on the virtual clock: queue pacing, the curves to each counter, delays, spends, and the
// ids without an item row.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "platform/AudioManager.h"
#include "tests/world/HomeFixture.h"
#include "ui/HomeViewTypes.h"
#include "world/GameMapUtil.h"
#include "world/ShowGetItemInfo.h"

using namespace home_view;

namespace {

// Changes show only on frame boundaries, so the time limits below allow for this much lateness.
constexpr double kFrame = 1.0 / 30;

// Puts a map below the home layer and adds helpers that find the flying icons among the top
// overlay's children. Flights start from map points turned into screen points, so the map has to
// be known to GameMapUtil before the first one is asked for.
class HomeLayerFlyInsTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // The sample map, scrolled and zoomed, so that map points and screen points differ.
        map_ = engine::TMXTiledMap::create("map/mytest2.tmx");
        // A fatal failure here ends SetUp, and googletest then skips the test body, so no test
        // runs without a map.
        ASSERT_NE(map_, nullptr);
        map_->setScale(0.5f);
        map_->setPosition(-3000, -1500);
        scene()->addChild(map_, 100);
        GameMapUtil::setMap(map_);
        GameMapUtil::setMapLayer(map_->layerNamed("ditu"));
        host("new");
        makeHome();
    }
    void TearDown() override {
        // Done while the map still exists; the base TearDown takes the scene apart, and
        // GameMapUtil must not be left with a pointer to a map that is gone.
        GameMapUtil::forgetMap(map_);
        HomeFixture::TearDown();
    }

    // The icons flying on the top overlay.
    std::vector<engine::Sprite*> icons() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : top_->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                found.push_back(sprite);
        }
        return found;
    }
    engine::Sprite* onlyIcon() const {
        auto all = icons();
        // A non-fatal check, since ASSERT cannot be used in a function that returns a value.
        // Callers have to test the result for null.
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
    static std::string countText(engine::Node* icon) {
        for (engine::Node* child : icon->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                return label->getString();
        }
        // No count can read like this, so a missing label fails the comparison with a readable
        // message.
        return "<no label>";
    }
    static bool showsImage(engine::Sprite* icon, const std::string& image) {
        // The cache returns the same texture for a path it has already loaded, so equal pointers
        // mean the same image.
        return icon->getTexture() == engine::TextureCache::getInstance().addImage(image);
    }
    static ::testing::AssertionResult near(engine::Point a, engine::Point b, float within = 0.5f) {
        // The tolerance holds for each axis separately, not for the distance between the points.
        if (std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x << ", " << a.y << ") is not near (" << b.x << ", " << b.y << ")";
    }
    // The screen point of a map point, as the fly-ins start from it.
    static engine::Point screenOf(engine::Point map) { return GameMapUtil::mapPositionToScreenPosition(map); }

    // Steps until the icon's flight is over; the held icon keeps its last position.
    engine::Point endOf(engine::Sprite* icon, double seconds) {
        // The icon leaves its parent when the flight ends, which could free it; this reference
        // keeps it alive for the reads below. The time given must cover the rest of the flight, or
        // the parent check fails.
        engine::RefPtr<engine::Sprite> held(icon);
        stepSeconds(seconds);
        EXPECT_EQ(held->getParent(), nullptr);
        return held->getPosition();
    }

    engine::TMXTiledMap* map_ = nullptr;
    const engine::Point from_{2100.7f, 1300.2f};  // map-layer pixels; flights start from the whole point
};

TEST_F(HomeLayerFlyInsTest, TenGainsOfOneFrameStartOneAtATimeAndSpendsAdvanceOnTheirOwn) {
    for (int i = 0; i < 10; ++i)
        home_->showGetItem(101, 1, from_);
    for (int i = 0; i < 3; ++i)
        home_->showItemDrop(101, 1, from_);
    std::vector<double> gainStarts, spendStarts;
    std::size_t gains = 10, spends = 3;
    // The limit of 90 frames, three seconds, stops the loop if the queue never drains; the count
    // of starts then fails.
    for (int frame = 0; frame < 90 && gains > 0; ++frame) {
        stepFrames(1);
        // An entry leaves its queue when its flight starts, so a shorter queue marks a start in
        // this frame.
        if (home_->getGainQueue()->count() < gains)
            gainStarts.push_back(engine::Clock::monotonicSeconds());
        if (home_->getSpendQueue()->count() < spends)
            spendStarts.push_back(engine::Clock::monotonicSeconds());
        // Written as a sum because the counts are unsigned, and a subtraction could wrap around.
        EXPECT_GE(home_->getGainQueue()->count() + 1, gains) << "two gains in one frame";
        gains = home_->getGainQueue()->count();
        spends = home_->getSpendQueue()->count();
    }
    ASSERT_EQ(gainStarts.size(), 10u);
    for (std::size_t i = 1; i < gainStarts.size(); ++i) {
        const double gap = gainStarts[i] - gainStarts[i - 1];
        EXPECT_GT(gap, HomeLayer::kFlyInInterval) << i;
        // A start waits for the first frame after the interval, so it is at most one frame late;
        // the other half frame absorbs rounding.
        EXPECT_LT(gap, HomeLayer::kFlyInInterval + 1.5 * kFrame) << i;  // the next frame after
    }
    ASSERT_EQ(spendStarts.size(), 3u);
    // The first and third spend start in the same frames as the first and third gain. With one
    // timer for both queues they would have to take turns.
    EXPECT_DOUBLE_EQ(spendStarts[0], gainStarts[0]);
    EXPECT_DOUBLE_EQ(spendStarts[2], gainStarts[2]);
}

TEST_F(HomeLayerFlyInsTest, FiveGoldFlyTheCurveToTheBuyGoldButtonAndRing) {
    home_->showGetItem(1, 5, from_);
    // The gain is only queued so far; the tick of this frame starts its flight.
    stepFrames(1);
    engine::Sprite* coin = onlyIcon();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(countText(coin), "+5");
    const engine::Point s = screenOf({2100, 1300});
    EXPECT_TRUE(near(coin->getPosition(), s));
    EXPECT_FLOAT_EQ(coin->boundingBox().size.width, HomeLayer::kIconSize);

    // Halfway along the cubic curve through its two control points.
    const engine::Point t = home_->getTargets().gold;
    EXPECT_TRUE(near(t, worldPositionOf(kBuyGoldButton)));
    const engine::Point c1{s.x + 150, s.y - 150};
    // This is the midpoint between start and target, moved by half of (50, 150) and then up by
    // 200: in all 25 to the right and 275 up.
    const engine::Point c2{s.x + (t.x + 50 - s.x) * 0.5f, s.y + (t.y + 150 - s.y) * 0.5f + 200};
    stepFrames(15);
    // A cubic curve at its middle weighs its four points 1, 3, 3 and 1, divided by 8. Fifteen
    // frames are half of the one-second flight.
    const engine::Point half = (s + c1 * 3 + c2 * 3 + t) * 0.125f;
    EXPECT_TRUE(near(coin->getPosition(), half, 1));

    EXPECT_TRUE(near(endOf(coin, 0.6), t));
    stepFrames(2);
    // Either of the two coin sounds will do; the test does not fix which one is picked.
    EXPECT_TRUE(played("GetMoney01.wav") || played("GetMoney02.mp3"));
}

TEST_F(HomeLayerFlyInsTest, EachKindFliesToItsCounterWithItsSound) {
    struct Case {
        int itemId;
        engine::Point HomeLayer::Targets::*target;
        const char* sound;
    };
    // The target is a pointer to a member, so each row names a counter and its position is read
    // from the layer when the flight is checked. A null sound stands for experience, which may
    // play either of two files.
    const Case cases[] = {
        {101, &HomeLayer::Targets::granary, "collection02.wav"},    // storage kind 1
        {401, &HomeLayer::Targets::warehouse, "collection02.wav"},  // storage kind 2
        {4, &HomeLayer::Targets::other, "collection02.wav"},        // a card: neither store
        {2, &HomeLayer::Targets::money, "diamond01.mp3"},
        {3, &HomeLayer::Targets::experience, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        // Three rows share one sound, so a call left from the row before could pass for this
        // one's.
        audio_->clearCalls();
        home_->showGetItem(c.itemId, 2, from_);
        stepFrames(8);
        engine::Sprite* icon = onlyIcon();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(near(endOf(icon, 1.0), home_->getTargets().*c.target));
        stepFrames(2);
        if (c.sound)
            EXPECT_TRUE(played(c.sound));
        else
            EXPECT_TRUE(played("Get_Exp01.wav") || played("Get_Exp02.wav"));
    }
    // The loop only proves that icons reach the layer's targets. These checks tie the targets to
    // the HUD pieces on screen, each with its own offset.
    EXPECT_TRUE(near(home_->getTargets().granary, worldPositionOf(kGranaryButton) + engine::Point(50, 0)));
    EXPECT_TRUE(
        near(home_->getTargets().warehouse, worldPositionOf(kWarehouseButton) + engine::Point(50, 0)));
    EXPECT_TRUE(near(home_->getTargets().other, worldPositionOf(kVoucherButton) + engine::Point(5, 20)));
    EXPECT_TRUE(near(home_->getTargets().experience, worldPositionOf(kHeadFrame) + engine::Point(50, 0)));
}

TEST_F(HomeLayerFlyInsTest, DelayedGainIsHiddenUntilItsDelayThenFlies) {
    home_->showGetItemWithDelay(101, 2, from_, 0.5f);
    engine::Sprite* icon = onlyIcon();  // started at once, not queued
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(home_->getGainQueue()->empty());
    // The checks at 0.4 and 0.6 seconds lie on either side of the half-second delay. The flight
    // then has about 0.9 seconds left, which the last step of 1.0 covers.
    stepSeconds(0.4);
    EXPECT_FALSE(icon->isVisible());
    stepSeconds(0.2);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(near(endOf(icon, 1.0), home_->getTargets().granary));
}

TEST_F(HomeLayerFlyInsTest, SpendDropsFiftyPointsInAThirdOfASecond) {
    home_->showItemDrop(101, 3, from_);
    stepFrames(1);
    engine::Sprite* icon = onlyIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(countText(icon), "-3");
    EXPECT_EQ(icon->getZOrder(), HomeLayer::kDropZ);
    const engine::Point s = screenOf({2100, 1300});
    // The icon begins 50 points above the spot and comes to rest on it, so the spot is the end of
    // a spend and not its start.
    EXPECT_TRUE(near(icon->getPosition(), s + engine::Point(0, 50)));
    EXPECT_TRUE(near(endOf(icon, 0.3 + kFrame), s));
    // That sound belongs to spending money, item 2, and not to goods such as 101.
    EXPECT_FALSE(played("UseDiamonds.mp3"));
}

TEST_F(HomeLayerFlyInsTest, MoneySpendPlaysItsSoundAtOnceOrAfterTheDelay) {
    home_->showItemDrop(2, 10, from_);
    stepFrames(3);
    EXPECT_TRUE(played("UseDiamonds.mp3"));
    // Lets the first icon finish, so that onlyIcon() finds just the delayed one.
    stepSeconds(0.5);
    audio_->clearCalls();
    home_->showItemDropWithDelay(2, 10, from_, 0.5f);
    // Held by reference because it is read again after the clock has moved on, when the overlay
    // may have let it go.
    engine::RefPtr<engine::Sprite> icon(onlyIcon());
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->isVisible());
    stepSeconds(0.4);
    EXPECT_FALSE(played("UseDiamonds.mp3"));
    stepSeconds(0.2);
    EXPECT_TRUE(played("UseDiamonds.mp3"));
    EXPECT_TRUE(icon->isVisible());
}

TEST_F(HomeLayerFlyInsTest, CurrencyWithoutItemRowsFliesWithItsOwnIcon) {
    // The rows are removed from the loaded table itself. Currencies must then fall back on the
    // picture named after their id and still fly to their counters, without the data being
    // declared out of step as it is for an unknown id.
    engine::Dictionary* items = GameConfig::getConfig(ItemConfig::kTableName);
    for (const char* id : {"1", "2", "3"})
        items->removeObjectForKey(id);
    home_->showGetItem(1, 5, from_);
    stepFrames(1);
    engine::Sprite* coin = onlyIcon();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(showsImage(coin, "var/item/1.png"));
    EXPECT_TRUE(near(endOf(coin, 1.1), home_->getTargets().gold));
    EXPECT_EQ(dialogs_->outOfStep, 0);

    home_->showItemDrop(2, 4, from_);
    stepFrames(1);
    engine::Sprite* gem = onlyIcon();
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(showsImage(gem, "var/item/2.png"));
    stepFrames(2);
    EXPECT_TRUE(played("UseDiamonds.mp3"));
}

TEST_F(HomeLayerFlyInsTest, IdsOfNoTableShowNothing) {
    home_->showGetItem(999999, 1, from_);
    home_->showItemDrop(999999, 1, from_);
    // Gives the queues a tick, so that an empty overlay means nothing was started and not merely
    // that it was still waiting.
    stepFrames(1);
    EXPECT_TRUE(icons().empty());
    EXPECT_EQ(dialogs_->outOfStep, 1);  // only the gain declares the data out of step
}

TEST_F(HomeLayerFlyInsTest, BuildingGainFliesItsIconToTheShopButtonSilently) {
    home_->showGetItem(10008, 1, from_);
    stepFrames(1);
    engine::Sprite* icon = onlyIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(showsImage(icon, "var/build/icon/10008.png"));
    EXPECT_TRUE(icon->getChildren().empty());  // no count
    // Building icons keep their own size, whereas item icons are fitted to kIconSize.
    EXPECT_FLOAT_EQ(icon->getScale(), 1);
    // Cleared in mid-flight, so that the last check hears only what the arrival would play.
    audio_->clearCalls();
    EXPECT_TRUE(near(endOf(icon, 1.1), home_->getTargets().building));
    EXPECT_TRUE(near(home_->getTargets().building, worldPositionOf(kShopButton) + engine::Point(50, 0)));
    stepFrames(2);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(HomeLayerFlyInsTest, FlyInPacingIgnoresTheServerClockGoingBack) {
    home_->showGetItem(101, 1, from_);
    home_->showGetItem(101, 1, from_);
    stepFrames(1);
    EXPECT_EQ(home_->getGainQueue()->count(), 1u);
    // Pacing by the server clock would now hold the second gain back for an hour; 0.3 seconds of
    // the monotonic clock must be enough to start it.
    advance(-3600);  // a reply sets the server clock an hour back
    stepSeconds(0.3);
    EXPECT_EQ(home_->getGainQueue()->count(), 0u);
}

TEST_F(HomeLayerFlyInsTest, InfosGoBackToThePoolAsTheirAnimationsStart) {
    // Drain the pool, then queue three: each start gives its info back.
    std::vector<engine::RefPtr<ShowGetItemInfo>> held;
    // Infos left over from earlier use would blur the count. With the pool at zero and these held,
    // the three found at the end can only be the ones the gains gave back.
    while (ShowGetItemInfo::poolSize() > 0)
        held.emplace_back(ShowGetItemInfo::borrowObj());
    for (int i = 0; i < 3; ++i)
        home_->showGetItem(101, 1, from_);
    stepSeconds(1);
    EXPECT_EQ(ShowGetItemInfo::poolSize(), 3u);
    // The pool is shared beyond this test, so the borrowed infos go back to it before the
    // references are dropped.
    for (auto& info : held)
        ShowGetItemInfo::returnObject(info.get());
}

}  // namespace
