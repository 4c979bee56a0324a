/*
 * Draws decorations, either as a still picture or, where no picture file exists, as an animated
 * clip, and joins fence pieces to their neighbours. showImage chooses between the two and always
 * starts from the plain fence picture; tick then looks at the grid and swaps texture and mirroring
 * when the joins have changed. The last join pattern is kept in shape_, which must agree with the
 * picture on display for that to work.
 */
#include "world/GarnishBuildLayer.h"

#include "engine/core/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "model/BuildingConfig.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/KindSupport.h"

namespace {

bool fileExists(const std::string& name) {
    return engine::FileUtils::getInstance()->isFileExist(name);
}

std::string picturePath(int gid, const char* suffix = ".png") {
    return "var/build/image/" + std::to_string(gid) + suffix;
}

// Pictures of the rows from 10059 on stand this far off their own centre.
const engine::Point kCentredShift(-14, -12);
const engine::Point kCentredShiftFlipped(-45, -12);

}  // namespace

GarnishBuildLayer* GarnishBuildLayer::create() {
    return createWithPriority<GarnishBuildLayer>(0);
}

// One picture serves a single join in either direction, and the mirroring set in tick from
// fenceFlipped goes with it. Two joins have a picture of their own; shape 0 falls through to the
// plain one.
std::string GarnishBuildLayer::fencePicture(int gid, int shape) {
    if (shape == kRightNeighbour || shape == kUpperNeighbour)
        return picturePath(gid, "_1.png");
    if (shape == (kRightNeighbour | kUpperNeighbour))
        return picturePath(gid, "_2.png");
    return picturePath(gid);
}

// Fine adjustment for single rows. Only x changes sign when the building is flipped; the height
// stays.
engine::Point GarnishBuildLayer::pictureOffset(int gid, bool flipped) {
    switch (gid) {
        case 10038:
            return {flipped ? 12.0f : -12.0f, 12};
        case 10039:
            return {0, -8};
        case 10044:
            return {flipped ? -5.0f : 5.0f, 17};
        case 10047:
            return {0, 15};
        default:
            return {};
    }
}

void GarnishBuildLayer::showImage() {
    // Clears the former picture or clip first, so a repeated call does not stack a second one on
    // the layer.
    resetImage();
    BuildingConfig* config = getConfig();
    if (!config)
        return;
    const int gid = config->gid;
    const std::string picture = picturePath(gid);
    if (fileExists(picture)) {
        imageSprite_ = engine::Sprite::create(picture);
        if (!imageSprite_)
            return;
        const engine::Size size = imageSprite_->getContentSize();
        imageSprite_->setPosition(size.width / 2, size.height / 2);
        imageSprite_->setFlipX(isFlip());
        contentLayer_->addChild(imageSprite_);
        // Shape 0 matches the plain picture just loaded. If an old value stayed in shape_, tick
        // would see no change and leave a joined fence unjoined.
        if (config->isWeiQian()) {
            shape_ = 0;  // the next tick picks the joined picture
        } else if (gid < kFirstCentred) {
            const engine::Size box = GameMapUtil::getContentSize(getTileWidth(), getTileHeigth());
            // Anchored at the middle of its lower edge, the picture stands centred on the tile box
            // whatever its width. With a box 64 wide, row 10038 stands at (20, 12), or at (44, 12)
            // when flipped.
            imageSprite_->setAnchorPoint(engine::Point(0.5f, 0));
            imageSprite_->setPosition(engine::Point(box.width / 2, 0) + pictureOffset(gid, isFlip()));
        } else {
            imageSprite_->setPosition(imageSprite_->getPosition() +
                                      (isFlip() ? kCentredShiftFlipped : kCentredShift));
        }
        return;
    }
    // No picture: an animated decoration, when its clip file is there.
    const int fileId = needCheckIsBig(gid) && gid % 2 == 0 ? gid - 1 : gid;
    // In the group accepted by needCheckIsBig an even row has no file of its own and opens that of
    // the odd row before it, for instance 10053 for 10054.
    const std::string clip = "var/animation/building/" + std::to_string(fileId);
    if (!fileExists(clip + ".ani"))
        return;
    // The clip can only be created once its file is loaded, because createInstance takes the stage
    // from imageNode_.
    if (showClipFile(clip))
        createInstance();
}

