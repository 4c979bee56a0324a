/*
 * Gives animal figures their common base: the tinted shop preview, rate-limited sounds and a clip
 * that follows the record's status. tick compares that status with the one last shown and, on a
 * change, passes getMovieName to changeStatus, which ends a move and drops a clip of another name.
 * While moving_ is set, tick only updates the z-order. The stage is not set here, and without one
 * createClip gives null, so clip_ is checked before use.
 */
#include "world/AnimalSprite.h"

#include <array>
#include <map>

#include "engine/scene/Sprite.h"
#include "model/Animal.h"
#include "model/AnimalActions.h"
#include "model/FeedAnimalConfig.h"
#include "model/SystemConfig.h"
#include "platform/AudioManager.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "world/AnimalPetSprite.h"
#include "world/AnimalPoulSprite.h"
#include "world/GameMapUtil.h"

namespace {

constexpr int kPoultry = 1;
constexpr engine::Color3B kPlaceable{255, 255, 255};
constexpr engine::Color3B kNotPlaceable{255, 0, 0};

// The two sounds of each look; looks 1 to 3 are pets, 4 to 7 poultry.
const std::map<int, std::array<const char*, 2>>& soundTable() {
    static const std::map<int, std::array<const char*, 2>> table{
        {1, {"dog01.mp3", "dog02.mp3"}},     {2, {"catMeow01.mp3", "catMeow02.mp3"}},
        {3, {"Horse01.mp3", "Horse02.mp3"}}, {4, {"CHICKEN01.mp3", "CHICKEN02.mp3"}},
        {5, {"Cow01.mp3", "Cow02.mp3"}},     {6, {"Pig01.mp3", "Pig02.mp3"}},
        {7, {"Sheep01.mp3", "Sheep02.mp3"}},
    };
    return table;
}

// When each look last sounded (server seconds).
std::map<int, double>& soundTimes() {
    static std::map<int, double> times;
    return times;
}

}  // namespace

// The row only picks the class; the caller still has to bind it through initWithConfig or
// initWithAnimal.
AnimalSprite* AnimalSprite::createAnimalSprite(FeedAnimalConfig* row) {
    if (!row)
        return nullptr;
    if (row->type == kPoultry)
        return AnimalPoulSprite::create();
    return AnimalPetSprite::create();
}

AnimalSprite::AnimalSprite() = default;
AnimalSprite::~AnimalSprite() {
    // The clip lives in a clip file others may hold: it must neither move nor call back any more.
    dropClip();
}

bool AnimalSprite::init() {
    return engine::Layer::init();
}

double AnimalSprite::now() {
    return GameData::getInstance()->secondNow();
}

engine::Size AnimalSprite::tileSize() {
    return GameMapUtil::getTileSize();
}

// --- Shop preview ---------------------------------------------------------------------------------

void AnimalSprite::initWithConfig(FeedAnimalConfig* row) {
    config_ = row;
    // preview_ is a plain pointer to a child, so it is cleared together with the removal; a null
    // row leaves no picture.
    if (preview_) {
        preview_->removeFromParent();
        preview_ = nullptr;
    }
    if (!row)
        return;
    preview_ = engine::Sprite::create(row->getImage());
    if (preview_) {
        preview_->setAnchorPoint(engine::Point(0.5f, 0.5f));
        preview_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(preview_);
    }
}

bool AnimalSprite::isInRect(const engine::Point& tile) const {
    const int x = static_cast<int>(tile.x), y = static_cast<int>(tile.y);
    const int x0 = static_cast<int>(placementTile_.x), y0 = static_cast<int>(placementTile_.y);
    // Both ends count: with tile (5, 7) and size 1 by 1, x runs from 5 to 5 + 1 - 1 = 5, so only
    // (5, 7) matches.
    return x >= x0 && x <= x0 + static_cast<int>(placementSize_.width) - 1 && y >= y0 &&
           y <= y0 + static_cast<int>(placementSize_.height) - 1;
}

void AnimalSprite::setIsPlaceAble(bool placeable) {
    if (preview_)
        preview_->setColor(placeable ? kPlaceable : kNotPlaceable);
}

void AnimalSprite::refreshPosition(int /*unused*/) {
    setPosition(GameMapUtil::getCenterPosition(
        engine::Rect(placementTile_.x, placementTile_.y, placementSize_.width, placementSize_.height)));
}

// --- Sounds ---------------------------------------------------------------------------------------

std::string AnimalSprite::getSoundByType(int aType) {
    auto found = soundTable().find(aType);
    if (found == soundTable().end())
        return {};
    return found->second[static_cast<std::size_t>(GameData::getInstance()->randomValue(0, 2))];
}

