#include "world/BuildingLayer.h"

#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"

BuildingLayer* BuildingLayer::create() {
    auto* layer = new BuildingLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BuildingLayer::BuildingLayer() = default;
BuildingLayer::~BuildingLayer() = default;

bool BuildingLayer::init() {
    if (!engine::Layer::init())
        return false;
    contentLayer_ = engine::Layer::create();
    contentLayer_->setAnchorPoint(engine::Point(0, 0));
    contentLayer_->ignoreAnchorPointForPosition(false);
    addChild(contentLayer_);
    return true;
}

void BuildingLayer::showImage() {
    if (imageSprite_) {
        imageSprite_->removeFromParent();
        imageSprite_ = nullptr;
    }
    contentLayer_->removeAllChildren();
    manager_ = BuildingManager::getManagetByType(config_ ? config_->type : -1);
    setContentSize(GameMapUtil::getContentSize(getTileWidth(), getTileHeigth()));
    if (!config_)
        return;
    // The picture stands on the middle of the footprint's bottom, mirrored when the building is turned.
    imageSprite_ = engine::Sprite::create(config_->getImage());
    if (imageSprite_) {
        imageSprite_->setAnchorPoint(engine::Point(0.5f, 0));
        imageSprite_->setPosition(getContentSize().width / 2, 0);
        imageSprite_->setFlipX(flipped_);
        contentLayer_->addChild(imageSprite_);
    }
}

void BuildingLayer::initWithBuild(Building* building) {
    building_ = building;
    config_ = building ? building->getConfig() : nullptr;
    flipped_ = building && building->flip != 0;
    showImage();
    sizeContentLayer();
}

void BuildingLayer::initWithBuildConfig(BuildingConfig* config) {
    building_ = nullptr;
    config_ = config;
    flipped_ = false;
    showImage();
}

void BuildingLayer::sizeContentLayer() {
    contentLayer_->setAnchorPoint(engine::Point(0.5f, 0));
    contentLayer_->setContentSize(GameMapUtil::getContentSize(getTileWidth(), getTileHeigth()));
    contentLayer_->setPosition(getContentSize().width / 2, 0);
}

void BuildingLayer::tick(float seconds) {
    if (building_ && manager_)
        manager_->tick(this, seconds);
}

int BuildingLayer::getStatus() const {
    return building_ ? building_->status : -1;
}

void BuildingLayer::setIsFlip(bool flipped) {
    flipped_ = flipped;
    showImage();
}

int BuildingLayer::getTileX() const {
    return building_ ? building_->tx : static_cast<int>(placementTile_.x);
}

int BuildingLayer::getTileY() const {
    return building_ ? building_->ty : static_cast<int>(placementTile_.y);
}

int BuildingLayer::getTileWidth() const {
    if (!config_)
        return 0;
    return flipped_ ? config_->th : config_->tw;
}

int BuildingLayer::getTileHeigth() const {
    if (!config_)
        return 0;
    return flipped_ ? config_->tw : config_->th;
}

void BuildingLayer::refreshPosition(bool usePlacement) {
    const engine::Point tile =
        usePlacement ? placementTile_
                     : engine::Point(static_cast<float>(getTileX()), static_cast<float>(getTileY()));
    setAnchorPoint(engine::Point(0, 0));
    setPosition(GameMapUtil::getLeftBottomPoint(engine::Rect(
        tile.x, tile.y, static_cast<float>(getTileWidth()), static_cast<float>(getTileHeigth()))));
}

engine::Point BuildingLayer::getPositionForAni() const {
    return GameMapUtil::getCenterPosition(
        engine::Rect(static_cast<float>(getTileX()), static_cast<float>(getTileY()),
                     static_cast<float>(getTileWidth()), static_cast<float>(getTileHeigth())));
}

bool BuildingLayer::isInRect(const engine::Point& tile) const {
    const int x = static_cast<int>(tile.x), y = static_cast<int>(tile.y);
    return x >= getTileX() && x < getTileX() + getTileWidth() && y >= getTileY() &&
           y < getTileY() + getTileHeigth();
}
