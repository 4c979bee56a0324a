#pragma once

#include <map>

#include "onboarding/TutoLevelScript.h"

class TutoLayer;

// The scripts that show one feature each, right after the level-up window of their level: level 6 a
// new shop item (steps 501-502), level 7 the player's roadside shop and the newspaper (601-606), level 8
// the social account (701-704), level 9 the events (801-803), level 10 the daily carriage (901-903).
// A check called without the level-up flag leaves the tutorial idle; nothing of these scripts resumes
// after a restart.
class TutoFeatureLevels {
public:
    static void level6Check(TutoLayer& layer, bool atLevelUp);
    static void level7Check(TutoLayer& layer, bool atLevelUp);
    // Starts at the new shop item (703) when the host has linked a social account already.
    static void level8Check(TutoLayer& layer, bool atLevelUp);
    static void level9Check(TutoLayer& layer, bool atLevelUp);
    static void level10Check(TutoLayer& layer, bool atLevelUp);
    static void showLv6Tuto(TutoLayer& layer);
    static void showLv7Tuto(TutoLayer& layer);
    static void showLv8Tuto(TutoLayer& layer);
    static void showLv9Tuto(TutoLayer& layer);
    static void showLv10Tuto(TutoLayer& layer);

    // Rows 6-10 of the table of level scripts.
    static void addTo(std::map<int, TutoLevelScript>& table);
};
