#pragma once

// The window manager moved to ui/; this name stays until every includer uses ui/WindowManager.h.
#include "ui/WindowManager.h"
