#pragma once

#include "platform/SingletonSeam.h"

// The exploration and hiring actions. Placeholder: the singleton the shell creates and destroys at a restart.
class ExploreManager : public SingletonSeam<ExploreManager> {
public:
};
