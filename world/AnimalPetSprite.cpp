/*
 * Moves a pet over the map as a chain of timed legs and lets it eat at a bowl of its house. A path
 * is cut to its turning tiles, and moveFinish, run at the end of each leg, picks what follows: the
 * next waypoint, a bowl, the eat clip or the clip of the status. bowl_ and wantsToEat_ carry the
 * meal through that chain: callBack sets the wish, checkCanEat trades it for a bowl, and
 * movieClipFinish feeds the pet after one eat round and clears both. While bowl_ is 0 or more,
 * taps, whistles and the base tick are held off.
 */
#include "world/AnimalPetSprite.h"

#include <algorithm>

#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "model/Animal.h"
#include "model/FeedAnimalConfig.h"
#include "net/KPResourceCenter.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalBuildManager.h"
#include "world/AnimalSpriteMovieListener.h"
#include "world/AstartMap.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"

namespace {

constexpr const char* kVoiceKey = "playAniSound";
constexpr int kLookDog = 1;
constexpr int kLookCat = 2;
constexpr int kLookHorse = 3;

mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

}  // namespace

AnimalPetSprite* AnimalPetSprite::create() {
    auto* sprite = new AnimalPetSprite();
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

AnimalPetSprite::~AnimalPetSprite() {
    dropEatListener();
}

void AnimalPetSprite::initWithAnimal(Animal* animal, AnimalBuildLayer* house) {
    AnimalSprite::initWithAnimal(animal, house);
    // A repeated call replaces the stage, so the old one has to leave the node tree before its
    // pointer is cleared.
    if (stage_) {
        stage_->removeFromParent();
        stage_ = nullptr;
    }
    if (config_) {
        stage_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(config_->getAni(), true);
        if (stage_) {
            stage_->setPosition(tileSize().width / 2, 0);
            addChild(stage_.get());
        }
    }
    setContentSize(tileSize());
    if (config_ && config_->aType != kSilentLook)
        scheduleVoice();
}

// Takes the tile under a point half the width to the right and kZOrderProbeHeight up, and sorts
// the pet as an object of one tile there. At position (100, 50) with a width of 80 the probe is
// (140, 60).
int AnimalPetSprite::getCurZorder() const {
    const engine::Point probe = getPosition() + engine::Point(getContentSize().width / 2, kZOrderProbeHeight);
    const engine::Point tile = GameMapUtil::tilePosFromMapPostion(probe, true);
    return GameMapUtil::getZOrder(engine::Rect(tile.x, tile.y, 1, 1));
}

void AnimalPetSprite::changeCurZorder() {
    const int order = getCurZorder();
    if (getParent() && order != getZOrder())
        getParent()->reorderChild(this, order);
}

void AnimalPetSprite::tick(float seconds) {
    // On the way to a bowl and eating there, the status waits.
    if (bowl_ < 0)
        AnimalSprite::tick(seconds);
    else
        changeCurZorder();
}

// Starts a stroll only between meals: a hungry or ready pet is not sent anywhere from here.
void AnimalPetSprite::checkNeedChangeAction() {
    if (!animal_ || animal_->status == Animal::kHungry || animal_->status == Animal::kReady)
        return;
    if (mox::GridLayer* map = grid())
        moveToTilePosition(map->getNoBuildPostion(0), kWalkMode);
}

int AnimalPetSprite::onClick() {
    if (moving_ || bowl_ >= 0)
        return 0;
    // Collecting runs code outside this object and members are still read afterwards, so a
    // reference is held until the return.
    engine::RefPtr<AnimalPetSprite> keep(this);
    if (animal_ && animal_->status == Animal::kHungry) {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("feedAniInHouse", "请在宠物的屋子中给他喂食"));
    } else if (animal_ && animal_->status == Animal::kReady && house_) {
        AnimalBuildManager::getInstance()->collectAnimal(house_, this);
    }
    if (config_)
        playSound(config_->aType);
    if (mox::GridLayer* map = grid())
        moveToTilePosition(map->getNoBuildPostion(0), kRunMode);
    return 1;
}

