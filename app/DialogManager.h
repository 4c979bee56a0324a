#pragma once

// The dialog manager moved to ui/; this name stays until every includer uses ui/DialogManager.h.
#include "ui/DialogManager.h"
