// The animal buildings' pens of poultry: the tap that picks an animal, feeding it by the drag of its
// food and collecting its produce by the drag of the tool.
#include "engine/base/RefPtr.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/FeedAnimalConfig.h"
#include "model/ItemConfig.h"
#include "model/Player.h"
#include "state/ScreenSeams.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalBuildManager.h"
#include "world/AnimalSprite.h"
#include "world/HomeLayer.h"
#include "world/KindSupport.h"

// Handles taps and drags on a pen of poultry. A tap resolves to one sprite, the tutorial's animal
// taking precedence over the touch point, and opens the operate layer for that animal's gid;
// without an animal record it leads to the shop or to the operate layer with id 0. A dragged item
// comes with an animal's id, and that animal's status decides whether the item feeds or collects.
// Feeding passes through the material gate and finishes in a callback, so its conditions are
// tested twice.
void AnimalBuildManager::clickPen(AnimalBuildLayer* pen, const engine::Point& touch) {
    TutoLayerSeam* tutorial = TutoLayerSeam::get();
    AnimalSprite* picked = nullptr;
    if (tutorial->targetAnimalOid >= 1) {
        // The tutorial's animal, wherever the finger touched.
        picked = pen->getAnimalByOid(tutorial->targetAnimalOid);
    } else {
        const engine::Point at = pen->getContentLayer()->convertToNodeSpace(touch);
        for (const engine::RefPtr<AnimalSprite>& sprite : pen->getAnimalSpList()) {
            if (sprite->boundingBox().containsPoint(at)) {
                picked = sprite.get();
                break;
            }
        }
        if (!picked)
            picked = pen->getAnimalSpList().front().get();
    }
    HomeLayer* screen = kindsupport::home();
    if (picked && picked->getAnimal()) {
        if (picked->getConfig())
            AnimalSprite::playSound(picked->getConfig()->aType);
        if (screen)
            screen->showOperateLayer(pen, getOptList(pen), picked->getAnimal()->gid);
        if (tutorial->subStage == kTutorialTapStage && tutorial->stepId == kTutorialTapStep)
            tutorial->next(false);
        return;
    }
    FeedAnimalConfig* kind = pen->getAnimalConfig();
    if (kind && kind->checkNumLimit(1) && pen->getBuilding()->checkCapacityEnough(1))
        openShowView(pen);
    else if (screen)
        screen->showOperateLayer(pen, getOptList(pen), 0);
}

int AnimalBuildManager::feedInPen(AnimalBuildLayer* pen, ItemConfig* item, int animalObjectId) {
    AnimalSprite* sprite = pen->getAnimalByOid(animalObjectId);
    Animal* animal = sprite ? sprite->getAnimal() : nullptr;
    FeedAnimalConfig* kind = animal ? animal->getConfig() : nullptr;
    // An id that is not in the pen, or an animal without its config, ends here, so the code below
    // can read both pointers.
    if (!animal || !kind)
        return kNothingDone;
    if (animal->status == Animal::kHungry && kind->eatcid == item->gid) {
        // The gate may go ahead later, after a purchase: by then the animal may have been fed or the
        // pen gone.
        kindsupport::DeferredTarget target(pen);
        // The callback holds its own reference, so the sprite can still be asked for its animal
        // and house even if the pen has dropped it meanwhile.
        engine::RefPtr<AnimalSprite> keepSprite(sprite);
        return ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
            kindsupport::oneItem(kind->eatcid, 1),
            [target, keepSprite](int result) {
                Animal* hungry = keepSprite->getAnimal();
                // Another drag can have fed the animal while a purchase was open; its status is
                // then no longer kHungry, and the late callback must not feed it again.
                if (result < 1 || !target.stillShown() || keepSprite->getHouse() != target.layer() ||
                    !hungry || hungry->status != Animal::kHungry)
                    return;
                if (getInstance()->feedAnimal(target.layer(), keepSprite.get(), 0) == kDone)
                    kindsupport::playSound(kFeedSound);
            },
            0, false);
    }
    // Collecting needs no gate: the item only has to be the tool named by the pen's own config.
    if (animal->status == Animal::kReady && pen->getConfig() && item->gid == pen->getConfig()->tool)
        return collectAnimal(pen, sprite);
    return kNothingDone;
}
