#pragma once

#include "platform/SingletonSeam.h"

// The building managers (the base and one per building kind). Placeholder: the singleton the shell
// destroys at a restart; the kind managers will hook their own destruction into it.
class BuildingManager : public SingletonSeam<BuildingManager> {
public:
};
