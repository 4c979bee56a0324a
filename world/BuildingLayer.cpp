/*
 * Shows one building on the map: its picture or clip, its construction and opening clips, the tile
 * tint and the tutorial arrow. The init methods set the row and call showImage, which clears the
 * old picture and looks up the manager that later receives ticks, taps and items. Clips report the
 * end of a round through listeners to movieClipFinish, which ends construction, opening and
 * clearing. creationBusy_ and creationPictureState_ tie the creation methods together and decide
 * whether the normal picture is hidden.
 */
#include "world/BuildingLayer.h"

#include <algorithm>

#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/SystemConfig.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "world/BuildingLayerMovieListener.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"

namespace {

constexpr std::size_t kTintCapacity = 29;
constexpr const char* kOpenImageKey = "showCreateFinishAniFinish";
const engine::Color3B kPlaceable{255, 255, 255};
const engine::Color3B kNotPlaceable{255, 0, 0};

// Without a GameData instance the answer is no.
bool isVisiting() {
    return GameData::exists() && GameData::getInstance()->isInVisit();
}

engine::Rect tileRect(int x, int y, int w, int h) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

// The layer comes back autoreleased: a caller that neither retains it nor adds it to a parent
// loses it.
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

BuildingLayer::~BuildingLayer() {
    // A clip may still hold a listener after the layer has gone, so each one is told to forget it
    // before a late event can reach freed memory.
    for (const engine::RefPtr<BuildingLayerMovieListener>& listener : listeners_)
        listener->forgetLayer();
}

bool BuildingLayer::init() {
    if (!engine::Layer::init())
        return false;
    contentLayer_ = engine::Layer::create();
    contentLayer_->setAnchorPoint(engine::Point(0, 0));
    // A layer's position ignores its anchor by default. This switches that off, so the bottom
    // middle anchor set in sizeContentLayer takes effect.
    contentLayer_->ignoreAnchorPointForPosition(false);
    addChild(contentLayer_);
    return true;
}

// Takes the picture down from the inside out: the clip before the file it plays on, then whatever
// is left in the content layer. The creation stage is a child of this layer and not of the content
// layer, so it survives a redraw; the arrow is only hidden.
void BuildingLayer::resetImage() {
    if (imageClip_) {
        imageClip_->removeSelf();
        imageClip_ = nullptr;
    }
    if (imageNode_) {
        imageNode_->removeFromParent();
        imageNode_ = nullptr;
    }
    if (imageSprite_) {
        imageSprite_->removeFromParent();
        imageSprite_ = nullptr;
    }
    tileTint_ = nullptr;  // a child of the content layer, which is emptied next
    contentLayer_->removeAllChildren();
    if (tutoArrow_)
        tutoArrow_->setVisible(false);
    // Looked up at each redraw because the row may have changed; type -1 stands for no row. The
    // size below already takes a turned footprint into account.
    manager_ = BuildingManager::getManagetByType(config_ ? config_->type : -1);
    setContentSize(GameMapUtil::getContentSize(getTileWidth(), getTileHeigth()));
}

void BuildingLayer::showImage() {
    resetImage();
    if (!config_)
        return;  // a kind without a row shows nothing
    // The picture stands on the middle of the footprint's bottom, mirrored when the building is turned.
    imageSprite_ = engine::Sprite::create(config_->getImage());
    if (imageSprite_) {
        imageSprite_->setAnchorPoint(engine::Point(0.5f, 0));
        imageSprite_->setPosition(getContentSize().width / 2, 0);
        imageSprite_->setFlipX(flipped_);
        imageSprite_->setVisible(!creationHidesPicture());
        contentLayer_->addChild(imageSprite_);
    }
}

// The file becomes a child of the content layer, and resetImage removes it. Null means it could
// not be loaded; starting a clip on it is left to the caller.
KPXMovieClipStage* BuildingLayer::showClipFile(const std::string& path) {
    KPXMovieClipStage* file = KPResourceCenter::sharedInstance()->loadKpxAniNode(path, true);
    if (!file)
        return nullptr;
    imageNode_ = file;
    file->setVisible(!creationHidesPicture());
    contentLayer_->addChild(file);
    return file;
}

// A running clip of the same name is kept; one of another name is removed first. The clip is put
// back to (0, 0) either way, so a caller that wants it elsewhere must move it after this call. On
// false, imageClip_ is null.
bool BuildingLayer::playImageClip(KPXMovieClipStage* file, const std::string& name) {
    if (imageClip_ && imageClip_->getName() != name) {
        imageClip_->removeSelf();
        imageClip_ = nullptr;
    }
    if (!imageClip_)
        imageClip_ = file->createMovieClipInstanceByName(name);
    if (!imageClip_)
        return false;
    imageClip_->setRepeat(-1);
    imageClip_->setPosition(engine::Point(0, 0));
    return true;
}

bool BuildingLayer::creationHidesPicture() const {
    // A building under construction or waiting to be opened shows the creation clip instead.
    return creationBusy_ || creationPictureState_ == kPictureUnderConstruction ||
           creationPictureState_ == kPictureWaitingToOpen;
}

void BuildingLayer::initWithBuild(Building* building) {
    building_ = building;
    config_ = building ? building->getConfig() : nullptr;
    // The turn has to be known before showImage, which mirrors the picture by it and sizes the
    // layer from the swapped footprint.
    flipped_ = building && building->flip != 0;
    showImage();
    sizeContentLayer();
}

// With no record, the tile comes from placementTile_, the status is -1 and tick does nothing.
void BuildingLayer::initWithBuildConfig(BuildingConfig* config) {
    building_ = nullptr;
    config_ = config;
    flipped_ = false;
    showImage();
}

// Runs after showImage, since it reads the layer's content size. Anchored at its bottom middle and
// placed at half the width, the content still covers the footprint: at a width of 200 the anchor
// lies at 100. The tap bounce then scales about the building's foot.
void BuildingLayer::sizeContentLayer() {
    contentLayer_->setAnchorPoint(engine::Point(0.5f, 0));
    contentLayer_->setContentSize(GameMapUtil::getContentSize(getTileWidth(), getTileHeigth()));
    contentLayer_->setPosition(getContentSize().width / 2, 0);
}

bool BuildingLayer::canOptBuild() {
    if (isVisiting() || !config_)
        return false;
    return config_->canMov != 0 || config_->canWhirl != 0;
}

void BuildingLayer::setPictureVisible(bool visible) {
    if (imageNode_)
        imageNode_->setVisible(visible);
    if (imageSprite_)
        imageSprite_->setVisible(visible);
}

void BuildingLayer::buildCollectFinish() {
    // A running construction or opening clip is not cut short. movieClipFinish therefore clears
    // creationBusy_ before it calls this method.
    if (creationBusy_)
        return;
    dropCreationStage();
    setPictureVisible(true);
    creationPictureState_ = kPictureOpened;
}

void BuildingLayer::showCreateImage(int state) {
    // The state is not stored while a clip runs, so the same call made after the clip has ended
    // still takes effect.
    if (creationBusy_) {
        setPictureVisible(false);
        return;
    }
    // Repeated calls with one state return here and do not load the stage again.
    if (state == creationPictureState_)
        return;
    creationPictureState_ = state;
    setPictureVisible(false);
    if (state == kPictureUnderConstruction) {
        createBuildingCreatingAni("building", false, true);
        if (creationClip_)
            creationClip_->gotoAndStop(kCreationHoldFrame);
    } else {
        createBuildingCreatingAni("finish", false, true);  // the box waiting to be opened
    }
}

void BuildingLayer::changeBuildStatus(int status) {
    if (building_)
        building_->status = status;
}

// The names are those of the clips: "clear" removes the layer, "building" holds the finished
// construction clip on one frame with its stage still shown, and "open" swaps the stage for the
// normal picture. Other names do nothing.
void BuildingLayer::movieClipFinish(const std::string& name) {
    if (name == "clear") {
        // This runs inside the clip's update: the layer (and a stage it holds) stays until the frame ends.
        retain();
        autorelease();
        removeFromParent();
    } else if (name == "building") {
        creationBusy_ = false;
        if (creationClip_)
            creationClip_->gotoAndStop(kCreationHoldFrame);
    } else if (name == "open") {
        creationBusy_ = false;
        buildCollectFinish();
    }
}

void BuildingLayer::showRemoveAction() {
    removeFromParent();
}

bool BuildingLayer::isInCurLayer(const engine::Point& mapPoint) {
    const engine::Point origin = getPosition();
    const engine::Size footprint = GameMapUtil::getContentSize(getTileWidth(), getTileHeigth());
    engine::Rect box(origin.x, origin.y, footprint.width, footprint.height);
    // A row with both picture sizes set is hit by its picture instead of its footprint. The box is
    // centred on the footprint and its shift cut to whole units: footprint 200 and picture 151
    // give 24.5, so 24. A picture wider than the footprint gives a negative shift.
    if (config_ && config_->width != 0 && config_->height != 0) {
        const float shift = static_cast<float>(
            static_cast<int>((footprint.width - static_cast<float>(config_->width)) * 0.5f));
        box = engine::Rect(origin.x + shift, origin.y, static_cast<float>(config_->width),
                           static_cast<float>(config_->height));
    }
    return box.containsPoint(mapPoint);
}

// Two things follow from here: the timer shows the picture after kOpenImageDelay, and the end of
// the "open" round drops the stage through movieClipFinish. Until that round ends, creationBusy_
// makes buildCollectFinish return early.
void BuildingLayer::showCreateFinishAni() {
    AudioManager::getInstance()->addSoundToList(kOpenSound);
    creationBusy_ = true;
    createBuildingCreatingAni("open", true, true);
    scheduleOnce([this](float seconds) { showCreateFinishAniFinish(seconds); }, kOpenImageDelay,
                 kOpenImageKey);
}

void BuildingLayer::showCreateFinishAniFinish(float /*seconds*/) {
    setPictureVisible(true);
}

void BuildingLayer::showInEditAni() {
    createSelectBgNode();
    if (tileTint_)
        tileTint_->setVisible(true);
}

void BuildingLayer::showNormalAni() {
    removeSelectBgNode();
}

void BuildingLayer::playNormalClickSound(int /*unused*/) {
    // A pick of 1 plays the first sound and any other pick the second.
    const int pick = GameData::getInstance()->randomValue(0, 2);
    AudioManager::getInstance()->addSoundToList(kClickSounds[pick == 1 ? 0 : 1]);
}

void BuildingLayer::tick(float seconds) {
    if (building_ && manager_)
        manager_->tick(this, seconds);
}

void BuildingLayer::onClick(const engine::Point& touch) {
    engine::RefPtr<BuildingLayer> keep(this);  // the manager may open a window that empties the map
    if (manager_)
        manager_->onClick(this, touch);
    // The row is read from the record, so a layer without one does not bounce. The manager has
    // been called by now, even during a visit.
    BuildingConfig* config = building_ ? building_->getConfig() : nullptr;
    if (isVisiting() || !config || config->type < kFirstBouncingType)
        return;
    // Only the content layer is squeezed and stretched, so the arrow and the creation stage, which
    // are children of this layer, stay still.
    contentLayer_->runAction(engine::Sequence::create({engine::ScaleTo::create(kBounceSeconds, 0.8f, 1.2f),
                                                       engine::ScaleTo::create(kBounceSeconds, 1, 1)}));
}

int BuildingLayer::optByItemConfig(ItemConfig* item, int value) {
    return manager_ ? manager_->optByItemConfig(this, item, value) : 0;
}

int BuildingLayer::getStatus() const {
    return building_ ? building_->status : -1;
}

bool BuildingLayer::needRepaire() const {
    return building_ && building_->status == Building::kNeedsRepair;
}

// Redraws because the turn changes both the mirroring and the footprint. The record's own flip is
// not written, and the layer is not moved; refreshPosition does that.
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

// A turned building swaps its sides: a row of 3 by 2 tiles gives width 2 and height 3. Without a
// row both are 0.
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

// With usePlacement the layer goes to placementTile_ even when it has a record, so it can be shown
// at a tile the record does not hold.
void BuildingLayer::refreshPosition(bool usePlacement) {
    const engine::Point tile =
        usePlacement ? placementTile_
                     : engine::Point(static_cast<float>(getTileX()), static_cast<float>(getTileY()));
    setAnchorPoint(engine::Point(0, 0));
    setPosition(GameMapUtil::getLeftBottomPoint(engine::Rect(
        tile.x, tile.y, static_cast<float>(getTileWidth()), static_cast<float>(getTileHeigth()))));
}

engine::Point BuildingLayer::getPositionForAni() const {
    return GameMapUtil::getCenterPosition(tileRect(getTileX(), getTileY(), getTileWidth(), getTileHeigth()));
}

// Turns a tile offset within the building into a point in this layer: the tile's lower left corner
// minus the footprint's, plus (px, py). For a footprint of one tile and offset (0, 0) the corners
// cancel out and (px, py) remains.
engine::Point BuildingLayer::getLocalPosition(int dx, int dy, float px, float py) const {
    const engine::Point tile =
        GameMapUtil::getLeftBottomPoint(tileRect(getTileX() + dx, getTileY() + dy, 1, 1));
    const engine::Point layer =
        GameMapUtil::getLeftBottomPoint(tileRect(getTileX(), getTileY(), getTileWidth(), getTileHeigth()));
    return tile - layer + engine::Point(px, py);
}

bool BuildingLayer::isInRect(const engine::Point& tile) const {
    // Without a record the rectangle starts at the placement tile: its last column and row are
    // x + width - 1 and y + height - 1, as with a record.
    const int x = static_cast<int>(tile.x), y = static_cast<int>(tile.y);
    // From x 50 with width 3, columns 50 to 52 are inside and 53 is not. Without a row the sizes
    // are 0, so no tile is inside.
    return x >= getTileX() && x < getTileX() + getTileWidth() && y >= getTileY() &&
           y < getTileY() + getTileHeigth();
}

void BuildingLayer::createSelectBgNode() {
    // An existing tint is kept with its colour and tiles. After a change of footprint it is made
    // anew only because resetImage has forgotten the old one.
    if (tileTint_)
        return;
    tileTint_ = engine::SpriteBatchNode::create(kTintPicture, kTintCapacity);
    if (!tileTint_)
        return;
    const int w = getTileWidth(), h = getTileHeigth();
    tileTint_->setContentSize(GameMapUtil::getContentSize(w, h));
    contentLayer_->addChild(tileTint_, kTintZ);
    const engine::Point origin = GameMapUtil::getLeftBottomPoint(tileRect(getTileX(), getTileY(), w, h));
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            // A batch node draws its children from a single texture, so each tile is made from the
            // batch's own.
            engine::Sprite* tile = engine::Sprite::createWithTexture(tileTint_->getTexture());
            if (!tile)
                continue;
            tile->setAnchorPoint(engine::Point(0, 0));
            // Both corners are map points; taking away the footprint's corner gives a place inside
            // the content layer.
            tile->setPosition(
                GameMapUtil::getLeftBottomPoint(tileRect(getTileX() + column, getTileY() + row, 1, 1)) -
                origin);
            tileTint_->addChild(tile);
        }
    }
}

