#pragma once

#include "app/SingletonSeam.h"

// The check-and-spend of materials. Placeholder: the singleton the shell creates and destroys at a restart.
class ConsumeHelper : public SingletonSeam<ConsumeHelper> {
public:
};
