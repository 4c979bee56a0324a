#pragma once

#include <map>

#include "onboarding/TutoLevelScript.h"

class TutoLayer;

// The scripts of levels 4 and 5: level 4 shows the order cart driving in and its order board (steps
// 301-303), level 5 a visit to the minister's farm, its roadside shop and the way home (401-408).
// Both start at every entry into the game until the host's tutorial bit of their level is set (2 at
// step 303, 4 at step 407), so a player who leaves halfway meets the script again.
class TutoCartAndVisitLevels {
public:
    static void level4Check(TutoLayer& layer);
    static void level5Check(TutoLayer& layer);
    static void showLevel4Tuto(TutoLayer& layer);
    static void showLevel5Tuto(TutoLayer& layer);

    // Rows 4 and 5 of the table of level scripts.
    static void addTo(std::map<int, TutoLevelScript>& table);
};