void BuildingLayer::removeSelectBgNode() {
    if (tileTint_) {
        tileTint_->removeFromParent();
        tileTint_ = nullptr;
    }
}

// Makes the tint when there is none yet. White leaves the tile picture's own colours as they are.
void BuildingLayer::setIsPlaceAble(bool placeable) {
    createSelectBgNode();
    if (!tileTint_)
        return;
    for (engine::Node* tile : tileTint_->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(tile))
            sprite->setColor(placeable ? kPlaceable : kNotPlaceable);
    }
}

bool BuildingLayer::checkCanPlaySound() {
    const double now = GameData::getInstance()->secondNow();
    SystemConfig* settings = GameData::getSystemConfig();
    const int wholeSeconds = settings ? static_cast<int>(settings->soundSeconds) : 0;
    // The setting is cut to whole seconds, so 2.7 counts as 2, and exactly 2 seconds is still too
    // soon. Without settings the wait is 0. A refused tap does not move the time, so quick tapping
    // cannot put the next sound off.
    if (now - lastClickSoundTime_ > wholeSeconds) {
        lastClickSoundTime_ = now;
        return true;
    }
    return false;
}

// The smaller ratio wins, so the square clip fits inside both sides: for a clip five tiles wide, a
// footprint of 3 by 2 gives 0.6 and 0.4, and the scale is 0.4.
float BuildingLayer::fittedCreationScale() const {
    return std::min(static_cast<float>(getTileWidth()) / static_cast<float>(kCreationClipTiles),
                    static_cast<float>(getTileHeigth()) / static_cast<float>(kCreationClipTiles));
}

