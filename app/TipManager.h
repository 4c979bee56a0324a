#pragma once

#include "app/SingletonSeam.h"

// Floating one-line tips in the top overlay. Placeholder: the singleton the shell creates and destroys at a
// restart.
class TipManager : public SingletonSeam<TipManager> {
public:
};
