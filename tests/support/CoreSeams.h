#pragma once

// Puts every seam from the core to the screens (state/ScreenSeams.h) back to its do-nothing answers:
// no wiring installed, no recorder in place. Fixtures call it after each test, so one test's
// recorders or root layer never answer the next test's core.

#include "state/ScreenSeams.h"

namespace testsupport {

template <typename... Seams>
void resetSeams() {
    ((Seams::install(nullptr), Seams::replaceImplementation(nullptr)), ...);
}

inline void resetCoreSeams() {
    resetSeams<WindowManagerSeam, DialogManagerSeam, TipManagerSeam, TopLayerSeam, GameViewSeam,
               GameMapUtilSeam, GridLayerSeam, TutoLayerSeam, MoveAbleManagerSeam, RestartSeam,
               FriendManagerSeam>();
}

}  // namespace testsupport
