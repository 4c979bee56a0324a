#pragma once

// The buildings' farm for the animal tests: the pens, pet houses and their figures of a sample player,
// the drag-to-operate overlay's strip and the animals' sounds. Each test starts with the looks'
// sound times forgotten (they otherwise live as long as the process).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "model/Animal.h"
#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "model/SystemConfig.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/BuildingsFixture.h"
#include "ui/ItemNameWithNum.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalBuildManager.h"
#include "world/AnimalPetSprite.h"
#include "world/AnimalPoulSprite.h"
#include "world/AnimalSprite.h"
#include "world/AnimalStatusBar.h"
#include "world/ItemSelectListLayer.h"
#include "world/OperateLayer.h"

namespace animals_test {

// Sample ids.
constexpr int kChicken = 20000;
constexpr int kPuppy = 20004;
constexpr int kPony = 20006;
constexpr int kRetriever = 20009;
constexpr int kChickenFeed = 301;
constexpr int kPetFood = 303;
constexpr int kEgg = 201;
constexpr int kCollectTool = 904;
constexpr int kWhistle = 110010;
constexpr int kCoopKind = 10001;
// The rich farm's coop (53, 57) with chickens 131 hungry, 132 eating, 133 ready; its pet house
// (44, 56) with a hungry puppy 143, an eating retriever 144, a ready puppy 145 and bowl 0 filled; its
// stable (53, 45) with ponies 160-162 and bowls 0 and 2 filled.
constexpr int kRichCoop = 130;
constexpr int kRichPetHouse = 142;
constexpr int kRichStable = 159;
// The new farm's coop (53, 57), waiting to be opened, without chickens.
constexpr int kNewCoop = 5;

class AnimalsFixture : public buildings_test::BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        AnimalSprite::forgetSoundTimes();
    }
    // The farm, with the map grid and the home screen ticked every frame as the root layer ticks them.
    // The farm's visitors and wild animals stay away: these tests watch the animals alone.
    mox::Player* loadFarm(const std::string& name) {
        mox::Player* player = BuildingsFixture::loadFarm(name);
        tickQuietly();
        return player;
    }

    AnimalBuildLayer* houseOf(int oid) const { return dynamic_cast<AnimalBuildLayer*>(layerOf(oid)); }
    static FeedAnimalConfig* kind(int gid) { return GameConfig::getRow<FeedAnimalConfig>(gid); }
    static engine::Array* items(const std::vector<int>& ids) {
        engine::Array* list = engine::Array::create();
        for (int id : ids)
            list->addObject(GameConfig::getRow<ItemConfig>(id));
        return list;
    }
    // Gives the host exactly n of an item.
    void holdExactly(int item, int n) { host_->addItems(item, n - host_->getItems(item), false); }

    // The map tile an animal stands on (a poultry animal's counts from its pen's origin).
    engine::Point mapTileOf(AnimalBuildLayer* house, AnimalSprite* animal) const {
        if (house->getAnimalType() == AnimalBuildLayer::kPoultry)
            return engine::Point(static_cast<float>(house->getTileX()),
                                 static_cast<float>(house->getTileY())) +
                   animal->getTile();
        return animal->getTile();
    }
    engine::Point screenOfAnimal(AnimalBuildLayer* house, AnimalSprite* animal) const {
        const engine::Point tile = mapTileOf(house, animal);
        return screenOf(static_cast<int>(tile.x), static_cast<int>(tile.y));
    }

    // The middle of a strip cell of the open overlay on screen.
    engine::Point cellOf(int index) const {
        OperateLayer* overlay = home_->getOperateLayer();
        EXPECT_NE(overlay, nullptr);
        ItemNameWithNum* cell = overlay->getStrip()->getCells().at(static_cast<std::size_t>(index));
        return overlay->getStrip()->convertToWorldSpace(
            cell->getPosition() +
            engine::Point(cell->getContentSize().width / 2, cell->getContentSize().height / 2));
    }
    // Presses the overlay's cell and drags its icon over the points, then lifts the finger.
    void dragItem(int cell, const std::vector<engine::Point>& over) {
        touchBegan(cellOf(cell));
        for (const engine::Point& at : over)
            touchMoved(at);
        touchEnded(over.empty() ? cellOf(cell) : over.back());
    }

    // The queued texts of one command number.
    static std::vector<std::string> queuedOf(int type) {
        std::vector<std::string> texts;
        const std::string prefix = std::to_string(type) + "|";
        for (const std::string& text : queued()) {
            if (text.rfind(prefix, 0) == 0)
                texts.push_back(text);
        }
        return texts;
    }
    // Sounds played so far whose names hold the text.
    std::size_t soundsWith(const std::string& name) {
        stepFrames(3);
        std::size_t count = 0;
        for (const std::string& call : audio_->calls())
            count += call.find(name) != std::string::npos ? 1 : 0;
        return count;
    }

    // Frames until the condition holds (bounded): true when it did.
    bool stepUntil(const std::function<bool()>& done, double seconds = 30) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30) && !done(); ++frame)
            stepFrames(1);
        return done();
    }
    static std::string clipOf(AnimalSprite* animal) {
        return animal->getClip() ? animal->getClip()->getName() : "";
    }
};

}  // namespace animals_test
