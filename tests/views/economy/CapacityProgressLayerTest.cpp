// The storage bar's marker by stock and capacity, placed on the bar.
#include "views/economy/CapacityProgressLayer.h"

#include <gtest/gtest.h>

#include "tests/views/economy/FarmWindowsFixture.h"

namespace {

using economy_test::FarmWindowsFixture;

// Checks the marker's place for a stock and capacity both as a plain calculation and on a live
// bar, set at once or one value at a time.
class CapacityProgressLayerTest : public FarmWindowsFixture {};

TEST_F(CapacityProgressLayerTest, TheMarkerSlidesFromTheEmptyToTheFullEnd) {
    struct Case {
        int maximum, current, x;
    };
    CapacityProgressLayer* bar = CapacityProgressLayer::create();
    ASSERT_NE(bar->getMarker(), nullptr);
    // The marker travels 145 from 20: 1 of 3 gives 48.3 + 20, cut to 68. Overfull stock stops at
    // 165 and negative stock at 20. With no capacity, an empty store gives 20 and any stock 165.
    for (const Case& c : {Case{0, 0, 20}, Case{3, 4, 165}, Case{3, 1, 68}, Case{100, 100, 165},
                          Case{0, 5, 165}, Case{100, -3, 20}, Case{200, 101, 93}}) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.maximum);
        EXPECT_EQ(CapacityProgressLayer::markerX(c.maximum, c.current), c.x);
        bar->initWith(c.maximum, c.current);
        EXPECT_FLOAT_EQ(bar->getMarker()->getPositionX(), static_cast<float>(c.x));
        EXPECT_FLOAT_EQ(bar->getMarker()->getPositionY(), CapacityProgressLayer::kMarkerY);
    }
    bar->changeMaxValue(4);
    bar->changeCurValue(2);
    EXPECT_FLOAT_EQ(bar->getMarker()->getPositionX(), 92);  // 72.5 + 20, truncated
}

}  // namespace
