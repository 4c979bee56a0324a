#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "world/BuildingLayer.h"

namespace engine {
class Sprite;
}
class Animal;
class AnimalSprite;
class FeedAnimalConfig;
class KPXMovieClipStage;

// The map object of an animal building (building table type 1): its picture (with the front of its
// fence, "var/build/image/<id>_1.png", above the animals when there is one), its animals and, for a
// pet house, one food bowl per pet. The first kind its row lists decides what lives in it: poultry
// (kind type 1) stand on the pen's tiles and play in one clip file shared by the pen; pets walk the
// farm from the tiles around the house, registered with the mover list, and eat from the bowls.
//
// The house owns its figures. When it leaves the map, or redraws its picture, its pets leave the map
// and the mover list with it and every figure forgets it.
class AnimalBuildLayer : public BuildingLayer {
public:
    static constexpr int kPoultry = 1;
    static constexpr int kPetType = 2;
    // Looks (aType) that move the picture: 1 and 2 this far left of the footprint's middle, 3 to the
    // corner.
    static constexpr float kPetPictureShift = 20;
    static constexpr int kFrontZ = 100000;
    static constexpr int kAnimalZ = 1;
    static constexpr int kBowlZ = 1;
    static constexpr int kEffectZ = 2;
    // Bowls have places for three; the fourth on share the third one's. Only bowls 0 to 31 can be
    // promised to a pet on its way.
    static constexpr int kPlacedBowls = 3;
    static constexpr int kReservableBowls = 32;
    // The bowl's filled pop-up stands this far left of and above its place.
    static constexpr float kEffectShift = 20;
    static constexpr int kFilledEffect = 1;
    static constexpr const char* kWhistleSound = "whistle.mp3";
    static constexpr const char* kFirstBowlPicture = "var/animal/tool/1_full.png";

    static AnimalBuildLayer* create();
    ~AnimalBuildLayer() override;

    void showImage() override;
    void showCreateImage(int state) override;
    void showCreateFinishAni() override;
    void showInEditAni() override;
    void showNormalAni() override;
    // The pets leave the map with their house and come back with it.
    void onEnter() override;
    void onExit() override;

    // The kind of the first animal the row lists (null without one), and its type: 1 poultry, else
    // pets.
    FeedAnimalConfig* getAnimalConfig() const;
    int getAnimalType() const { return animalType_; }
    // Poultry: the pen's shared clip file, loaded once into the picture; pets: null.
    KPXMovieClipStage* getAnimalStage(Animal* animal);

    AnimalSprite* getAnimalByOid(int oid) const;
    // The figure standing on a map tile.
    AnimalSprite* getAnimalByTxAndTy(int x, int y) const;
    const std::vector<engine::RefPtr<AnimalSprite>>& getAnimalSpList() const { return sprites_; }

    // A free tile for an animal (poultry: relative to the pen's origin; pets: a map tile).
    engine::Point getNullPositionForAnimal();
    // Places a figure on a free tile and takes it into the list (a pet also onto the map, the mover
    // list and with a bowl of its own).
    void addAnimalSprite(AnimalSprite* sprite);
    // Makes or re-binds a figure for every animal of the record.
    void refreshAnimalInfo();
    // Shows bowl i as the record's food bits say (pet houses of type 2 only), with the filled pop-up
    // when asked.
    void refreshFoodView(int bowl, bool effect);
    // The place of a bowl in the picture, by look.
    static engine::Point getFoodPositionByType(int aType, int bowl);
    // The picture of a bowl by look and food; empty where the look keeps the bowl's picture (the look
    // 3 shows a bowl only while it holds food).
    static std::string getFoodPicture(int aType, bool hasFood);
    // The whistle: every pet comes home.
    void callBackAnim();

    // Bowls promised to a pet on its way.
    void setIndexInEat(int bowl);
    void setIndexUnEat(int bowl);
    bool indexInEat(int bowl) const;
    // The first bowl, in bowl order, that holds food and is not promised; -1 for none.
    int getCanEatIndex() const;

    engine::Sprite* getBuildingSprite() const { return buildingSprite_; }
    engine::Sprite* getFrontSprite() const { return frontSprite_; }
    const std::vector<engine::Sprite*>& getBowlSprites() const { return bowls_; }

protected:
    AnimalBuildLayer();
    friend class engine::Layer;

private:
    bool isPoultry() const { return animalType_ == kPoultry; }
    bool isTaken(const engine::Point& tile) const;
    // Every figure forgets the house; pets also leave the map and the mover list.
    void releaseAnimals();

    int animalType_ = 0;
    std::vector<engine::RefPtr<AnimalSprite>> sprites_;
    std::vector<engine::Sprite*> bowls_;  // children of the content layer
    std::uint32_t reservedBowls_ = 0;
    engine::Sprite* buildingSprite_ = nullptr;  // children of the content layer
    engine::Sprite* frontSprite_ = nullptr;
    engine::RefPtr<KPXMovieClipStage> poultryStage_;
};
