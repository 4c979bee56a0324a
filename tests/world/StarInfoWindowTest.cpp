// The star window of the rich farm's feed mill (128, kind 10009: stars at 100, 300 and 600
// experience, the host holding 150): stars, bar, buy button, effect tips and buying a star.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "tests/world/MoversFixture.h"
#include "ui/CustomerProgress.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "world/StarInfoWindow.h"

namespace {

constexpr int kFeedMill = 128;
constexpr int kFeedMillKind = 10009;

class StarInfoWindowTest : public movers_test::MoversFixture {
protected:
    void SetUp() override {
        MoversFixture::SetUp();
        script(0, 100, {99, 99, 99, 99, 99});
        loadTicking("rich");
    }
    StarInfoWindow* open() {
        windowsManager_->showBuildStarInfoWindow(layerOf(kFeedMill));
        return shownWindow<StarInfoWindow>();
    }
    static engine::Node* part(const StarInfoWindow* window, int tag) {
        return window->getPanel()->getChildByTag(tag);
    }
    static float bar(StarInfoWindow* window) {
        auto* progress =
            dynamic_cast<CustomerProgress*>(part(window, StarInfoWindow::kProgressTag)->getChildByTag(1));
        return progress ? progress->getCurScale() : -1;
    }
    static std::vector<bool> litStars(StarInfoWindow* window) {
        std::vector<bool> lit;
        for (int i = 1; i <= 3; ++i)
            lit.push_back(part(window, StarInfoWindow::kStarsTag)->getChildByTag(i)->isVisible());
        return lit;
    }
    // Whether a button's pictures are greyed.
    static bool grey(engine::Node* button) {
        for (engine::Node* child : button->getChildren()) {
            if (auto* picture = dynamic_cast<CustomerSprite*>(child); picture && picture->isGray())
                return true;
        }
        return false;
    }
    static MenuItemSingleImage* effect(StarInfoWindow* window, int n) {
        return dynamic_cast<MenuItemSingleImage*>(buttonOf(window->getPanel(), StarInfoWindow::kEffectMenuTag,
                                                           StarInfoWindow::kFirstEffectTag + n - 1));
    }
};

TEST_F(StarInfoWindowTest, ShowsTheStarsTheBarAndTheButtonBelowTheHighestStar) {
    StarInfoWindow* window = open();
    engine::RefPtr<StarInfoWindow> held(window);  // it may close itself
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(litStars(window), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(bar(window), 0.5f);  // 150 of 300
    EXPECT_TRUE(part(window, StarInfoWindow::kProgressTag)->isVisible());
    EXPECT_TRUE(part(window, StarInfoWindow::kBuyTag)->isVisible());
    EXPECT_FALSE(grey(effect(window, 1)));
    EXPECT_TRUE(grey(effect(window, 2)));
    // At the highest star neither the bar nor the button shows.
    host_->addBuildStarExp(kFeedMillKind, 450);
    window->refreshView();
    EXPECT_EQ(litStars(window), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(part(window, StarInfoWindow::kProgressTag)->isVisible());
    EXPECT_FALSE(part(window, StarInfoWindow::kBuyTag)->isVisible());
}

// No experience to reach for the next star shows a full bar rather than dividing by it.
TEST_F(StarInfoWindowTest, ANextStarOfNoExperienceShowsAFullBar) {
    host_->addBuildStarExp(kFeedMillKind, -150);
    engine::Array* thresholds = engine::Array::create();
    for (int value : {0, 300, 600})
        thresholds->addObject(engine::Integer::create(value));
    row(kFeedMillKind)->starExp = thresholds;
    StarInfoWindow* window = open();
    engine::RefPtr<StarInfoWindow> held(window);  // it may close itself
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(bar(window), 1.0f);
}

TEST_F(StarInfoWindowTest, AnEffectsDescriptionShowsWhileItsButtonIsHeld) {
    StarInfoWindow* window = open();
    engine::RefPtr<StarInfoWindow> held(window);  // it may close itself
    ASSERT_NE(window, nullptr);
    window->starCallback(effect(window, 1), MenuItemSingleImage::kStatusPressed);
    ASSERT_NE(window->getTip(), nullptr);
    window->starCallback(effect(window, 1), MenuItemSingleImage::kStatusReleased);
    EXPECT_EQ(window->getTip(), nullptr);
    // Lifting the finger or a cancelled touch hides it too.
    for (bool cancel : {false, true}) {
        window->starCallback(effect(window, 3), MenuItemSingleImage::kStatusPressed);
        ASSERT_NE(window->getTip(), nullptr);
        if (cancel)
            window->touchCancelled(nullptr, nullptr);
        else
            window->touchEnded(nullptr, nullptr);
        EXPECT_EQ(window->getTip(), nullptr);
    }
    // Other buttons show nothing.
    window->starCallback(nullptr, MenuItemSingleImage::kStatusPressed);
    EXPECT_EQ(window->getTip(), nullptr);
}

TEST_F(StarInfoWindowTest, BuyingAStarSendsItAndShowsTheNextOrOpensThePurchaseWindow) {
    StarInfoWindow* window = open();
    engine::RefPtr<StarInfoWindow> held(window);  // it may close itself
    ASSERT_NE(window, nullptr);
    const int price = layerOf(kFeedMill)->getBuilding()->getSpeedStarNeedMoney();
    ASSERT_GT(price, 0);
    const int money = host_->money;
    window->speedMenuCallback(nullptr);
    EXPECT_EQ(queued().back(), "10004|" + std::to_string(kFeedMill));
    EXPECT_EQ(host_->money, money - price);
    EXPECT_NE(window->getParent(), nullptr);
    EXPECT_EQ(litStars(window), (std::vector<bool>{true, true, false}));
    // A star of no price sends nothing and the window stays.
    engine::RefPtr<Building> mill = layerOf(kFeedMill)->getBuilding();
    const int starSpeedTime = row(kFeedMillKind)->starSpeedTime;
    row(kFeedMillKind)->starSpeedTime = 0;
    ASSERT_EQ(mill->getSpeedStarNeedMoney(), 0);
    const std::vector<std::string> sent = queued();
    window->speedMenuCallback(nullptr);
    EXPECT_EQ(queued(), sent);
    EXPECT_NE(window->getParent(), nullptr);
    row(kFeedMillKind)->starSpeedTime = starSpeedTime;
    // Short of premium money: the purchase window opens in its place.
    host_->money = 0;
    const std::vector<std::string> before = queued();
    window->speedMenuCallback(nullptr);
    EXPECT_EQ(windows_->calls, std::vector<std::string>{"buyMoney"});
    EXPECT_EQ(queued(), before);
    EXPECT_EQ(window->getParent(), nullptr);
}

}  // namespace