void AnimalPetSprite::changeStatus(const std::string& name) {
    // Must come before the base call, which may replace clip_: the listener has to be removed from
    // the clip it was added to.
    if (name != kEatClip)
        dropEatListener();
    AnimalSprite::changeStatus(name);
    if (!clip_) {
        clip_ = createClip(name);
        if (clip_)
            clip_->setPosition(0, 0);
    }
    changeCurZorder();
}

std::string AnimalPetSprite::getMovieName() const {
    switch (animal_ ? animal_->status : Animal::kHungry) {
        case Animal::kHungry:
            return "hungry";
        case Animal::kReady:
            return "harvest";
        default:
            return "wait";
    }
}

// Old waypoints are cleared before the search, so a path that comes back empty gives one straight
// leg with nothing queued after it.
void AnimalPetSprite::moveToTilePosition(const engine::Point& tile, int mode) {
    AnimalSprite::moveToTilePosition(tile, mode);
    waypoints_.clear();
    waypointIndex_ = 0;
    const engine::Point start = GameMapUtil::tilePosFromMapPostion(getPosition(), true);
    std::vector<engine::Point> path;
    AstartMap::getInstance()->findPath(static_cast<int>(start.x), static_cast<int>(start.y),
                                       static_cast<int>(tile.x), static_cast<int>(tile.y), path);
    if (path.empty()) {
        moveTo(GameMapUtil::layerLocationFromTilePos(tile), mode);
        return;
    }
    waypoints_ = AstartMap::turningTiles(path, start);
    // Starts the walk as if a leg had just ended, which takes the first waypoint.
    moveFinish(this);
}

void AnimalPetSprite::moveTo(const engine::Point& point, int mode) {
    const engine::Point from = getPosition();
    const float seconds = MoveAbleManager::needTimeToMove(config_ ? config_->gid : 0, from, point, mode);
    // Move and callback form one sequence, so moveFinish runs only on arrival, and stopping the
    // actions cancels both.
    runAction(engine::Sequence::create(
        {engine::MoveTo::create(seconds, point), engine::CallFunc::create([this] { moveFinish(this); })}));
    faceTowards(from, point);
    moving_ = true;
}

void AnimalPetSprite::moveFinish(engine::Node* /*node*/) {
    // With two turning tiles, the first call starts the leg to tile 0, the second the leg to tile
    // 1, and the third finds index 2 and falls through.
    if (waypointIndex_ < waypoints_.size()) {
        const engine::Point next = waypoints_[waypointIndex_++];
        changeStatus(moveMode_ == kRunMode ? kRunClip : kWalkClip);
        moveTo(GameMapUtil::layerLocationFromTilePos(next), moveMode_);
        return;
    }
    // A result of 1 means the run to a bowl has begun; that leg calls moveFinish again, so no
    // status clip may be shown now.
    if (wantsToEat_ && checkCanEat() != 0)
        return;
    if (bowl_ >= 0) {
        changeStatus(kEatClip);
        // changeStatus keeps the listener for the eat clip, so without this test a second arrival
        // would register another one.
        if (clip_ && !eatListener_) {
            eatListener_ = AnimalSpriteMovieListener::create(this, kEatClip);
            clip_->addEventListener(KPXMovieClipInstance::kEventRound,
                                    kpx_event_selector(AnimalSpriteMovieListener::onEventListener),
                                    eatListener_.get());
        }
        return;
    }
    changeStatus(getMovieName());
}

void AnimalPetSprite::callBack(const engine::Point& tile) {
    if (bowl_ >= 0)
        return;
    // Stopping the actions also cancels the old leg's pending moveFinish, which would otherwise
    // break into the run home.
    if (moving_) {
        stopAllActions();
        waypoints_.clear();
        waypointIndex_ = 0;
    }
    bowl_ = -1;
    // Set before the move: if there is no turning tile, moveToTilePosition reaches the bowl check
    // in moveFinish at once.
    wantsToEat_ = true;
    moveToTilePosition(tile, kRunMode);
    if (config_)
        playSound(config_->aType);
}

