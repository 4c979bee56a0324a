/*
 * Draws map obstacles and plays their clearing. showImage picks the clip file, one shared through
 * the map grid or one loaded for this layer, and createInstance plays a named clip from it and
 * puts it in place. Clearing goes from showRemoveAction through a delay to showRemoveAni, which
 * plays "clear" and listens for the end of its round; movieClipFinish then drops the clip and lets
 * the base class remove the layer.
 */
#include "world/BlockBuildLayer.h"

#include "engine/core/FileUtils.h"
#include "model/BuildingConfig.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/KindSupport.h"

namespace {

constexpr const char* kRemoveKey = "showRemoveAni";

std::string clipPath(int gid) {
    return "var/animation/building/" + std::to_string(gid);
}

}  // namespace

BlockBuildLayer* BlockBuildLayer::create() {
    return createWithPriority<BlockBuildLayer>(0);
}

BlockBuildLayer::~BlockBuildLayer() {
    // A clip on the grid's shared file would stay on the map without its obstacle.
    dropClip();
}

void BlockBuildLayer::dropClip() {
    if (imageClip_) {
        imageClip_->removeSelf();
        imageClip_ = nullptr;
    }
}

// An even tree id borrows the file of the id below it, so 2004 looks for 2003's file and 2006 for
// 2005's. The fallback path is returned without a check that it exists.
std::string BlockBuildLayer::clipFileOf(int gid) {
    const std::string path = clipPath(isBigTree(gid) ? gid - 1 : gid);
    if (engine::FileUtils::getInstance()->isFileExist(path + ".ani"))
        return path;
    return clipPath(kFallbackClip);
}

KPXMovieClipStage* BlockBuildLayer::getBuildNode() const {
    if (sharedFile_)
        return sharedFile_.get();
    return dynamic_cast<KPXMovieClipStage*>(imageNode_);
}

void BlockBuildLayer::showImage() {
    resetImage();
    // getBuildNode prefers the shared file, so one left from an earlier row would win over the
    // file loaded below.
    sharedFile_ = nullptr;
    BuildingConfig* config = getConfig();
    if (!config)
        return;
    mox::GridLayer* grid = kindsupport::grid();
    if (config->gid == kSmallRock || config->gid == kPond) {
        if (grid)
            sharedFile_ = config->gid == kSmallRock ? grid->getNodeForStock() : grid->getNodeForCiTan();
    } else {
        showClipFile(clipFileOf(config->gid));
    }
    createInstance("wait");
}

void BlockBuildLayer::createInstance(const std::string& name) {
    KPXMovieClipStage* file = getBuildNode();
    BuildingConfig* config = getConfig();
    if (!file || !config || !playImageClip(file, name))
        return;
    const int gid = config->gid;
    if (needCheckIsBig(gid)) {
        const engine::Size box = GameMapUtil::getContentSize(getTileWidth(), getTileHeigth());
        // The layer's own file is moved here, not the clip: 2003 and 2004 stand on the bottom
        // middle of the footprint, 2005 and 2006 on its centre, 2007 and 2008 kLowTreeDrop below
        // the centre.
        if (gid <= 2004)
            file->setPosition(box.width / 2, 0);
        else if (gid <= 2006)
            file->setPosition(box.width / 2, box.height / 2);
        else
            file->setPosition(box.width / 2, box.height / 2 - kLowTreeDrop);
        if (isBigTree(gid))
            imageClip_->setScale(kBigTreeScale);
    } else if (sharedFile_) {
        // The shared file lies on the map, not in this layer.
        imageClip_->setPosition(GameMapUtil::getLeftBottomPoint(
            engine::Rect(static_cast<float>(getTileX()), static_cast<float>(getTileY()),
                         static_cast<float>(getTileWidth()), static_cast<float>(getTileHeigth()))));
    }
}

void BlockBuildLayer::movieClipFinish(const std::string& name) {
    if (name == "clear")
        dropClip();
    BuildingLayer::movieClipFinish(name);
}

void BlockBuildLayer::showRemoveAction() {
    scheduleOnce([this](float seconds) { showRemoveAni(seconds); }, kRemoveDelay, kRemoveKey);
}

void BlockBuildLayer::showRemoveAni(float /*seconds*/) {
    // playImageClip removes the "wait" clip before it asks for "clear", so a file without a
    // "clear" clip leaves imageClip_ null and the layer is removed without waiting.
    createInstance("clear");
    if (imageClip_)
        listenRound(imageClip_, "clear");
    else
        BuildingLayer::showRemoveAction();  // no clip to wait for
}

void BlockBuildLayer::playNormalClickSound(int n) {
    BuildingConfig* config = getConfig();
    // Only a tap asks the throttle; a clearing sound neither waits for it nor restarts it.
    if (!config || (n == 0 && !checkCanPlaySound()))
        return;
    const int gid = config->gid;
    const bool clearing = n != 0;
    if (gid <= kLastRock)
        kindsupport::playSound(clearing ? "rock_clear.mp3" : "Rock.mp3");
    else if (gid <= kLastTree)
        kindsupport::playSound(!clearing      ? "Tree.mp3"
                               : gid % 2 != 0 ? "Tree_Clear.mp3"
                                              : "BigTree_Clear.mp3");
    else
        kindsupport::playSound(clearing ? "Ponding_Clear.mp3" : "Ponding.mp3");
}
