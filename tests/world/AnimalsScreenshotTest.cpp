// Offscreen screenshots of the rich sample farm's animals: the coop with its chickens and an animal's
// status bar beside the pet house with its bowls, and the stable whose bowls show only while they hold
// food (build/<preset>/animals-pens.png, animals-stable.png), checked at chosen points.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Sprite.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/world/AnimalsFixture.h"
#include "tests/world/ScreenshotFixture.h"
#include "ui/MenuItemSingleImage.h"

namespace {

using namespace animals_test;

// Colours of the sample art (content/recipes/animals.json, construction.json). The "hungry" clip
// (#e57373) pulses darker and brighter: it is told by its red.
constexpr std::uint32_t kHarvestClip = 0xFFD54FFF;
constexpr std::uint32_t kFullBowl = 0xFF8F00FF;
constexpr std::uint32_t kEmptyBowl = 0xD7CCC8FF;
constexpr std::uint32_t kFullTrough = 0xD4E157FF;
constexpr std::uint32_t kSpeedUpButton = 0xFFA726FF;

class AnimalsScreenshotTest : public world_test::ScreenshotFixture<AnimalsFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (attached_)
            loadFarm("rich");
    }
    // A point inside a bowl, on screen.
    static engine::Point middleOf(engine::Sprite* bowl) {
        const engine::Rect box = bowl->boundingBox();
        return bowl->getParent()->convertToWorldSpace(engine::Point(box.getMidX(), box.getMidY()));
    }
    // A poultry animal's feet on screen.
    static engine::Point feetOf(AnimalSprite* animal) {
        return GameMapUtil::mapPositionToScreenPosition(animal->getPosition() +
                                                        animal->getHouse()->getPosition());
    }
    // Whether the drawing just above the feet shows the colour somewhere (its clip bounces or pulses, and
    // its label lies across it).
    static testing::AssertionResult drawnAbove(const engine::Image& shot, engine::Point feet,
                                               const std::function<bool(std::uint32_t)>& matches) {
        for (int dy = 4; dy <= 24; dy += 4) {
            for (int dx = -8; dx <= 8; dx += 4) {
                if (matches(at(shot, feet + engine::Point(static_cast<float>(dx), static_cast<float>(dy)))))
                    return testing::AssertionSuccess();
            }
        }
        return testing::AssertionFailure() << "not drawn above " << feet.x << "," << feet.y;
    }
    static bool red(std::uint32_t colour) {
        const int r = static_cast<int>(colour >> 24), g = static_cast<int>((colour >> 16) & 0xFF),
                  b = static_cast<int>((colour >> 8) & 0xFF);
        return r > g + 60 && r > b + 60;
    }
};

TEST_F(AnimalsScreenshotTest, TheCoopsChickensAStatusBarAndThePetHousesBowls) {
    centreOn(49, 58);
    AnimalBuildLayer* coop = houseOf(kRichCoop);
    AnimalBuildLayer* petHouse = houseOf(kRichPetHouse);
    ASSERT_NE(coop, nullptr);
    ASSERT_NE(petHouse, nullptr);
    home_->showOperateLayer(coop, items({kChickenFeed}), 132);
    stepSeconds(0.6);  // the map may scroll to make room for the overlay
    OperateLayer* overlay = home_->getOperateLayer();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->getStatusBar(), nullptr);
    MenuItemSingleImage* speedUp = overlay->getStatusBar()->getSpeedUpButton();
    const engine::Point buttonAt =
        speedUp->getParent()->convertToWorldSpace(speedUp->getPosition() + engine::Point(-16, -10));
    const engine::Point hungryAt = feetOf(coop->getAnimalByOid(131));
    const engine::Point readyAt = feetOf(coop->getAnimalByOid(133));
    const std::vector<engine::Sprite*>& bowls = petHouse->getBowlSprites();
    ASSERT_EQ(bowls.size(), 3u);

    const engine::Image shot = shoot("animals-pens.png");
    EXPECT_TRUE(drawnAbove(shot, hungryAt, red));
    EXPECT_TRUE(drawnAbove(shot, readyAt, [](std::uint32_t c) {
        return static_cast<bool>(engine::test::colorNear(c, kHarvestClip, 16));
    }));
    EXPECT_TRUE(engine::test::colorNear(at(shot, buttonAt), kSpeedUpButton, 16));
    // Bowl 0 holds food, the others are empty.
    EXPECT_TRUE(engine::test::colorNear(at(shot, middleOf(bowls[0])), kFullBowl, 16));
    EXPECT_TRUE(engine::test::colorNear(at(shot, middleOf(bowls[1])), kEmptyBowl, 16));
    EXPECT_TRUE(engine::test::colorNear(at(shot, middleOf(bowls[2])), kEmptyBowl, 16));
}

TEST_F(AnimalsScreenshotTest, TheStablesTroughsShowOnlyWhileTheyHoldFood) {
    centreOn(54, 46);
    AnimalBuildLayer* stable = houseOf(kRichStable);
    ASSERT_NE(stable, nullptr);
    const std::vector<engine::Sprite*>& troughs = stable->getBowlSprites();
    ASSERT_EQ(troughs.size(), 3u);
    EXPECT_FALSE(troughs[1]->isVisible());
    const engine::Point emptyAt = middleOf(troughs[1]);

    const engine::Image shot = shoot("animals-stable.png");
    EXPECT_TRUE(engine::test::colorNear(at(shot, middleOf(troughs[0])), kFullTrough, 16));
    EXPECT_TRUE(engine::test::colorNear(at(shot, middleOf(troughs[2])), kFullTrough, 16));
    EXPECT_FALSE(engine::test::colorNear(at(shot, emptyAt), kFullTrough, 40));
}

}  // namespace
