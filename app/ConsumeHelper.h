#pragma once

// The material gate lives with the player model.
#include "model/ConsumeHelper.h"