void BuildingLayer::dropCreationStage() {
    if (creationStage_) {
        // This can run inside an event of the stage's own clip, when "open" ends. The extra
        // reference keeps the stage alive until the autorelease pool is emptied.
        creationStage_->retain();
        creationStage_->autorelease();
        creationStage_->removeFromParent();
        creationStage_ = nullptr;
    }
    creationClip_ = nullptr;
}

// Replaces an earlier stage. When the file cannot be loaded, both the stage and the clip stay
// null, which is why callers test creationClip_ before using it.
void BuildingLayer::createBuildingCreatingAni(const std::string& name, bool listenRound, bool fitToSize) {
    dropCreationStage();
    creationStage_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(kCreationClip, true);
    if (!creationStage_)
        return;
    addChild(creationStage_.get(), kCreationStageZ);
    creationClip_ = creationStage_->createMovieClipInstanceByName(name);
    if (creationClip_) {
        creationClip_->setRepeat(-1);
        if (listenRound)
            this->listenRound(creationClip_, name);
    }
    if (fitToSize) {
        creationStage_->setScale(fittedCreationScale());
    } else {
        // At full size the clip is shifted to lie centred over the footprint. For a width of 2
        // tiles and a tile width of 100, x becomes -((5 - 2) * 100 * 0.5) = -150.
        const engine::Size tile = GameMapUtil::getTileSize();
        const float five = static_cast<float>(kCreationClipTiles);
        creationStage_->setPosition(-static_cast<float>(static_cast<int>(
                                        (five - static_cast<float>(getTileWidth())) * tile.width * 0.5f)),
                                    -static_cast<float>(static_cast<int>(
                                        (five - static_cast<float>(getTileHeigth())) * tile.height * 0.5f)));
    }
}

