// The free premium-money window on the rich farm: both offers go to the Java side and are reported to
// the game server as often as they are tapped, and only the close button closes the window.
#include "views/economy/ShowAdView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "platform/ThirdPartyManager.h"
#include "tests/views/economy/FarmWindowsFixture.h"

namespace {

using economy_test::FarmWindowsFixture;

class ShowAdViewTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadRich();
    }
    std::vector<int> javaCodes() {
        std::vector<int> codes;
        for (const auto& call : java_.callsOf("thirdpartOpt"))
            codes.push_back(call.code);
        return codes;
    }
};

TEST_F(ShowAdViewTest, EachOfferGoesOutEveryTimeAndTheWindowStaysUntilClosed) {
    manager()->showAdView();
    stepSeconds(0.5);  // past the open animation
    ShowAdView* window = shown<ShowAdView>();
    ASSERT_NE(window, nullptr);
    java_.clear();

    tapOn(window->getButton(ShowAdView::kVideoTag));
    tapOn(window->getButton(ShowAdView::kVideoTag));
    EXPECT_EQ(javaCodes(), (std::vector<int>{ThirdPartyManager::kVideoAd, ThirdPartyManager::kVideoAd}));
    EXPECT_EQ(sent("2008"), (std::vector<std::string>{"2008|35,2", "2008|35,2"}));
    EXPECT_EQ(shown<ShowAdView>(), window);

    java_.clear();
    tapOn(window->getButton(ShowAdView::kMoreGamesTag));
    EXPECT_EQ(javaCodes(), (std::vector<int>{ThirdPartyManager::kMoreGames}));
    EXPECT_EQ(sent("2008").back(), "2008|35,0");
    stepSeconds(2);
    EXPECT_EQ(shown<ShowAdView>(), window);

    tapOn(window->getButton(ShowAdView::kCloseTag));
    EXPECT_EQ(shown<ShowAdView>(), nullptr);
}

}  // namespace
