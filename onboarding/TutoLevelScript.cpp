/*
 * Builds the level table by passing it through four groups that each add their own levels; every
 * call returns a fresh table to its caller.
 */
#include "onboarding/TutoLevelScript.h"

#include "onboarding/TutoCartAndVisitLevels.h"
#include "onboarding/TutoFeatureLevels.h"
#include "onboarding/TutoFirstLevels.h"
#include "onboarding/TutoTavernAndLandLevels.h"

std::map<int, TutoLevelScript> tutoLevelScripts() {
    std::map<int, TutoLevelScript> table;
    TutoFirstLevels::addTo(table);
    TutoCartAndVisitLevels::addTo(table);
    TutoFeatureLevels::addTo(table);
    TutoTavernAndLandLevels::addTo(table);
    return table;
}
