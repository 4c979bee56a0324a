/*
 * Checks manual reference counting: retain and release, the autorelease pool, the RefPtr and slot
 * helpers, and the count of live objects. A Probe adds to a counter outside itself when it is
 * destroyed, so a test can tell the moment of deletion without touching the freed object. Later
 * tests compare the live count with one taken at their start, also with objects crossing threads.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

namespace {

// Counts its own destruction so tests can see exactly when the last reference goes.
class Probe : public engine::Ref {
public:
    // The counter is borrowed and must outlive the probe, whose destructor writes to it.
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }
    std::function<void()> onCall;
    void call() {
        if (onCall)
            onCall();
    }

private:
    int* destroyed_;
};

TEST(RefTest, CountsRetainsAndDeletesAtZero) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    probe->release();
    EXPECT_EQ(destroyed, 0);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, AutoreleasedObjectLivesUntilTheDrain) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(probe));
    EXPECT_EQ(destroyed, 0);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 1);
}

// The Chainer's destructor runs inside the first drain and hands over the only reference to
// second. That drain must leave the newcomer alone; the next one deletes it.
TEST(RefTest, ObjectAutoreleasedDuringDrainWaitsForTheNextOne) {
    int destroyed = 0;
    auto* second = new Probe(&destroyed);
    struct Chainer : engine::Ref {
        Probe* next;
        explicit Chainer(Probe* n) : next(n) {}
        ~Chainer() override { next->autorelease(); }
    };
    (new Chainer(second))->autorelease();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 0);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, HeldObjectSurvivesACallbackThatReleasesItsLastOutsideReference) {
    int destroyed = 0;
    auto* owner = engine::Array::create();
    // A reference besides the pool's, so the array needs both the release and the drain at the end
    // to go.
    owner->retain();
    auto* probe = new Probe(&destroyed);
    owner->addObject(probe);
    probe->release();  // the array holds the only reference now
    probe->onCall = [&] {
        owner->removeAllObjects();
        EXPECT_EQ(destroyed, 0) << "the caller's hold keeps the object alive inside its own callback";
    };
    {
        // Raises the count to 2. The callback empties the array, which leaves 1, and the end of
        // this block deletes the probe. Without the hold, the probe and its onCall would be
        // destroyed while still running.
        engine::RefPtr<Probe> hold(probe);
        hold->call();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    owner->release();
    engine::AutoreleasePool::current().drain();
}

// The slot keeps a reference of its own, so the creator's can be released straight after: a stays
// at 1 until b takes its place.
TEST(RefTest, AssignRetainedSwapsOwnership) {
    int destroyed = 0;
    auto* a = new Probe(&destroyed);
    auto* b = new Probe(&destroyed);
    Probe* slot = nullptr;
    engine::assignRetained(slot, a);
    a->release();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    engine::assignRetained(slot, b);  // frees a
    b->release();
    EXPECT_EQ(destroyed, 1);
    // The slot holds the last reference here; letting go of the old value before retaining the new
    // one would delete the object.
    engine::assignRetained(slot, slot);  // self-assignment keeps it
    EXPECT_EQ(slot->getReferenceCount(), 1u);
    engine::releaseAndClear(slot);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(slot, nullptr);
}

TEST(RefTest, TheLiveCountFollowsEveryObjectFromItsMakingToItsDeletion) {
    // Measured against a starting value, because other objects may be alive already.
    const std::size_t before = engine::Ref::liveCount();
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    engine::Array* list = engine::Array::create();
    list->addObject(probe);
    EXPECT_EQ(engine::Ref::liveCount(), before + 2);
    probe->release();  // the list's reference keeps it
    EXPECT_EQ(engine::Ref::liveCount(), before + 2);
    engine::AutoreleasePool::current().drain();  // the list goes, and its element with it
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

// Objects made on one thread and deleted on another, threads that end while their objects live, and
// threads making and deleting at the same time all add up to the objects alive.
TEST(RefTest, TheLiveCountAddsUpTheObjectsOfEveryThread) {
    const std::size_t before = engine::Ref::liveCount();
    // A plain int is enough: each thread is joined before anything else touches the counter.
    int destroyed = 0;
    std::vector<Probe*> madeElsewhere;
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            madeElsewhere.push_back(new Probe(&destroyed));
    }).join();
    EXPECT_EQ(engine::Ref::liveCount(), before + 3) << "an ended thread's objects still count";

    std::vector<Probe*> madeHere = {new Probe(&destroyed), new Probe(&destroyed)};
    // The two probes made here are deleted over there, so only the three from the ended thread
    // remain in the count.
    std::thread([&] {
        for (Probe* probe : madeHere)
            probe->release();
    }).join();
    EXPECT_EQ(engine::Ref::liveCount(), before + 3);
    for (Probe* probe : madeElsewhere)
        probe->release();
    EXPECT_EQ(engine::Ref::liveCount(), before);

    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    // One counter per worker, sized beforehand, so the threads neither share an element nor move
    // the vector.
    std::vector<int> destroyedBy(kThreads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&destroyedBy, t] {
            // Gives the worker a pool for its probes, which are released when the scope closes,
            // before the thread is joined.
            engine::AutoreleasePool::LocalScope scope;
            for (int i = 0; i < kRounds; ++i)
                (new Probe(&destroyedBy[t]))->autorelease();
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(engine::Ref::liveCount(), before);
    // Three probes made elsewhere, two made here and the 20000 of the first worker; the live count
    // above answers for the other workers.
    EXPECT_EQ(destroyed + destroyedBy[0], 5 + kRounds);
}

}  // namespace
