/*
 * Posts notifications through the shared center and checks which observers run, in what order and
 * on which thread. A registration is made of an observer key, a callback, a notification name and
 * an optional object that narrows it to posts carrying that object. Several tests change the
 * registrations from inside a callback, while the post is still going through them. Most callbacks
 * leave a word in the fixture's list, which is then compared as a whole.
 */
#include "engine/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class NotificationCenterTest : public test::HeadlessRuntime {
protected:
    NotificationCenter* center() { return NotificationCenter::getInstance(); }
    std::vector<std::string> calls;
    // Just the addresses serve as keys; the values are not read.
    int a = 0, b = 0, c = 0;  // observer keys
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameWithMatchingObject) {
    Integer* one = Integer::create(1);
    Integer* two = Integer::create(2);
    center()->addObserver(
        &a, [&](Ref* o) { calls.push_back(o ? "a with object" : "a"); }, "EVENT", nullptr);
    // Tied to one, so neither the post without an object nor the post with two reaches it.
    center()->addObserver(
        &b, [&](Ref*) { calls.push_back("b"); }, "EVENT", one);
    center()->addObserver(
        &c, [&](Ref*) { calls.push_back("c"); }, "OTHER", nullptr);
    center()->postNotification("EVENT");
    center()->postNotification("EVENT", two);
    center()->postNotification("EVENT", one);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a with object", "a with object", "b"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledLaterInIt) {
    center()->addObserver(
        &a,
        [&](Ref*) {
            calls.push_back("a");
            // b was registered after a, so it is still waiting for its turn in this post when it
            // is removed.
            center()->removeObserver(&b, "EVENT");
            center()->addObserver(
                &c, [&](Ref*) { calls.push_back("c"); }, "EVENT", nullptr);
        },
        "EVENT", nullptr);
    center()->addObserver(
        &b, [&](Ref*) { calls.push_back("b"); }, "EVENT", nullptr);
    center()->postNotification("EVENT");
    EXPECT_EQ(calls, std::vector<std::string>{"a"});  // c was added during the post
    calls.clear();
    center()->postNotification("EVENT");
    // The callback of a registers c again during this post, yet c is listed once, because that key
    // and name are already known.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationCenterTest, ObserverRemovingItselfStopsAfterItsCall) {
    center()->addObserver(
        &a,
        [&](Ref*) {
            calls.push_back("once");
            center()->removeAllObservers(&a);
        },
        "EVENT", nullptr);
    center()->postNotification("EVENT");
    center()->postNotification("EVENT");
    EXPECT_EQ(calls, std::vector<std::string>{"once"});
    EXPECT_EQ(center()->observerCount("EVENT"), 0u);
}

TEST_F(NotificationCenterTest, EngineObjectObserverIsHeldThroughItsCallAndRemovableThroughAnyType) {
    RefPtr<Node> node(Node::create());
    // With the pool drained, node is the only handle the test has on the object.
    drainAutoreleasePool();
    Node* raw = node.get();
    unsigned countDuringCall = 0;
    center()->addObserver(
        raw,
        [&](Ref*) {
            node = nullptr;  // the last outside reference
            // Reading the count through raw is valid only while the center keeps the observer
            // alive; the expected 1 is that reference.
            countDuringCall = raw->getReferenceCount();
            center()->removeAllObservers(raw);
        },
        "EVENT", nullptr);
    center()->postNotification("EVENT");
    EXPECT_EQ(countDuringCall, 1u);

    // Keyed by its engine part: removal through the base pointer type finds it.
    RefPtr<Node> other(Node::create());
    center()->addObserver(
        other.get(), [&](Ref*) { calls.push_back("other"); }, "EVENT", nullptr);
    EXPECT_EQ(center()->removeAllObservers(static_cast<Ref*>(other.get())), 1);
}

TEST_F(NotificationCenterTest, RepeatedRegistrationIsOneObserver) {
    center()->addObserver(
        &a, [&](Ref*) { calls.push_back("first"); }, "EVENT", nullptr);
    center()->addObserver(
        &a, [&](Ref*) { calls.push_back("again"); }, "EVENT", nullptr);
    // Both registrations share key and name, so the first callback stays and the second is
    // dropped.
    center()->postNotification("EVENT");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(center()->observerCount("EVENT"), 1u);
}

TEST_F(NotificationCenterTest, RemoveObserverTakesOnlyThatName) {
    center()->addObserver(
        &a, [&](Ref*) { calls.push_back("first"); }, "FIRST", nullptr);
    center()->addObserver(
        &a, [&](Ref*) { calls.push_back("second"); }, "SECOND", nullptr);
    center()->removeObserver(&a, "FIRST");
    center()->postNotification("FIRST");
    center()->postNotification("SECOND");
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(NotificationCenterTest, PostFromAnotherThreadRunsObserversThere) {
    std::thread::id ranOn;
    center()->addObserver(
        &a, [&](Ref*) { ranOn = std::this_thread::get_id(); }, "NATIVE", nullptr);
    std::thread worker([&] { center()->postNotification("NATIVE"); });
    // The id has to be taken before join, after which the thread object no longer stands for a
    // thread and gives the default id.
    const std::thread::id workerId = worker.get_id();
    // Joining first makes it sound to read ranOn, which the worker writes without a lock.
    worker.join();
    EXPECT_EQ(ranOn, workerId);
}

}  // namespace
}  // namespace engine
