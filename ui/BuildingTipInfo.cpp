/*
 * Builds a building's information panel: create makes an empty autoreleased layer, and
 * initWithNameAndDesc then fills it from the configuration row and keeps the labels it gets back.
 */
#include "ui/BuildingTipInfo.h"

#include "model/BuildingConfig.h"
#include "ui/TipPanel.h"

BuildingTipInfo* BuildingTipInfo::create() {
    auto* tip = new BuildingTipInfo();
    if (!tip->init()) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

void BuildingTipInfo::initWithNameAndDesc(int id, float w, float h) {
    buildingId_ = id;
    // An unknown id still gets a panel, with empty texts and a build time of 0.
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(id);
    const TipPanelLabels labels =
        buildTipPanel(this, w, h, row ? row->getName() : std::string(), row ? row->getDesc() : std::string(),
                      row ? row->buildTime : 0);
    nameLabel_ = labels.name;
    descLabel_ = labels.desc;
    timeLabel_ = labels.time;
}
