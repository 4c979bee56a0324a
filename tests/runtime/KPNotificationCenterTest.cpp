/*
 * Registers typed callbacks under one name and checks which of them a post reaches, which ids they
 * receive, and what removing or adding observers does to later calls.
 */
#include "runtime/KPNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

TEST(KPNotificationCenterTest, PostsReachCallbacksOfTheValueTypeWithTheirIds) {
    KPNotificationCenter center;
    std::vector<std::string> log;
    center.addObserver<bool>("end",
                             [&](int id, bool v) { log.push_back(std::to_string(id) + (v ? "T" : "F")); });
    center.addObserver<int>(
        "end", [&](int id, int v) { log.push_back(std::to_string(id) + "i" + std::to_string(v)); });
    const int third =
        center.addObserver<bool>("end", [&](int id, bool) { log.push_back(std::to_string(id) + "b"); });
    // Ids count up per name across value types: bool 0, int 1, bool 2.
    EXPECT_EQ(third, 2);
    center.postNotification<bool>("end", true);
    EXPECT_EQ(log, (std::vector<std::string>{"0T", "2b"}));
    log.clear();
    center.postNotification<int>("end", 7);
    EXPECT_EQ(log, (std::vector<std::string>{"1i7"}));
    log.clear();
    // Removing id 0 turns 1 into 0 and 2 into 1, so an id kept from addObserver no longer fits
    // once a lower one is removed.
    center.removeObserver("end", 0);
    center.postNotification<bool>("end", false);
    EXPECT_EQ(log, (std::vector<std::string>{"1b"})) << "ids above the removed one shift down";
    center.removeObserver("end");
    EXPECT_EQ(center.getObserverCount("end"), 0u);
}

TEST(KPNotificationCenterTest, CallbacksAddedDuringAPostWaitForTheNextOne) {
    KPNotificationCenter center;
    int calls = 0;
    center.addObserver<bool>("end", [&](int, bool) {
        ++calls;
        // Were the new callback reached by the running post, calls would be 2.
        center.addObserver<bool>("end", [&](int, bool) { ++calls; });
    });
    center.postNotification<bool>("end", true);
    EXPECT_EQ(calls, 1);
}

}  // namespace