void BuildingLayer::listenRound(KPXMovieClipInstance* clip, const std::string& name) {
    if (!clip)
        return;
    // The listener is made with the clip's name, the value by which movieClipFinish tells its
    // cases apart.
    BuildingLayerMovieListener* listener = BuildingLayerMovieListener::create(this, name);
    clip->addEventListener(KPXMovieClipInstance::kEventRound,
                           kpx_event_selector(BuildingLayerMovieListener::onEventListener), listener);
}

void BuildingLayer::showStartCreateAni() {
    creationBusy_ = true;
    // Starts at full size and listens for the round's end, at which movieClipFinish clears
    // creationBusy_.
    createBuildingCreatingAni("building", true, false);
    if (creationClip_) {
        BuildingLayerEveryFrameListener* listener = BuildingLayerEveryFrameListener::create(this);
        creationClip_->addEventListener(KPXMovieClipInstance::kEnterFrame,
                                        kpx_event_selector(BuildingLayerEveryFrameListener::onFrame),
                                        listener);
    }
    AudioManager::getInstance()->addSoundToList(kConstructionSound);
}

void BuildingLayer::showNormalScaleForCreating(float /*seconds*/) {
    // The stage may already have been dropped. The shift for the full-size clip is taken back as
    // well, because the fitted clip starts at the layer's corner.
    if (!creationStage_)
        return;
    creationStage_->setPosition(0, 0);
    creationStage_->setScale(fittedCreationScale());
}

void BuildingLayer::rememberListener(BuildingLayerMovieListener* listener) {
    // Keeps a reference for as long as the layer lives, so that the destructor can reach every
    // listener.
    listeners_.emplace_back(listener);
}

void BuildingLayer::showTutoJianTou(const engine::Point& point) {
    if (!tutoArrow_) {
        tutoArrow_ = engine::Sprite::create(kArrowPicture);
        if (!tutoArrow_)
            return;
        tutoArrow_->setRotation(kArrowRotation);
        addChild(tutoArrow_, kArrowZ);
    }
    tutoArrow_->setVisible(true);
    tutoArrow_->setPosition(point);
    // A repeated call would otherwise stack a second endless bob on the first. The two moves
    // cancel out, so the arrow returns to the point after each cycle.
    tutoArrow_->stopAllActions();
    tutoArrow_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kArrowBobSeconds, engine::Point(0, kArrowBob)),
                                  engine::MoveBy::create(kArrowBobSeconds, engine::Point(0, -kArrowBob))})));
}

void BuildingLayer::hideTutoJianTou() {
    // Forgotten with its removal: the next arrow is made afresh.
    if (tutoArrow_) {
        tutoArrow_->removeFromParent();
        tutoArrow_ = nullptr;
    }
}
