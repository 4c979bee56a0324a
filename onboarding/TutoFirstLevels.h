#pragma once

#include <map>

#include "onboarding/TutoLevelScript.h"

class TutoLayer;

// The scripts of the first three levels: level 1 tells the story, brings in the guide and teaches
// harvesting, sowing, naming the farm, renovating the castle, granary and warehouse and raising chicks
// (steps 1-36); level 2 the bakery (101-109); level 3 the feed mill and more farmland (201-207). Each
// check finds the step to resume from the farm and the operation counters, so a restart continues
// where the farm stands.
class TutoFirstLevels {
public:
    static void level1Check(TutoLayer& layer);
    static void level2Check(TutoLayer& layer);
    static void level3Check(TutoLayer& layer);
    static void showLevel1Tuto(TutoLayer& layer);
    static void showLevel2Tuto(TutoLayer& layer);
    static void showLevel3Tuto(TutoLayer& layer);

    // Rows 1-3 of the table of level scripts.
    static void addTo(std::map<int, TutoLevelScript>& table);
};
