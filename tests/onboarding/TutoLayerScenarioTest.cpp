// A small script played on the grown sample farm against the loopback game server, through the real
// HUD, shop, map and coop: the tutorial's tap on the shop button opens the shop on the chick, a bought
// chick advances once the coop is stocked, and a placed building advances a waiting step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "engine/base/Integer.h"
#include "engine/scene/LayerColor.h"
#include "onboarding/TutoLayer.h"
#include "tests/onboarding/TutoFixture.h"
#include "tests/views/economy/EconomyFixture.h"
#include "views/economy/ShopView.h"

namespace {

constexpr int kChick = 20000;
constexpr int kFarmland = 10000;
constexpr int kRichCoop = 130;

class TutoLayerScenarioTest : public economy_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        tutorial_ = nullptr;  // the seam's recorder goes for the real layer
        tuto_ = tuto_test::installTutoLayer(scene());
    }
    void TearDown() override {
        tuto_->removeFromParent();
        EconomyFixture::TearDown();
    }
    engine::Point shopButton() const {
        const engine::Rect area = home_->getShopBtnArea();
        return {area.getMidX(), area.getMidY()};
    }
    // Drags a shop card onto the map and lets it go at the tile.
    void dragCard(int id, int x, int y) {
        ShowViewTableCell* cell = card(id);
        ASSERT_NE(cell, nullptr) << id;
        pressAndMove(pictureOf(cell), {51, 0}, 1);
        touchMoved(screenOf(x, y));
        touchEnded(screenOf(x, y));
    }

    TutoLayer* tuto_ = nullptr;
    std::vector<int> steps;
};

TEST_F(TutoLayerScenarioTest, TheShopButtonStepAndTheHooksOfBuyingAndPlacing) {
    loadFarm("rich");
    connectLoopback();
    loopback_->channel.setPlayerRecord(testsupport::sampleRecord("rich"));
    const engine::Point land = freeSpot(2, 2);
    TutoLevelScript script;
    script.show = [&](TutoLayer& layer) {
        steps.push_back(layer.stepId);
        layer.dialogNode->removeAllChildren();
        if (layer.stepId == 28) {  // the shop button, claimed
            layer.subStage = 8;
            layer.touchMode = TutoLayer::kTouchesClaimed;
            layer.touchAction = TutoLayer::kTapInRect;
            layer.allowedRect = home_->getShopBtnArea();
        } else if (layer.stepId == 29) {  // buying chicks, touches pass
            layer.touchMode = TutoLayer::kTouchesPass;
            layer.touchAction = TutoLayer::kTapWaits;
        } else if (layer.stepId == 30) {  // a field to put down
            layer.subStage = 202;
            layer.shopId = kFarmland;
        }
    };
    tuto_->setLevelScript(1, script);
    tuto_->levelScript = 1;
    tuto_->stepId = 28;
    tuto_->next(true);

    tap({480, 420});  // beside the button: nothing
    EXPECT_EQ(home_->getShopView(), nullptr);
    EXPECT_EQ(steps, std::vector<int>{28});
    tap(shopButton());
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getFocusCid(), kChick);
    EXPECT_EQ(tuto_->shopId, kChick);
    EXPECT_EQ(steps, (std::vector<int>{28, 29}));

    // The coop holds three: the fourth chick stocks it and the step goes on.
    centreOn(55, 59);
    stepFrames(1);
    dragCard(kChick, 55, 59);
    ASSERT_TRUE(settle());
    const auto sent = [this](const std::string& text) {
        const auto all = received();
        return std::count(all.begin(), all.end(), text);
    };
    EXPECT_EQ(sent("20000|20000," + std::to_string(kRichCoop)), 1);
    EXPECT_EQ(steps, (std::vector<int>{28, 29, 30}));

    // A field put down advances the waiting step.
    centreOn(static_cast<int>(land.x), static_cast<int>(land.y));
    stepFrames(1);
    openShop(kFarmland);
    dragCard(kFarmland, static_cast<int>(land.x), static_cast<int>(land.y));
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("10000|10000," + std::to_string(static_cast<int>(land.x)) + "," +
                   std::to_string(static_cast<int>(land.y)) + ",0"),
              1);
    EXPECT_EQ(steps, (std::vector<int>{28, 29, 30, 31}));
}

}  // namespace
