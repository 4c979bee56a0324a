/*
 * Draws a field and its crop from the building record. showImage rebuilds the field's picture,
 * while the crop goes through showStageImage, which loads the clip file on demand and swaps clips
 * as the stage changes. TuDiManager calls it on every tick of a growing or ripe field, so a
 * repeated call must change nothing. The file, holder, clip and stage belong together, and
 * removeFoodSprite resets them as one; until it runs, a new crop in the record would still be
 * drawn from the old file.
 */
#include "world/TuDiBuildLayer.h"

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "net/KPResourceCenter.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "world/GameMapUtil.h"
#include "world/KindSupport.h"

TuDiBuildLayer* TuDiBuildLayer::create() {
    return createWithPriority<TuDiBuildLayer>(0);
}

TuDiBuildLayer::~TuDiBuildLayer() = default;

void TuDiBuildLayer::showImage() {
    // The old crop goes first, so that refreshFoodInfo at the end loads the file of the record's
    // present crop.
    removeFoodSprite();
    resetImage();
    BuildingConfig* config = getConfig();
    if (!config)
        return;
    imageSprite_ = engine::Sprite::create(config->getImage());
    if (imageSprite_) {
        const engine::Size size = imageSprite_->getContentSize();
        imageSprite_->setPosition(size.width / 2, size.height / 2);
        imageSprite_->setFlipX(isFlip());
        if (!getBuilding())
            imageSprite_->setScale(kPreviewScale);
        contentLayer_->addChild(imageSprite_);
    }
    refreshFoodInfo();
}

void TuDiBuildLayer::playNormalClickSound(int /*unused*/) {
    if (checkCanPlaySound())
        kindsupport::playSound(kClickSound);
}

void TuDiBuildLayer::refreshFoodInfo() {
    Building* building = getBuilding();
    if (!building || building->productCID <= 0)
        return;
    showStageImage(building->needTimeToProductFinish() > 0 ? building->getFoodStage() : kRipeStage);
}

void TuDiBuildLayer::initFoodSprite() {
    if (cropFile_)
        return;
    Building* building = getBuilding();
    ItemConfig* crop = building ? model::itemRow(building->productCID) : nullptr;
    if (!crop)
        return;  // a crop without a row shows nothing
    cropFile_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(crop->getAni(), true);
    if (!cropFile_)
        return;
    const engine::Size tile = GameMapUtil::getContentSize(1, 1);
    holder_ = engine::Layer::create();
    holder_->setContentSize(tile);
    holder_->setPosition(tile.width / 2, tile.height / 2);
    holder_->addChild(cropFile_.get());
    contentLayer_->addChild(holder_);
}

void TuDiBuildLayer::showStageImage(int stage) {
    initFoodSprite();
    // With "wait2" playing, stage 2 returns here and stage 3 swaps in "wait3". A clip that could
    // not be created is tried again, even for the same stage.
    if (stage == stage_ && cropClip_)
        return;
    stage_ = stage;
    if (cropClip_) {
        cropClip_->removeSelf();
        cropClip_ = nullptr;
    }
    if (!cropFile_)
        return;
    cropClip_ = cropFile_->createMovieClipInstanceByName("wait" + std::to_string(stage));
    if (cropClip_)
        cropClip_->setRepeat(-1);
    holder_->setScaleX(isFlip() ? -1 : 1);
}

void TuDiBuildLayer::removeFoodSprite() {
    // The clip is detached while the file that owns it is still held; the reference is dropped
    // further down.
    if (cropClip_) {
        cropClip_->removeSelf();
        cropClip_ = nullptr;
    }
    if (holder_) {
        holder_->removeFromParent();
        holder_ = nullptr;
    }
    cropFile_ = nullptr;
    stage_ = 0;
}
