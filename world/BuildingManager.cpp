#include "world/BuildingManager.h"

#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "world/BuildingLayer.h"

BuildingManager* BuildingManager::getManagetByType(int /*type*/) {
    return getInstance();
}

BuildingLayer* BuildingManager::createBuild(Building* building) {
    BuildingConfig* config = building ? building->getConfig() : nullptr;
    if (!config)
        return nullptr;
    return getManagetByType(config->type)->createBuildInstance(config);
}

BuildingLayer* BuildingManager::createBuildInstance(BuildingConfig* /*config*/) {
    return BuildingLayer::create();
}
