/*
 * Gives rendering tests a shared GL context and a tolerant colour comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"

namespace engine::test {

// One offscreen GLES2 context (960x640, design 960x640) shared by the suite; it lives until exit.
inline bool sharedGLContext() {
    static OffscreenContext* context = [] {
        auto* created = new OffscreenContext();
        created->create(960, 640);
        return created;
    }();
    if (context->isValid()) {
        // Repeated on each call, so a design size set by an earlier test does not leak into the
        // next.
        Renderer::getInstance().getView().setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
    }
    return context->isValid();
}

// A macro, because GTEST_SKIP() returns from the function it stands in; used in SetUp() it also
// keeps the test body from running.
#define FARM_REQUIRE_GL()                              \
    do {                                               \
        if (!::engine::test::sharedGLContext()) {      \
            GTEST_SKIP() << "no offscreen GL context"; \
        }                                              \
    } while (0)

// Channel distance within tolerance.
inline ::testing::AssertionResult colorNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 3) {
    // Channels are compared one by one, lowest byte first, so 0x80 against 0x7F is a distance of 1
    // in whichever channel it occurs.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
