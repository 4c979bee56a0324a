#pragma once

#include "app/SingletonSeam.h"

// The movers on the roads. Placeholder: the singleton the shell creates and destroys at a restart.
class MoveAbleManager : public SingletonSeam<MoveAbleManager> {
public:
};
