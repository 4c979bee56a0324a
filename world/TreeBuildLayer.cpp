/*
 * Draws a tree as a single repeating clip chosen by stage number, with a help sign and a helper
 * badge laid over it on demand. showImage loads the clips and hands over to showStageImage, which
 * swaps one clip for another and can be called again and again with the same stage at no cost.
 * stage_ outlives a rebuild of the picture, so the tree comes back as it was. Removal takes two
 * steps: showRemoveAction waits, then showRemoveAni plays the last stage and leaves the end to the
 * base class.
 */
#include "world/TreeBuildLayer.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "world/GameMapUtil.h"
#include "world/KindSupport.h"

namespace {

// The index is the stage number, so the order must match the stage constants: 4 is "harvest", 8
// "withered", 9 "clear". The empty first entry keeps stage 1 at index 1.
constexpr const char* kStageNames[] = {"",         "wait1",    "wait2",    "wait3",    "harvest",
                                       "harvest1", "harvest2", "harvest3", "withered", "clear"};
constexpr const char* kRemoveKey = "showRemoveAni";

// A picture centred on its own size: its lower-left corner at the parent's origin.
void centreOnOwnSize(engine::Node* node, const engine::Point& shift = {}) {
    const engine::Size size = node->getContentSize();
    node->setPosition(shift + engine::Point(size.width / 2, size.height / 2));
}

}  // namespace

TreeBuildLayer* TreeBuildLayer::create() {
    return createWithPriority<TreeBuildLayer>(0);
}

const char* TreeBuildLayer::stageName(int stage) {
    return stage >= 1 && stage <= kClearStage ? kStageNames[stage] : "";
}

void TreeBuildLayer::showImage() {
    resetImage();
    needHelp_ = nullptr;  // the content layer, their parent, was emptied
    helper_ = nullptr;
    BuildingConfig* config = getConfig();
    if (!config)
        return;
    if (KPXMovieClipStage* file = showClipFile(config->getAni())) {
        if (config->tw == 1 && config->th == 1) {
            const engine::Size tile = GameMapUtil::getTileSize();
            file->setPosition(tile.width / 2, tile.height / 2);
        }
    }
    if (!getBuilding()) {
        showStageImage(1);
        return;
    }
    randomStart_ = true;
    if (stage_ > 0) {
        const int shown = stage_;
        // Zeroed so that the early return in showStageImage cannot match and the stage is built
        // from the newly loaded clips.
        stage_ = 0;
        showStageImage(shown);
    }
}

void TreeBuildLayer::showStageImage(int stage) {
    // The clip is tested too, so a stage whose clip could not be made is tried again on the next
    // call.
    if (stage == stage_ && imageClip_)
        return;
    stage_ = stage;
    if (imageClip_) {
        imageClip_->removeSelf();
        imageClip_ = nullptr;
    }
    auto* file = dynamic_cast<KPXMovieClipStage*>(imageNode_);
    if (!file || !*stageName(stage))
        return;
    imageClip_ = file->createMovieClipInstanceByName(stageName(stage));
    if (!imageClip_)
        return;
    imageClip_->setRepeat(-1);
    imageClip_->setPosition(engine::Point(0, 0));
    BuildingConfig* config = getConfig();
    if (getBuilding() && isFlip()) {
        // Mirroring turns the clip about its own origin, so a larger tree is moved right by its
        // footprint's width. A one-tile tree needs no move: showImage has put its parent at the
        // middle of the tile.
        imageClip_->setScaleX(-1);
        if (config && !(config->tw == 1 && config->th == 1))
            imageClip_->setPosition(
                engine::Point(GameMapUtil::getContentSize(getTileWidth(), getTileHeigth()).width, 0));
    }
    if (randomStart_) {
        randomStart_ = false;
        imageClip_->setCurrentFrame(GameData::getInstance()->randomValue(0, imageClip_->getFrameCount()));
    }
}

void TreeBuildLayer::showNeedHelpSp() {
    if (needHelp_)
        return;
    needHelp_ = engine::Sprite::create(kNeedHelpPicture);
    if (!needHelp_)
        return;
    centreOnOwnSize(needHelp_);
    contentLayer_->addChild(needHelp_, kNeedHelpZ);
}

void TreeBuildLayer::hideNeedHelpSp() {
    if (needHelp_) {
        needHelp_->removeFromParent();
        needHelp_ = nullptr;
    }
}

void TreeBuildLayer::showHelperLayer() {
    if (helper_)
        return;
    helper_ = engine::Layer::create();
    if (engine::Sprite* button = engine::Sprite::create(kHelperButton)) {
        centreOnOwnSize(button);
        helper_->addChild(button);
    }
    if (engine::Sprite* mark = engine::Sprite::create(kHelperMark)) {
        centreOnOwnSize(mark, engine::Point(0, kHelperMarkY));
        helper_->addChild(mark);
    }
    // Added even if a picture failed to load; helper_ is then set and later calls do not try
    // again.
    contentLayer_->addChild(helper_);
}

void TreeBuildLayer::hideHelperLayer() {
    if (helper_) {
        helper_->removeFromParent();
        helper_ = nullptr;
    }
}

void TreeBuildLayer::showRemoveAction() {
    scheduleOnce([this](float seconds) { showRemoveAni(seconds); }, kRemoveDelay, kRemoveKey);
}

void TreeBuildLayer::showRemoveAni(float /*seconds*/) {
    randomStart_ = false;  // the removal plays from its start
    showStageImage(kClearStage);
    // The clip repeats without end, so the end of a round is what is listened for.
    if (imageClip_)
        listenRound(imageClip_, "clear");
    else
        BuildingLayer::showRemoveAction();  // no clip to wait for
}

void TreeBuildLayer::playNormalClickSound(int /*unused*/) {
    if (checkCanPlaySound())
        kindsupport::playSound(kClickSound);
}