void GarnishBuildLayer::createInstance() {
    auto* file = dynamic_cast<KPXMovieClipStage*>(imageNode_);
    BuildingConfig* config = getConfig();
    if (!file || !config)
        return;
    const int gid = config->gid;
    const std::string name = needCheckIsBig(gid) ? "wait" : "wait1";
    if (!playImageClip(file, name))
        return;
    // A random start frame keeps equal decorations side by side from moving in step.
    imageClip_->setCurrentFrame(GameData::getInstance()->randomValue(0, imageClip_->getFrameCount()));
    const engine::Size box = GameMapUtil::getContentSize(getTileWidth(), getTileHeigth());
    if (!needCheckIsBig(gid)) {
        imageClip_->setScaleX(isFlip() ? -1 : 1);
        file->setPosition(box.width / 2, 0);
        return;
    }
    // The rows need different heights: up to 10054 the clip sits kLowClipDrop below the box
    // centre, 10055 and 10056 sit on the centre, and later ones on the lower edge.
    if (gid <= 10054)
        file->setPosition(box.width / 2, box.height / 2 - kLowClipDrop);
    else if (gid <= 10056)
        file->setPosition(box.width / 2, box.height / 2);
    else
        file->setPosition(box.width / 2, 0);
    // A big one is drawn larger and turns with the building; a small one is never mirrored.
    if (gid % 2 == 0) {
        imageClip_->setScaleY(kBigScale);
        imageClip_->setScaleX(isFlip() ? -kBigScale : kBigScale);
    }
}

bool GarnishBuildLayer::isInCurLayer(const engine::Point& mapPoint) {
    // Animated decorations have no imageSprite_ and use the base test.
    if (!imageSprite_)
        return BuildingLayer::isInCurLayer(mapPoint);
    const engine::Size size = imageSprite_->getContentSize();
    const engine::Size box = GameMapUtil::getContentSize(getTileWidth(), getTileHeigth());
    const engine::Point origin = getPosition();
    // Centres the hit area on the tile box, with the shift cut to whole pixels. A picture 101 wide
    // on a box of 64 gives -18.5, so the area starts 18 pixels left of the layer's position.
    const auto shift = static_cast<float>(static_cast<int>((box.width - size.width) / 2));
    return engine::Rect(origin.x + shift, origin.y, size.width, size.height).containsPoint(mapPoint);
}

// Excluding the layer itself matters when the dragged piece is this one: it must not count as its
// own neighbour.
bool GarnishBuildLayer::isSameRow(const BuildingLayer* other) const {
    return other && other != this && other->getConfig() && getConfig() &&
           other->getConfig()->gid == getConfig()->gid;
}

void GarnishBuildLayer::tick(float /*seconds*/, bool edited) {
    BuildingConfig* config = getConfig();
    mox::GridLayer* grid = kindsupport::grid();
    if (!config || !config->isWeiQian() || !imageSprite_ || !grid)
        return;
    const engine::Point& placement = getPlacementTile();
    // While edited, a piece is judged by the tile it is held over, not by its stored tile.
    const int x = edited ? static_cast<int>(placement.x) : getTileX();
    const int y = edited ? static_cast<int>(placement.y) : getTileY();
    int shape = 0;
    // Only the right and upper sides are checked, so each join is drawn by one of the two pieces:
    // with fences at (4, 7) and (5, 7), the first takes kRightNeighbour and the second gets
    // nothing from it.
    if (isSameRow(grid->getEntity(x + 1, y)))
        shape |= kRightNeighbour;
    if (isSameRow(grid->getEntity(x, y + 1)))
        shape |= kUpperNeighbour;
    // A piece of the row being dragged in edit mode counts where it is held.
    BuildingLayer* moving = grid->getSelectedLayer();
    if (grid->getMode() == mox::GridLayer::kEditMode && isSameRow(moving)) {
        const engine::Point& at = moving->getPlacementTile();
        const int mx = static_cast<int>(at.x), my = static_cast<int>(at.y);
        if (mx == x && my == y + 1)
            shape |= kUpperNeighbour;
        if (mx == x + 1 && my == y)
            shape |= kRightNeighbour;
    }
    // The joins are worked out on every tick, but the texture is fetched only when the pattern
    // differs from the one shown.
    if (shape == shape_)
        return;
    shape_ = shape;
    imageSprite_->setTexture(zelkGetTexture(fencePicture(config->gid, shape)));
    imageSprite_->setFlipX(fenceFlipped(shape));
}
