// Offscreen screenshots (960 x 640) of the tavern window over the rich farm, both tabs, saved as
// build/<preset>/tavern-<tab>.png and checked at chosen points: a hireable adventurer's button in
// colour and a hired one's in grey; in the hut the helper's badge and the resting adventurer's
// countdown bubble.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/render/GLTestContext.h"
#include "tests/views/economy/EconomyShotFixture.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "views/social/EmployNpcHouse.h"
#include "views/social/NpcInfoCell.h"
#include "world/ShowCreateTime.h"

namespace {

using engine::test::colorNear;

// The recipes' fill colours.
constexpr std::uint32_t kButton = 0x66BB6AFF;
constexpr std::uint32_t kBadge = 0xB0BEC5FF;
constexpr std::uint32_t kSpeedUp = 0xFFA726FF;

bool greyish(std::uint32_t rgba) {
    const int r = static_cast<int>(rgba >> 24), g = static_cast<int>((rgba >> 16) & 0xFF),
              b = static_cast<int>((rgba >> 8) & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) < 12;
}

class TavernScreenshotTest : public economy_test::EconomyShotFixture {
protected:
    TavernScreenshotTest() : EconomyShotFixture("tavern-") {}
    NpcInfoCell* cell(EmployNpcHouse* window, unsigned position) {
        return dynamic_cast<NpcInfoCell*>(window->getTable()->cellAtIndex(position));
    }
};

TEST_F(TavernScreenshotTest, TheTavernAndTheHut) {
    if (!attached_)
        return;
    manager()->showEmployHouseWindows();
    auto* window = shown<EmployNpcHouse>();
    ASSERT_NE(window, nullptr);
    engine::Image tavern = settled("tavern");
    EXPECT_TRUE(colorNear(at(tavern, pointOf(cell(window, 1)->getButton(), 0.1f, 0.5f)), kButton, 16));
    EXPECT_TRUE(greyish(at(tavern, pointOf(cell(window, 0)->getButton(), 0.1f, 0.5f))));

    window->tabselect(EmployNpcHouse::kHutTab);
    engine::Image hut = settled("hut");
    EXPECT_TRUE(colorNear(at(hut, pointOf(cell(window, 0)->getBadge(), 0.5f, 0.2f)), kBadge, 16));
    ShowCreateTime* countdown = cell(window, 1)->getCountdown();
    ASSERT_TRUE(countdown->isVisible());
    EXPECT_TRUE(colorNear(at(hut, pointOf(countdown->getSpeedUpButton(), 0.15f, 0.2f)), kSpeedUp, 16));
}

}  // namespace
