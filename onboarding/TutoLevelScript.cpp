#include "onboarding/TutoLevelScript.h"

#include "onboarding/TutoFeatureLevels.h"
#include "onboarding/TutoFirstLevels.h"

std::map<int, TutoLevelScript> tutoLevelScripts() {
    std::map<int, TutoLevelScript> table;
    TutoFirstLevels::addTo(table);
    TutoFeatureLevels::addTo(table);
    return table;
}
