#pragma once

#include "platform/SingletonSeam.h"
#include "state/ScreenSeams.h"

// The movers on the roads. Placeholder: the singleton the shell creates and destroys at a restart,
// answering the core's MoveAbleManagerSeam with its do-nothing defaults.
class MoveAbleManager : public SingletonSeam<MoveAbleManager>, public MoveAbleManagerSeam {};
