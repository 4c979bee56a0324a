#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Stands in for the director's frames in tests of asynchronous work: drains the main-thread queue
// until done() holds or the limit passes. Returns done().
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// A TCP port on 127.0.0.1 that nobody listens on (bound once, then released).
unsigned short closedPort();

}  // namespace testsupport
