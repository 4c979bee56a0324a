#pragma once

// The tips moved to ui/; this name stays until every includer uses ui/TipManager.h.
#include "ui/TipManager.h"
