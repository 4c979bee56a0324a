/*
 * Shows a poultry animal inside its pen through a clip, using the stage that the pen supplies.
 * Once present, the clip holds the true position: moves run as actions on it, and getPosition and
 * the depth go by it. A status change may swap the clip, so changeStatus carries the place over to
 * the new one. Walks start from checkNeedChangeAction or edit mode and end in moveFinish, which
 * shows the status clip or, in edit mode, starts another run.
 */
#include "world/AnimalPoulSprite.h"

#include <iterator>

#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "model/Animal.h"
#include "model/FeedAnimalConfig.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "world/AnimalBuildLayer.h"
#include "world/MoveAbleManager.h"

namespace {

// The clip names of the statuses on show.
constexpr const char* kStatusClips[] = {"hungry", "wait", "harvest", "run"};

}  // namespace

AnimalPoulSprite* AnimalPoulSprite::create() {
    auto* sprite = new AnimalPoulSprite();
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void AnimalPoulSprite::initWithAnimal(Animal* animal, AnimalBuildLayer* house) {
    AnimalSprite::initWithAnimal(animal, house);
    stage_ = house ? house->getAnimalStage(animal) : nullptr;
    changeStatus(getMovieName());
}

// The lower animal gets the higher order and is drawn in front: y 40 gives kZOrderBase - 40, y 120
// gives kZOrderBase - 120.
int AnimalPoulSprite::getCurZorder() const {
    return kZOrderBase - static_cast<int>(getPosition().y);
}

void AnimalPoulSprite::changeCurZorder() {
    if (clip_)
        clip_->setZorder(getCurZorder());
}

void AnimalPoulSprite::checkNeedChangeAction() {
    if (house_ && animal_ && animal_->status == Animal::kEating)
        moveToTilePosition(house_->getNullPositionForAnimal(), kWalkMode);
}

engine::Point AnimalPoulSprite::getMapPosition() const {
    engine::Point at = getPosition();
    if (house_)
        at = at + house_->getPosition();
    return at + engine::Point(getContentSize().width / 2, getContentSize().height / 2);
}

// The position is the middle of the box's bottom edge: at x 100 with a tile width of 80 it spans
// 60 to 140. The box is in the pen's own space, so a touch must be converted before it is tested.
engine::Rect AnimalPoulSprite::boundingBox() const {
    const engine::Size tile = tileSize();
    const engine::Point at = getPosition();
    return {at.x - tile.width / 2, at.y, tile.width, tile.height};
}

void AnimalPoulSprite::changeStatus(const std::string& name) {
    // Copied first, because getPosition reads clip_, which the base call may clear.
    const engine::Point was = getPosition();
    AnimalSprite::changeStatus(name);
    if (clip_)
        return;
    clip_ = createClip(name);
    if (!clip_)
        return;
    clip_->setPosition(was);
    clip_->setZorder(kZOrderBase - static_cast<int>(was.y));
    // Only a new clip gets a random facing; a move turns it afterwards through faceTowards.
    clip_->setScaleX(GameData::getInstance()->randomValue(0, 2) == 0 ? 1.0f : -1.0f);
}

void AnimalPoulSprite::enterNormalStatus() {
    AnimalSprite::enterNormalStatus();
    editMode_ = false;
}

void AnimalPoulSprite::enterEditStatus() {
    AnimalSprite::enterEditStatus();
    editMode_ = true;
    if (house_)
        moveToTilePosition(house_->getNullPositionForAnimal(), kEditRunMode);
}

std::string AnimalPoulSprite::getMovieName() const {
    const int status = animal_ ? animal_->status : Animal::kHungry;
    // The status is the index into the table, so the table's order must follow the status values;
    // anything outside 0 to 3 gives "wait".
    if (status >= 0 && status < static_cast<int>(std::size(kStatusClips)))
        return kStatusClips[status];
    return "wait";
}

void AnimalPoulSprite::moveToTilePosition(const engine::Point& tile, int mode) {
    AnimalSprite::moveToTilePosition(tile, mode);
    if (!house_ || !clip_ || !config_) {
        // No action starts here, so no moveFinish would follow a flag left set.
        moving_ = false;
        return;
    }
    const engine::Point from = getPosition();
    const engine::Point to = house_->getLocalPosition(static_cast<int>(tile.x), static_cast<int>(tile.y),
                                                      tileSize().width / 2, kStandHeight);
    const float seconds = MoveAbleManager::needTimeToMove(config_->gid, from, to, mode);
    clip_->runAction(engine::Sequence::create(
        {engine::MoveTo::create(seconds, to), engine::CallFunc::create([this] { moveFinish(this); })}));
    faceTowards(from, to);
}

void AnimalPoulSprite::moveFinish(engine::Node* /*node*/) {
    // Edit mode keeps the animal running from spot to spot; after enterNormalStatus clears the
    // flag, the next finished leg shows the status clip instead.
    if (editMode_ && house_) {
        moveToTilePosition(house_->getNullPositionForAnimal(), kEditRunMode);
        return;
    }
    changeStatus(getMovieName());
}

void AnimalPoulSprite::setPosition(const engine::Point& position) {
    // The node keeps the value too, as getPosition falls back on it while there is no clip.
    AnimalSprite::setPosition(position);
    if (animal_ && clip_)
        clip_->setPosition(position);
}

const engine::Point& AnimalPoulSprite::getPosition() const {
    if (animal_ && clip_)
        return clip_->getPosition();
    return AnimalSprite::getPosition();
}
