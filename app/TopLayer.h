#pragma once

// The top overlay moved to ui/; this name stays until every includer uses ui/TopLayer.h.
#include "ui/TopLayer.h"