void AnimalSprite::playSound(int aType) {
    if (soundTable().find(aType) == soundTable().end())
        return;
    SystemConfig* settings = GameData::getSystemConfig();
    // Fractions are cut off, so 2.9 gives 2. Without settings the gap is 0, which still drops a
    // repeat at the very same time.
    const int quiet = settings ? static_cast<int>(settings->soundSeconds) : 0;
    const double at = now();
    auto last = soundTimes().find(aType);
    // With quiet 5 and a sound at 100, a call at 105 is dropped and one at 105.5 plays. A dropped
    // call leaves the stored time alone, so steady calls can't silence a look for good.
    if (last != soundTimes().end() && at - last->second <= quiet)
        return;
    soundTimes()[aType] = at;
    AudioManager::getInstance()->addSoundToList(getSoundByType(aType));
}

void AnimalSprite::forgetSoundTimes() {
    soundTimes().clear();
}

// --- The animal's figure --------------------------------------------------------------------------

void AnimalSprite::initWithAnimal(Animal* animal, AnimalBuildLayer* house) {
    animal_ = animal;
    config_ = animal ? animal->getConfig() : nullptr;
    house_ = house;
    if (preview_) {
        preview_->removeFromParent();
        preview_ = nullptr;
    }
    dropClip();
    setContentSize(engine::Size(tileSize().width, tileSize().height));
}

void AnimalSprite::tick(float /*seconds*/) {
    if (moving_) {
        changeCurZorder();
        return;
    }
    if (!animal_)
        return;
    AnimalActions::ripen(*animal_);  // the server ripens it too: no command
    if (shownStatus_ == animal_->status) {
        // The length is drawn anew on each such tick and compared strictly: at 11 whole seconds
        // only a draw of 10 passes, at 15 draws of 10 to 14, and from 20 on every draw, since 19
        // is the largest.
        const int quiet = GameData::getInstance()->randomValue(kQuietFrom, kQuietTo);
        if (quiet < static_cast<int>(now() - statusTime_))
            checkNeedChangeAction();
        return;
    }
    // Noted along with the clip change, so the next tick sees a match and counts the quiet spell
    // from the time changeStatus stamps.
    shownStatus_ = animal_->status;
    changeStatus(getMovieName());
}

engine::Point AnimalSprite::getMapPosition() const {
    return getPosition();
}

engine::Rect AnimalSprite::boundingBox() const {
    return engine::Layer::boundingBox();
}

void AnimalSprite::dropClip() {
    if (clip_) {
        clip_->stopAllActions();
        clip_->removeSelf();
        clip_ = nullptr;
    }
}

KPXMovieClipInstance* AnimalSprite::createClip(const std::string& name) {
    if (!stage_)
        return nullptr;
    KPXMovieClipInstance* clip = stage_->createMovieClipInstanceByName(name);
    if (clip)
        clip->setRepeat(-1);
    return clip;
}

void AnimalSprite::changeStatus(const std::string& name) {
    stopAllActions();
    if (clip_)
        clip_->stopAllActions();
    moving_ = false;
    // A clip that already has the name is kept; no new clip is made here.
    if (clip_ && clip_->getName() != name)
        dropClip();
    statusTime_ = now();
}

void AnimalSprite::enterNormalStatus() {
    changeStatus(getMovieName());
}

void AnimalSprite::enterEditStatus() {
    changeStatus(kRunClip);
}

void AnimalSprite::moveToTilePosition(const engine::Point& tile, int mode) {
    moveMode_ = mode;
    // Mode 1 gives walk, 2 and 3 give run. This call must come before moving_ is set, since it
    // clears that flag.
    changeStatus(mode > kWalkMode ? kRunClip : kWalkClip);
    tile_ = tile;
    moving_ = true;
}

void AnimalSprite::faceTowards(const engine::Point& from, const engine::Point& to) {
    // Going from x 100 to 140 sets -1, while 140 to 100, or an equal x, sets 1.
    if (clip_)
        clip_->setScaleX(to.x > from.x ? -1.0f : 1.0f);
}

void AnimalSprite::setPosition(const engine::Point& position) {
    engine::Layer::setPosition(position);
}

const engine::Point& AnimalSprite::getPosition() const {
    return engine::Layer::getPosition();
}

// The clip itself stays and only its actions end; clearing moving_ lets tick go back to following
// the record.
void AnimalSprite::forgetHouse() {
    stopAllActions();
    if (clip_)
        clip_->stopAllActions();
    moving_ = false;
    house_ = nullptr;
}
