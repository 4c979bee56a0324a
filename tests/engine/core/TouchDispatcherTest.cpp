/*
 * Sends made-up touches through the dispatcher and compares the calls its handlers receive, in
 * order, with an expected log. Targeted handlers are asked about each touch in turn, the lowest
 * priority value first. Their answer to touchBegan decides whether they get the rest of that
 * touch, and a claimer that swallows hides it from those behind. Standard handlers receive what is
 * left in one batch. The recorders' hooks let a test change the handlers, or drop a reference, in
 * the middle of a dispatch.
 */
#include "engine/core/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDelegate.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A targeted handler that writes "<name> <phase> <touch id>" for every call.
class Recorder : public Ref, public TargetedTouchDelegate {
public:
    // With claims false the handler declines each touch it is offered, and so gets no later phase
    // of it unless the touch is handed over.
    static RefPtr<Recorder> make(std::string name, Log* log, bool claims = true) {
        RefPtr<Recorder> recorder(new Recorder(std::move(name), log, claims));
        recorder->release();  // RefPtr holds the only reference
        return recorder;
    }
    bool touchBegan(Touch* touch, Event*) override {
        // Written before the hook runs, so the call is logged even when the hook removes this
        // handler.
        write("began", touch);
        if (onBegan)
            onBegan(touch);
        // This member is read after the hook, which may have dropped the last outside reference,
        // so the dispatcher has to hold the handler until the call returns.
        return claims_;
    }
    void touchMoved(Touch* touch, Event*) override {
        write("moved", touch);
        if (onMoved)
            onMoved(touch);
    }
    void touchEnded(Touch* touch, Event*) override { write("ended", touch); }
    void touchCancelled(Touch* touch, Event*) override { write("cancelled", touch); }

    std::function<void(Touch*)> onBegan;
    std::function<void(Touch*)> onMoved;

private:
    Recorder(std::string name, Log* log, bool claims) : name_(std::move(name)), log_(log), claims_(claims) {}
    void write(const char* phase, const Touch* touch) {
        log_->push_back(name_ + " " + phase + " " + std::to_string(touch->getID()));
    }
    std::string name_;
    // Not owned: the log has to outlive the recorder.
    Log* log_;
    bool claims_;
};

// A standard handler that records how many touches each call carried.
class MultiRecorder : public StandardTouchDelegate {
public:
    explicit MultiRecorder(Log* log) : log_(log) {}
    void touchesBegan(const std::vector<Touch*>& touches, Event*) override { write("began", touches); }
    void touchesMoved(const std::vector<Touch*>& touches, Event*) override { write("moved", touches); }
    void touchesEnded(const std::vector<Touch*>& touches, Event*) override { write("ended", touches); }

private:
    void write(const char* phase, const std::vector<Touch*>& touches) {
        // One line per call, not per touch, so a batch of two shows as x2.
        log_->push_back(std::string("multi ") + phase + " x" + std::to_string(touches.size()));
    }
    Log* log_;
};

class TouchDispatcherTest : public test::HeadlessRuntime {
protected:
    TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    Log log;
};

struct OrderCase {
    const char* name;
    struct Entry {
        const char* name;
        int priority;
        // Matters only together with a claim: a declined touch goes on even from a handler that
        // swallows.
        bool swallows;
        bool claims;
    };
    std::vector<Entry> handlers;  // in registration order
    Log expected;                 // for a tap with finger 0
};

class TouchOrderTest : public TouchDispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrderTest, ServesByPriorityAndSwallowing) {
    // Keeps the test's own reference to each handler for the whole tap.
    std::vector<RefPtr<Recorder>> recorders;
    for (const auto& entry : GetParam().handlers) {
        recorders.push_back(Recorder::make(entry.name, &log, entry.claims));
        dispatcher()->addTargetedDelegate(recorders.back().get(), entry.priority, entry.swallows);
    }
    tap({10, 10});
    EXPECT_EQ(log, GetParam().expected);
    // The touch must be forgotten after it ends, even when no handler claimed it.
    EXPECT_EQ(dispatcher()->liveTouchCount(), 0u);
}

