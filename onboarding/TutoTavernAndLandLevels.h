#pragma once

#include <map>

#include "onboarding/TutoLevelScript.h"

class TutoLayer;

// The scripts of levels 17, 22 and 24, each started right after its level's level-up window: level 17
// sends the player to repair the tavern and the dock (1601, 1602) and, once their repairs can be
// finished, leads to the tavern window and an exploration from the dock (1603-1607, started by the
// tavern's and the dock's own hooks); level 22 points at the first area of land to expand (2101);
// level 24 at the new exploration site (2301, 2302). Without the level-up flag no script starts.
class TutoTavernAndLandLevels {
public:
    static void level17Check(TutoLayer& layer, bool atLevelUp);
    static void level22Check(TutoLayer& layer, bool atLevelUp);
    static void level24Check(TutoLayer& layer, bool atLevelUp);
    static void showLv17Tuto(TutoLayer& layer);
    static void showLv22Tuto(TutoLayer& layer);
    static void showLv24Tuto(TutoLayer& layer);

    // Rows 17, 22 and 24 of the table of level scripts.
    static void addTo(std::map<int, TutoLevelScript>& table);
};
