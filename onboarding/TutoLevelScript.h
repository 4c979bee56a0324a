#pragma once

#include <functional>
#include <map>

class TutoLayer;

// One level's part of the tutorial: the check that starts its script (flag: right after the level's
// level-up window) and the script, which performs the step in the layer's stepId.
struct TutoLevelScript {
    std::function<void(TutoLayer& layer, bool atLevelUp)> check;
    std::function<void(TutoLayer& layer)> show;
};

// The checks and scripts by player level, which checkTuto and next look up. A level missing from
// the table has no tutorial.
std::map<int, TutoLevelScript> tutoLevelScripts();
