/*
 * Draws an animal building and keeps its figures in step with the building's record. showImage
 * releases the old figures, rebuilds the picture and ends in refreshAnimalInfo, which makes the
 * figures and hands them to addAnimalSprite for a tile. The kind type stored by showImage steers
 * the rest: poultry live inside the content layer on tiles counted from the pen's origin, pets on
 * the map on map tiles. Pets share the bowls through a bit mask: getCanEatIndex finds a bowl,
 * setIndexInEat promises it and setIndexUnEat frees it.
 */
#include "world/AnimalBuildLayer.h"

#include <algorithm>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/scene/Sprite.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/CommandEffectLayer.h"
#include "ui/GameView.h"
#include "world/AnimalPetSprite.h"
#include "world/AnimalPoulSprite.h"
#include "world/AnimalSprite.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"

namespace {

constexpr int kLookDog = 1;
constexpr int kLookCat = 2;
constexpr int kLookHorse = 3;
// The look that may also stand on the pen's first row and column.
constexpr int kLookChicken = 4;

// Bowl places of bowls 0, 1, 2 in the picture, by look.
constexpr engine::Point kDogBowls[3] = {{115, -20}, {165, 0}, {210, 20}};
constexpr engine::Point kCatBowls[3] = {{130, -20}, {180, 0}, {225, 20}};
constexpr engine::Point kOtherBowls[3] = {{235, 80}, {281, 93}, {245, 100}};

mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

engine::Point tileOf(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The coordinates are cut to whole numbers before they are compared, so (4.7, 2) and (4, 2) are
// the same tile.
bool sameTile(const engine::Point& a, const engine::Point& b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

}  // namespace

AnimalBuildLayer* AnimalBuildLayer::create() {
    auto* layer = new AnimalBuildLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

AnimalBuildLayer::AnimalBuildLayer() = default;

// Figures are counted references and can outlive the house, so each is told to forget it before
// the memory goes.
AnimalBuildLayer::~AnimalBuildLayer() {
    for (const engine::RefPtr<AnimalSprite>& sprite : sprites_)
        sprite->forgetHouse();
}

FeedAnimalConfig* AnimalBuildLayer::getAnimalConfig() const {
    BuildingConfig* config = getConfig();
    if (!config || !config->output || config->output->count() == 0)
        return nullptr;
    auto* first = dynamic_cast<engine::Integer*>(config->output->objectAtIndex(0));
    return first ? GameConfig::getRow<FeedAnimalConfig>(first->getValue()) : nullptr;
}

// --- Picture --------------------------------------------------------------------------------------

void AnimalBuildLayer::releaseAnimals() {
    // The list is emptied before the first figure is told, so code reached from forgetHouse or
    // removeFromParent finds no figures here, while the local references keep them alive. Poultry
    // stay with their parent, the content layer, which showImage's reset empties.
    std::vector<engine::RefPtr<AnimalSprite>> sprites = std::move(sprites_);
    sprites_.clear();
    for (const engine::RefPtr<AnimalSprite>& sprite : sprites) {
        sprite->forgetHouse();
        if (!isPoultry()) {
            if (MoveAbleManager::exists())
                MoveAbleManager::getInstance()->removeMoveAnimal(sprite.get());
            sprite->removeFromParent();
        }
    }
    // No pet is on its way to a bowl any more.
    reservedBowls_ = 0;
}

void AnimalBuildLayer::showImage() {
    FeedAnimalConfig* kind = getAnimalConfig();
    // The old figures go before the new ones are made; a pet would otherwise stay on the map twice.
    releaseAnimals();
    // Set after releaseAnimals, which reads the old type: a house changing from pets to poultry
    // would otherwise leave its pets on the map and in the mover list.
    animalType_ = kind ? kind->type : 0;
    resetImage();
    bowls_.clear();
    buildingSprite_ = nullptr;
    frontSprite_ = nullptr;
    poultryStage_ = nullptr;  // it was in the content layer, emptied by the reset
    BuildingConfig* config = getConfig();
    if (!config)
        return;
    buildingSprite_ = engine::Sprite::create(config->getImage());
    if (buildingSprite_) {
        // Anchored at the bottom middle and moved right by half its width, the picture starts at x
        // 0: a width of 200 gives x 100 and covers 0 to 200.
        buildingSprite_->setAnchorPoint(engine::Point(0.5f, 0));
        buildingSprite_->setPosition(buildingSprite_->getContentSize().width / 2, 0);
        buildingSprite_->setFlipX(isFlip());
        contentLayer_->addChild(buildingSprite_);
        imageSprite_ = buildingSprite_;  // hidden and shown by the construction like every picture
    }
    if (const std::string front = config->getImage1(); !front.empty()) {
        frontSprite_ = engine::Sprite::create(front);
        if (frontSprite_) {
            frontSprite_->setAnchorPoint(engine::Point(0.5f, 0));
            frontSprite_->setPosition(frontSprite_->getContentSize().width / 2, 0);
            contentLayer_->addChild(frontSprite_, kFrontZ);
        }
    }
    const int look = kind ? kind->aType : 0;
    if (buildingSprite_ && (look == kLookDog || look == kLookCat)) {
        const engine::Size box = GameMapUtil::getContentSize(getTileWidth(), getTileHeigth());
        buildingSprite_->setPosition(box.width / 2 - kPetPictureShift, 0);
    } else if (buildingSprite_ && look == kLookHorse) {
        buildingSprite_->setAnchorPoint(engine::Point(0, 0));
        buildingSprite_->setPosition(0, 0);
    }
    refreshAnimalInfo();
}

void AnimalBuildLayer::showCreateImage(int state) {
    BuildingLayer::showCreateImage(state);
    if (buildingSprite_)
        buildingSprite_->setVisible(false);
    if (frontSprite_)
        frontSprite_->setVisible(false);
}

void AnimalBuildLayer::showCreateFinishAni() {
    BuildingLayer::showCreateFinishAni();
    if (buildingSprite_)
        buildingSprite_->setVisible(true);
    if (frontSprite_)
        frontSprite_->setVisible(true);
}

void AnimalBuildLayer::showInEditAni() {
    BuildingLayer::showInEditAni();
    if (!isPoultry())
        return;
    // Walks a copy, so a figure whose change of status alters the list cannot break the loop.
    for (const engine::RefPtr<AnimalSprite>& sprite : std::vector(sprites_))
        sprite->enterEditStatus();
}

void AnimalBuildLayer::showNormalAni() {
    BuildingLayer::showNormalAni();
    if (!isPoultry())
        return;
    for (const engine::RefPtr<AnimalSprite>& sprite : std::vector(sprites_))
        sprite->enterNormalStatus();
}

// refreshAnimalInfo compares list lengths, so this makes figures again after onExit has emptied
// the list and does nothing when they are all there.
void AnimalBuildLayer::onEnter() {
    BuildingLayer::onEnter();
    // Back on the map (the end of edit mode puts a house down anew): its pets come out again.
    if (!isPoultry())
        refreshAnimalInfo();
}

void AnimalBuildLayer::onExit() {
    // The pets stand in the map's entity layer: they go with their house.
    if (!isPoultry()) {
        // Keeps the house alive while its pets are released, whatever references to it they give
        // up.
        engine::RefPtr<AnimalBuildLayer> keep(this);
        releaseAnimals();
    }
    BuildingLayer::onExit();
}

// Loaded on the first request and then shared, so the animal asked for makes no difference. A
// failed load leaves the member null, and the next call tries again.
KPXMovieClipStage* AnimalBuildLayer::getAnimalStage(Animal* /*animal*/) {
    if (!isPoultry())
        return nullptr;
    if (!poultryStage_) {
        FeedAnimalConfig* kind = getAnimalConfig();
        if (!kind)
            return nullptr;
        poultryStage_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(kind->getAni(), true);
        if (poultryStage_) {
            poultryStage_->setPosition(0, 0);
            contentLayer_->addChild(poultryStage_.get());
        }
    }
    return poultryStage_.get();
}

// --- Animals --------------------------------------------------------------------------------------

AnimalSprite* AnimalBuildLayer::getAnimalByOid(int oid) const {
    for (const engine::RefPtr<AnimalSprite>& sprite : sprites_) {
        if (sprite->getAnimal() && sprite->getAnimal()->gid == oid)
            return sprite.get();
    }
    return nullptr;
}

AnimalSprite* AnimalBuildLayer::getAnimalByTxAndTy(int x, int y) const {
    const engine::Point origin = tileOf(getTileX(), getTileY());
    for (const engine::RefPtr<AnimalSprite>& sprite : sprites_) {
        // Poultry hold tiles relative to the pen: in a pen at (10, 20), the figure on (2, 1) is
        // found under map tile (12, 21).
        const engine::Point tile = isPoultry() ? origin + sprite->getTile() : sprite->getTile();
        if (sameTile(tile, tileOf(x, y)))
            return sprite.get();
    }
    return nullptr;
}

// The tile must be in the figures' own frame, relative for poultry and on the map for pets.
// Figures of other houses are not looked at.
bool AnimalBuildLayer::isTaken(const engine::Point& tile) const {
    return std::any_of(sprites_.begin(), sprites_.end(), [&](const engine::RefPtr<AnimalSprite>& sprite) {
        return sameTile(sprite->getTile(), tile);
    });
}

engine::Point AnimalBuildLayer::getNullPositionForAnimal() {
    const int w = getTileWidth(), h = getTileHeigth();
    if (isPoultry()) {
        FeedAnimalConfig* kind = getAnimalConfig();
        const bool edges = kind && kind->aType == kLookChicken;
        std::vector<engine::Point> free;
        // In a pen of 3 by 3 this leaves four tiles, (1, 1) to (2, 2), or seven for the look that
        // may use the edges.
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < h; ++j) {
                // The two back corners stay clear, and the first row and column unless the look may.
                if ((i == 0 && j == 0) || (i == w - 1 && j == 0) || (!edges && (i == 0 || j == 0)))
                    continue;
                if (!isTaken(tileOf(i, j)))
                    free.push_back(tileOf(i, j));
            }
        }
        // A full pen is not reported as a failure: the default point is returned and
        // addAnimalSprite places the figure there.
        if (free.empty())
            return {};
        // The upper bound has to be exclusive: with four free tiles the index must stay within 0
        // to 3.
        return free[static_cast<std::size_t>(
            GameData::getInstance()->randomValue(0, static_cast<int>(free.size())))];
    }
    const int x0 = getTileX(), y0 = getTileY();
    mox::GridLayer* map = grid();
    auto fits = [&](int x, int y) { return !isTaken(tileOf(x, y)) && map && map->canWalk(x, y); };
    // Pets take the first tile that fits, in a fixed order. For a house of 3 by 3 at (10, 20) this
    // loop tries x 14 with y 24 down to 22, and the next one y 24 with x 13 down to 12. Both lines
    // lie one tile clear of the footprint, which ends at 12 and 22.
    for (int y = y0 + h + 1; y >= y0 + 2; --y) {
        if (fits(x0 + w + 1, y))
            return tileOf(x0 + w + 1, y);
    }
    for (int x = x0 + w; x >= x0 + 2; --x) {
        if (fits(x, y0 + h + 1))
            return tileOf(x, y0 + h + 1);
    }
    // Next come the footprint's own first column and first row, here (10, 20) to (10, 22) and then
    // (11, 20) to (12, 20), where the grid lets a pet walk.
    for (int y = y0; y <= y0 + h - 1; ++y) {
        if (fits(x0, y))
            return tileOf(x0, y);
    }
    for (int x = x0 + 1; x <= x0 + w - 1; ++x) {
        if (fits(x, y0))
            return tileOf(x, y0);
    }
    // The last resort is the house's own tile, free or not, so several pets can end up on it. It
    // is also the answer when there is no grid.
    return tileOf(x0, y0);
}

void AnimalBuildLayer::addAnimalSprite(AnimalSprite* sprite) {
    if (!sprite)
        return;
    // Asked before the figure joins the list, or the tile it already carries would count as taken.
    const engine::Point tile = getNullPositionForAnimal();
    sprite->setTile(tile);
    sprites_.emplace_back(sprite);
    const engine::Size tileSize = GameMapUtil::getTileSize();
    if (isPoultry()) {
        sprite->setPosition(getLocalPosition(static_cast<int>(tile.x), static_cast<int>(tile.y),
                                             tileSize.width / 2, AnimalPoulSprite::kStandHeight));
        contentLayer_->addChild(sprite, kAnimalZ);
        return;
    }
    sprite->setPosition(GameMapUtil::layerLocationFromTilePos(tile));
    MoveAbleManager::getInstance()->addMoveAnimal(sprite);
    sprite->setZOrder(GameMapUtil::getZOrder(engine::Rect(tile.x, tile.y, 1, 1)));
    if (mox::GridLayer* map = grid())
        map->addMoveAnimal(sprite);
    engine::Sprite* bowl = engine::Sprite::create(kFirstBowlPicture);
    // An empty sprite replaces a missing picture because refreshFoodView uses the entry without a
    // null test.
    if (!bowl)
        bowl = engine::Sprite::create();
    bowls_.push_back(bowl);
    contentLayer_->addChild(bowl, kBowlZ);
    refreshFoodView(static_cast<int>(sprites_.size()) - 1, false);
}

// Equal counts end the call at once, without re-binding. Otherwise figures are matched to records
// by position: with three animals and two figures, the first two are bound again and the third
// gets a new one.
void AnimalBuildLayer::refreshAnimalInfo() {
    Building* building = getBuilding();
    if (!building || !building->aniList || building->aniList->count() == sprites_.size())
        return;
    for (std::size_t i = 0; i < building->aniList->count(); ++i) {
        auto* animal = dynamic_cast<Animal*>(building->aniList->objectAtIndex(i));
        if (!animal)
            continue;
        if (i < sprites_.size()) {
            sprites_[i]->initWithAnimal(animal, this);
            continue;
        }
        engine::RefPtr<AnimalSprite> sprite = AnimalSprite::createAnimalSprite(animal->getConfig());
        if (!sprite)
            continue;  // a kind without a row has no figure
        sprite->initWithAnimal(animal, this);
        addAnimalSprite(sprite.get());
    }
}

// --- Bowls ----------------------------------------------------------------------------------------

engine::Point AnimalBuildLayer::getFoodPositionByType(int aType, int bowl) {
    // Out-of-range numbers are pulled in: -1 uses place 0, and 4 uses place 2.
    const auto place = static_cast<std::size_t>(std::clamp(bowl, 0, kPlacedBowls - 1));
    switch (aType) {
        case kLookDog:
            return kDogBowls[place];
        case kLookCat:
            return kCatBowls[place];
        default:
            return kOtherBowls[place];
    }
}

std::string AnimalBuildLayer::getFoodPicture(int aType, bool hasFood) {
    switch (aType) {
        case kLookDog:
            return hasFood ? "var/animal/tool/1_full.png" : "var/animal/tool/1_empty.png";
        case kLookCat:
            return hasFood ? "var/animal/tool/2_full.png" : "var/animal/tool/2_empty.png";
        case kLookHorse:
            return "var/animal/tool/3_full.png";
        default:
            return {};
    }
}

void AnimalBuildLayer::refreshFoodView(int bowl, bool effect) {
    FeedAnimalConfig* kind = getAnimalConfig();
    Building* building = getBuilding();
    if (!kind || kind->type != kPetType || bowl < 0 || bowl >= static_cast<int>(bowls_.size()))
        return;
    engine::Sprite* sprite = bowls_[static_cast<std::size_t>(bowl)];
    const bool hasFood = building && building->hasDogFood(bowl);
    const engine::Point place = getFoodPositionByType(kind->aType, bowl);
    sprite->setVisible(kind->aType != kLookHorse || hasFood);
    sprite->setAnchorPoint(engine::Point(0, 0));
    sprite->setPosition(place);
    if (const std::string picture = getFoodPicture(kind->aType, hasFood); !picture.empty()) {
        if (engine::Texture2D* texture = zelkGetTexture(picture))
            sprite->setTexture(texture);
    }
    if (!effect)
        return;
    if (CommandEffectLayer* pop = CommandEffectLayer::create(CommandEffectLayer::kPriority)) {
        pop->showEffect(kFilledEffect);
        pop->setPosition(place + engine::Point(-kEffectShift, kEffectShift));
        contentLayer_->addChild(pop, kEffectZ);
    }
}

// Tiles are sought one pet at a time, and the pet's present tile counts as taken, so a pet already
// standing on the first choice is offered a later one.
void AnimalBuildLayer::callBackAnim() {
    AudioManager::getInstance()->addSoundToList(kWhistleSound);
    for (const engine::RefPtr<AnimalSprite>& sprite : std::vector(sprites_)) {
        if (auto* pet = dynamic_cast<AnimalPetSprite*>(sprite.get()))
            pet->callBack(getNullPositionForAnimal());
    }
}

void AnimalBuildLayer::setIndexInEat(int bowl) {
    // Bowl 3 adds the value 8 to the mask; promising it twice changes nothing. The range test
    // keeps the shift within the 32 bits, beyond which it would be undefined.
    if (bowl >= 0 && bowl < kReservableBowls)
        reservedBowls_ |= std::uint32_t{1} << bowl;
}

void AnimalBuildLayer::setIndexUnEat(int bowl) {
    if (bowl >= 0 && bowl < kReservableBowls)
        reservedBowls_ &= ~(std::uint32_t{1} << bowl);
}

bool AnimalBuildLayer::indexInEat(int bowl) const {
    return bowl >= 0 && bowl < kReservableBowls && (reservedBowls_ & (std::uint32_t{1} << bowl)) != 0;
}

// Looks without promising: the caller has to follow with setIndexInEat, or the next pet is given
// the same bowl. With food in bowls 1 and 2 and bowl 1 promised, the answer is 2.
int AnimalBuildLayer::getCanEatIndex() const {
    Building* building = getBuilding();
    if (!building)
        return -1;
    for (int bowl = 0; bowl < static_cast<int>(bowls_.size()) && bowl < kReservableBowls; ++bowl) {
        if (!indexInEat(bowl) && building->hasDogFood(bowl))
            return bowl;
    }
    return -1;
}