int AnimalPetSprite::checkCanEat() {
    // The wish is spent on one try; a pet that finds no bowl needs another callBack before
    // moveFinish tries again.
    wantsToEat_ = false;
    if (!house_ || !animal_)
        return 0;
    const int bowl = house_->getCanEatIndex();
    if (bowl < 0 || animal_->status != Animal::kHungry)
        return 0;
    bowl_ = bowl;
    // Marks the bowl as taken, so that another pet of the house is not sent to it.
    house_->setIndexInEat(bowl);
    runToAndEat(bowlPoint(bowl));
    return 1;
}

engine::Point AnimalPetSprite::bowlPoint(int bowl) const {
    const int look = config_ ? config_->aType : 0;
    // The fourth bowl on shares the third one's point.
    const int place = std::min(bowl, AnimalBuildLayer::kPlacedBowls - 1);
    engine::Point offset;
    // Looks 1 and 2 add a fixed offset to the food's own position, while look 3 reads its point by
    // place: bowl 4 gives place 2 and so {455, 33}. kRetrieverKind uses 67 instead of 89 and stops
    // 22 units further left.
    switch (look) {
        case kLookDog:
            offset = AnimalBuildLayer::getFoodPositionByType(look, bowl) +
                     (config_->gid == kRetrieverKind ? kRetrieverOffset : kLook1Offset);
            break;
        case kLookCat:
            offset = AnimalBuildLayer::getFoodPositionByType(look, bowl) + kLook2Offset;
            break;
        case kLookHorse:
            offset = kLook3Points[place];
            break;
        default:
            break;
    }
    // The figure's clip stands half a tile right of its position.
    return house_->getPosition() + offset - engine::Point(tileSize().width / 2, 0);
}

// The route is emptied so that moveFinish, on arrival, finds no waypoint and goes on to the eat
// clip.
void AnimalPetSprite::runToAndEat(const engine::Point& point) {
    waypoints_.clear();
    waypointIndex_ = 0;
    changeStatus(kRunClip);
    moveTo(point, kRunMode);
}

void AnimalPetSprite::movieClipFinish(const std::string& name) {
    if (name != kEatClip)
        return;
    const int bowl = bowl_;
    // Removed at the first finished round, so that a further round of the clip cannot feed the pet
    // again.
    dropEatListener();
    // A house that has left the map feeds no one.
    if (bowl >= 0 && house_ && house_->getParent())
        AnimalBuildManager::getInstance()->feedAnimal(house_, this, bowl);
    // Cleared whether or not the feeding went through, so that ticks, taps and whistles work
    // again.
    bowl_ = -1;
    wantsToEat_ = false;
}

void AnimalPetSprite::dropEatListener() {
    if (!eatListener_)
        return;
    if (clip_)
        clip_->removeEventListener(KPXMovieClipInstance::kEventRound,
                                   kpx_event_selector(AnimalSpriteMovieListener::onEventListener),
                                   eatListener_.get());
    // The listener was created with a pointer to this pet, so the tie is cut before the reference
    // is given up.
    eatListener_->forgetPet();
    eatListener_ = nullptr;
}

// Each timer fires once and playAniSound sets the next, so every pause is drawn anew, for example
// 75 seconds and then 110.
void AnimalPetSprite::scheduleVoice() {
    const int wait = GameData::getInstance()->randomValue(kVoiceFrom, kVoiceTo);
    scheduleOnce([this](float seconds) { playAniSound(seconds); }, static_cast<float>(wait), kVoiceKey);
}

void AnimalPetSprite::playAniSound(float /*seconds*/) {
    if (config_)
        playSound(config_->aType);
    scheduleVoice();
}

// Drops the meal and the route along with the house; a leg still under way then ends in moveFinish
// with nothing queued and shows the status clip.
void AnimalPetSprite::forgetHouse() {
    AnimalSprite::forgetHouse();
    waypoints_.clear();
    waypointIndex_ = 0;
    bowl_ = -1;
    wantsToEat_ = false;
    dropEatListener();
}
