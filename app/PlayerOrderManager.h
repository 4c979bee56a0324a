#pragma once

#include "platform/SingletonSeam.h"

// The roadside shop actions. Placeholder: the singleton the shell creates and destroys at a restart.
class PlayerOrderManager : public SingletonSeam<PlayerOrderManager> {
public:
};
