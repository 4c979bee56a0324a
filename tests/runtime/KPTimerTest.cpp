/*
 * Drives a tick timer by direct update calls and through the engine's scheduler, checking when its
 * entries fire and when they disappear. An entry is given as callback, interval in ticks, repeat
 * count and the key that remove() takes.
 */
#include "runtime/KPTimer.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

class KPTimerTest : public engine::test::HeadlessRuntime {};

TEST_F(KPTimerTest, EntriesFireEveryIntervalForTheirRepeats) {
    engine::RefPtr<KPTimer> timer = KPTimer::create();
    std::vector<int> twice, forever;
    int tick = 0;
    timer->timer([&] { twice.push_back(tick); }, 3, 2, 1);
    // A repeat count of 0 means no end, so this entry is the one left after tick 9; the one above
    // is used up at tick 6.
    timer->timer([&] { forever.push_back(tick); }, 3, 0, 2);
    for (tick = 1; tick <= 9; ++tick)
        timer->update();
    EXPECT_EQ(twice, (std::vector<int>{3, 6}));
    EXPECT_EQ(forever, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(timer->getEntryCount(), 1u) << "the finished entry is gone";
    timer->remove(2);
    EXPECT_EQ(timer->getEntryCount(), 0u);
}

TEST_F(KPTimerTest, RunsOnTheSchedulerAndResetInsideACallbackKeepsTheSchedule) {
    engine::RefPtr<KPTimer> timer = KPTimer::create(0.1f);
    int fired = 0, later = 0;
    timer->timer(
        [&] {
            ++fired;
            // Drops the entry whose callback is running, and the one with key 2, but leaves the
            // timer scheduled: an entry added afterwards fires without another start().
            timer->reset();
        },
        1, 0, 1);
    timer->timer([&] { ++later; }, 5, 1, 2);
    timer->start();
    stepSeconds(0.2);
    EXPECT_EQ(fired, 1) << "the first tick fired it, then reset dropped everything";
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(timer->isRunning());
    timer->timer([&] { ++later; }, 1, 1, 3);
    stepSeconds(0.2);
    EXPECT_EQ(later, 1) << "the schedule stayed";
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->getEntryCount(), 0u);
}

}  // namespace
