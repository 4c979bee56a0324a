#include "onboarding/TutoLevelScript.h"

std::map<int, TutoLevelScript> tutoLevelScripts() {
    // The levels with a script of their own add their rows here.
    return {};
}