// Lower values come first: modal at -801000 is asked before window at -800000, claims the touch
// and swallows it, so window sees nothing. The scroll handler claims without swallowing, so grid
// is asked as well and both get the end. The overlay declines, which leaves it with only its began
// call.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, TouchOrderTest,
    ::testing::Values(OrderCase{"LowerPriorityFirstAndSwallows",
                                {{"window", -800000, true, true}, {"modal", -801000, true, true}},
                                {"modal began 0", "modal ended 0"}},
                      OrderCase{"DeclinedTouchGoesOn",
                                {{"first", -2, true, false}, {"second", -1, true, true}},
                                {"first began 0", "second began 0", "second ended 0"}},
                      OrderCase{"NonSwallowingClaimerSharesTheTouch",
                                {{"scroll", -10, false, true}, {"grid", -1, true, true}},
                                {"scroll began 0", "grid began 0", "scroll ended 0", "grid ended 0"}},
                      OrderCase{"EqualPriorityMostRecentFirst",
                                {{"olderDialog", -801000, true, true}, {"newerDialog", -801000, true, true}},
                                {"newerDialog began 0", "newerDialog ended 0"}},
                      OrderCase{"NobodyClaims", {{"overlay", -100010000, true, false}}, {"overlay began 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchDispatcherTest, HandlersAddedOrRemovedDuringDispatchTakeEffectAfterIt) {
    auto first = Recorder::make("first", &log, false);
    auto second = Recorder::make("second", &log);
    auto late = Recorder::make("late", &log, false);
    dispatcher()->addTargetedDelegate(first.get(), 1, true);
    dispatcher()->addTargetedDelegate(second.get(), 2, true);
    first->onBegan = [&](Touch*) {
        dispatcher()->removeDelegate(second.get());
        dispatcher()->addTargetedDelegate(late.get(), 0, true);
    };
    tap({0, 0});
    // The two changes differ in timing. The removal counts at once, so second is not called
    // although first declined the touch. The addition waits: late has the lowest value but is
    // missing from this tap.
    EXPECT_EQ(log, (Log{"first began 0"}));
    log.clear();
    // Without the hook, the next tap runs with the handlers as the first one left them.
    first->onBegan = nullptr;
    tap({0, 0}, 1);
    EXPECT_EQ(log, (Log{"late began 1", "first began 1"}));
}

TEST_F(TouchDispatcherTest, NewPriorityKeepsTheRegistrationOrderAmongEquals) {
    auto older = Recorder::make("older", &log);
    auto newer = Recorder::make("newer", &log);
    dispatcher()->addTargetedDelegate(older.get(), -1, true);
    dispatcher()->addTargetedDelegate(newer.get(), -2, true);
    // Now both are at -2, and newer still goes first: a change of priority does not count as a
    // fresh registration. The later move to -3 puts older in front, so the second tap is its own.
    dispatcher()->setPriority(older.get(), -2);
    tap({0, 0});
    dispatcher()->setPriority(older.get(), -3);
    tap({0, 0});
    EXPECT_EQ(log, (Log{"newer began 0", "newer ended 0", "older began 0", "older ended 0"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovedMidTouchGetsNothingMore) {
    auto a = Recorder::make("a", &log);
    dispatcher()->addTargetedDelegate(a.get(), 0, true);
    // The handler removes itself during its first move. The second move and the end are then not
    // delivered, and no cancelled call takes their place.
    a->onMoved = [&](Touch*) { dispatcher()->removeDelegate(a.get()); };
    touchBegan({0, 0});
    touchMoved({1, 0});
    touchMoved({2, 0});
    touchEnded({2, 0});
    EXPECT_EQ(log, (Log{"a began 0", "a moved 0"}));
}

TEST_F(TouchDispatcherTest, HandlerThatDropsItsLastReferenceSurvivesItsCall) {
    auto a = Recorder::make("a", &log);
    Recorder* raw = a.get();
    dispatcher()->addTargetedDelegate(raw, 0, true);
    unsigned countDuringCall = 0;
    raw->onBegan = [&](Touch*) {
        dispatcher()->removeDelegate(raw);
        // The hook being run is a member of the handler, so destroying the handler here would
        // destroy the function in mid-call.
        a = nullptr;
        countDuringCall = raw->getReferenceCount();  // still held by the dispatch
    };
    touchBegan({0, 0});
    EXPECT_EQ(countDuringCall, 1u);
    // The end of a touch whose handler is gone must pass without a call.
    touchEnded({0, 0});
    EXPECT_EQ(log, (Log{"a began 0"}));
}

TEST_F(TouchDispatcherTest, LiveTouchHandedOverReachesTheNewOwner) {
    auto shop = Recorder::make("shop", &log);
    auto grid = Recorder::make("grid", &log, false);
    dispatcher()->addTargetedDelegate(shop.get(), -302000, true);
    dispatcher()->addTargetedDelegate(grid.get(), -1, true);
    // The move to y = 60 is still logged by shop, because the recorder writes before the hook
    // hands the touch over. The grid gets the move to 70 and the end, with no began call of its
    // own. It would have declined if asked, but a handover does not ask.
    shop->onMoved = [&](Touch* touch) {
        if (touch->getLocation().y > 50)
            dispatcher()->handOverTouch(touch, grid.get());
    };
    touchBegan({10, 10});
    touchMoved({10, 60});  // the drag leaves the shop: the grid takes it from the next event
    touchMoved({10, 70});
    touchEnded({10, 80});
    EXPECT_EQ(log, (Log{"shop began 0", "shop moved 0", "grid moved 0", "grid ended 0"}));
}

TEST_F(TouchDispatcherTest, StandardHandlersGetUnswallowedTouchesTogether) {
    auto button = Recorder::make("button", &log);
    auto picky = Recorder::make("picky", &log, false);
    MultiRecorder map(&log);
    dispatcher()->addTargetedDelegate(picky.get(), -2, true);
    dispatcher()->addStandardDelegate(&map, 0);
    // Two fingers pinch: the targeted handler declines both, the map gets them together.
    dispatcher()->touchesBegan({{1, {0, 0}}, {2, {100, 100}}});
    dispatcher()->touchesMoved({{1, {10, 10}}, {2, {90, 90}}});
    // Both fingers are declined one at a time by picky, then reach the map as one call per phase.
    dispatcher()->touchesEnded({{1, {10, 10}}, {2, {90, 90}}});
    EXPECT_EQ(log,
              (Log{"picky began 1", "picky began 2", "multi began x2", "multi moved x2", "multi ended x2"}));
    // A swallowing claimer keeps its touch from the map.
    log.clear();
    dispatcher()->addTargetedDelegate(button.get(), -3, true);
    // At -3 the button is asked first, so picky does not hear of this touch either.
    tap({5, 5}, 3);
    EXPECT_EQ(log, (Log{"button began 3", "button ended 3"}));
    // The map recorder is a plain local object without a reference count, so it must be taken out
    // before it goes out of scope.
    dispatcher()->removeDelegate(&map);
}

TEST_F(TouchDispatcherTest, TouchKeepsStartPreviousAndCurrentLocations) {
    auto a = Recorder::make("a", &log);
    dispatcher()->addTargetedDelegate(a.get(), 0, true);
    touchBegan({1, 2});
    touchMoved({5, 2});
    touchMoved({5, 9});
    // The touch can be looked up by its finger id only while it is live.
    Touch* touch = dispatcher()->touchForId(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->getStartLocation(), Point(1, 2));
    EXPECT_EQ(touch->getPreviousLocation(), Point(5, 2));
    EXPECT_EQ(touch->getLocation(), Point(5, 9));
    // The delta runs from the previous location, (5, 2) to (5, 9), not from the start, which would
    // give (4, 7).
    EXPECT_EQ(touch->getDelta(), Point(0, 7));
    // Cancelling tells the claiming handler and forgets the touch, so the pointer taken above is
    // not used after this.
    dispatcher()->cancelAllTouches();
    EXPECT_EQ(log.back(), "a cancelled 0");
    EXPECT_EQ(dispatcher()->touchForId(0), nullptr);
}

TEST_F(TouchDispatcherTest, UnknownTouchIdsAreIgnored) {
    auto a = Recorder::make("a", &log);
    dispatcher()->addTargetedDelegate(a.get(), 0, true);
    // Finger 5 never began, so its move must not start a touch, nor its end finish one.
    touchMoved({1, 1}, 5);
    touchEnded({1, 1}, 5);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
