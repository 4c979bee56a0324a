// The mover list's move durations by kind and mode.
#include "world/MoveAbleManager.h"

#include <gtest/gtest.h>

#include "model/ConfigPackage.h"
#include "model/GameConfig.h"
#include "tests/world/BuildingsFixture.h"

namespace {

TEST(MoveAbleManagerTimeTest, AMoveTakesItsDistanceAtTheModesPaceAndPetsGoTwiceAsFast) {
    ConfigLoadResult result = ConfigPackage::load(buildings_test::readServed("amf/1.amf"));
    ASSERT_TRUE(result.ok()) << result.error;
    GameConfig::setCurrentConfig(result.tables.get());
    struct Case {
        int kind;
        engine::Point to;
        int mode;
        float seconds;
    };
    // Kind 0 (no animal row) and poultry at full time; the puppy, a pet, at half.
    for (const Case& c :
         {Case{0, {640, 0}, 1, 10}, Case{0, {640, 0}, 0, 4}, Case{20004, {640, 0}, 1, 5},
          Case{0, {640, 0}, 2, 10}, Case{0, {640, 0}, 3, 4}, Case{20000, {0, 640}, 1, 10},
          Case{20004, {384, 512}, 2, 5}, Case{12345, {640, 0}, 1, 10}, Case{0, {0, 0}, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " mode " + std::to_string(c.mode));
        EXPECT_FLOAT_EQ(MoveAbleManager::needTimeToMove(c.kind, {0, 0}, c.to, c.mode), c.seconds);
    }
    GameConfig::setCurrentConfig(nullptr);
}

}  // namespace
