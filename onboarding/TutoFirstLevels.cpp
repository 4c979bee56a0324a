/*
 * Plays the tutorial scripts of levels 1 to 3 and finds where a returning player picks them up. A
 * level's check reads the host's counters and buildings, stores a sub-stage and a step in the
 * TutoLayer and passes its show function to start(); a finished level leaves sub-stage 0 and
 * starts nothing. The show function sets up just the step in stepId: guide, camera, arrow and
 * which touches count. The position in the script lives in the layer alone, so the numbers used by
 * the checks and by the steps must be changed together. Steps 36, 109 and 207 end the scripts.
 */
#include "onboarding/TutoFirstLevels.h"

#include <cmath>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "onboarding/ChangeFarmNameView.h"
#include "onboarding/TutoDialogInfo.h"
#include "onboarding/TutoLayer.h"
#include "onboarding/TutoSteps.h"
#include "state/GameData.h"
#include "ui/WindowManager.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MapScrollView.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

constexpr int kCastle = 1000;
constexpr int kGranary = 1001;
constexpr int kWarehouse = 1002;
constexpr int kFarmland = 10000;
constexpr int kCoop = 10001;
constexpr int kBakery = 10008;
constexpr int kFeedMill = 10009;

// Operation counters.
constexpr int kHarvests = 1;
constexpr int kSeedings = 18;
constexpr int kRenames = 19;
constexpr int kFeedings = 21;
constexpr int kCollections = 2;
// Read with a building kind as second argument, so it counts the productions of that kind.
constexpr int kProductions = 11;

// The checks' values for "this level's script is done".
constexpr int kLevel1Done = 99;
constexpr int kLevel2Done = 199;
constexpr int kLevel3Done = 299;
constexpr int kFarmlandOfLevel3 = 6;  // the sixth field stands; the seventh is bought in the script
constexpr int kFirstVisitorOrderRow = 1;

constexpr float kZoomAtStart = 0.3f;
constexpr float kGuideWidth = 113;
constexpr float kGuideHeight = 201;

using namespace tuto_steps;

// What the renovation steps of one building differ in.
struct Renovation {
    int kind;
    int guideDx, guideDy;  // the guide stands this far from the building
    int viewDx, viewDy;    // where the camera looks while pointing
    float arrowDy;         // the arrow over the building, above its base
    bool glide;
};

// All lines are queued before next(), which goes on to a following step when called with nothing
// to show. The two numbers are the background kind and the speaker: 5, 0 has no speaker, 2, 3 is
// the minister.
void startStory(TutoLayer& layer) {
    layer.touchMode = TutoLayer::kTouchesClaimed;
    layer.recordCurOptToServer();
    queue(layer, "TutoDialog:1_1", 5, 0);
    queue(layer, "TutoDialog:1_2", 0, 0);
    queue(layer, "TutoDialog:1_3", 0, 0);
    queue(layer, "TutoDialog:1_4", 2, 3);
    queue(layer, "TutoDialog:1_5", 2, 3);
    queue(layer, "TutoDialog:1_6", 1, 0);
    layer.next(false);
}

// The guide appears at tile 58, 56 and walks to 58, 58 in one second while a black screen fades
// out in the same second. The end of the walk calls npcMoveActionFinish(), so taps have to wait
// until then.
void guideWalksIn(TutoLayer& layer) {
    emptyDialogs(layer);
    mox::GridLayer* map = grid();
    if (MapScrollView* view = map ? map->getScrollView() : nullptr)
        view->setZoomScale(kZoomAtStart);
    layer.createNpcMovie(0, 58, 56);
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* black =
        engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, screen.width, screen.height);
    black->runAction(engine::FadeOut::create(1));
    layer.dialogNode->addChild(black);
    if (layer.npcNode) {
        // The depth is that of the tile the walk ends on, set once before the walk starts.
        layer.npcNode->setZOrder(GameMapUtil::getZOrder(engine::Rect(58, 58, 1, 1)));
        const engine::Point to = GameMapUtil::getLeftBottomPoint(engine::Rect(58, 58, 1, 1));
        layer.npcNode->runAction(engine::Sequence::create(
            {engine::MoveTo::create(1, to),
             engine::CallFuncN::create([&layer](engine::Node* node) { layer.npcMoveActionFinish(node); })}));
    } else {
        // Without the guide there is no walk whose end could carry the script on, so it ends here
        // instead of waiting for good.
        layer.initTutoStatus();
        return;
    }
    zoomOnto(58, 57, 1);
    layer.touchAction = TutoLayer::kTapWaits;
}

void tapTheGuide(TutoLayer& layer) {
    emptyDialogs(layer);
    layer.touchAction = TutoLayer::kTapInRect;
    layer.createNpcMovie(1, 0, 0);
    if (!layer.npcNode)
        return;
    // Read after createNpcMovie(), which must come first. The tap area is a snapshot in screen
    // coordinates: it does not follow the guide if the map moves while the step waits.
    const engine::Point at = GameMapUtil::mapPositionToScreenPosition(layer.npcNode->getPosition());
    layer.allowedRect = engine::Rect(at.x, at.y, kGuideWidth, kGuideHeight);
    layer.dialogNode->addChild(layer.createJT(
        at + engine::Point(kGuideWidth * 0.5f * kTutorialZoom + 10, kGuideHeight * kTutorialZoom + 70), 0));
}

// Sets only the tap action itself; the touch mode stays that of the step before unless the caller
// changes it after the call.
void showMovie(TutoLayer& layer, int n) {
    emptyDialogs(layer);
    layer.dialogNode->addChild(layer.createShowMovieClipDialog(n));
    layer.touchAction = TutoLayer::kTapWaits;
}

// The host's fields with a crop (or without one), in building-list order.
std::vector<int> fields(bool withCrop) {
    std::vector<int> oids;
    mox::Player* player = host();
    if (!player || !player->buildList)
        return oids;
    for (engine::Ref* object : *player->buildList) {
        auto* building = dynamic_cast<Building*>(object);
        // The comparison serves both questions: with fields of productCID 0, 5 and 0, true gives
        // the second and false the first and third.
        if (building && building->cid == kFarmland && (building->productCID > 0) == withCrop)
            oids.push_back(building->gid);
    }
    return oids;
}

// Every field of the kind becomes a target of the tap, but the arrow shows only the first one.
void pointAtFields(TutoLayer& layer, bool withCrop) {
    layer.targetOids = fields(withCrop);
    mox::Player* player = host();
    Building* first =
        layer.targetOids.empty() || !player ? nullptr : player->getBuildByOid(layer.targetOids[0]);
    if (!first) {
        // No field of the kind: nothing to do here, the script goes on.
        layer.next(false);
        // Leaves at once, so that the modes below do not overwrite what next() has set up for the
        // following step.
        return;
    }
    // The two arrows live in different places: over a crop it is a child of dialogNode at a screen
    // position, over a bare field it hangs on the building, which is why step 10 has to take it
    // off there.
    if (withCrop) {
        const engine::Point centre =
            GameMapUtil::getScreenPositionByTileRect(engine::Rect(first->tx, first->ty, 1, 1), 1);
        layer.dialogNode->addChild(layer.createJT(centre + engine::Point(15, kArrowAboveTap), 0));
    } else {
        arrowOn(first, 40, 90);
    }
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
}

// Touches pass the tutorial layer while the window is open. Its priority is derived from the
// layer's: a layer at -100 gives the window -1100. Nothing here calls next(), so the step lasts
// until something outside this function moves it on.
void openNameWindow(TutoLayer& layer) {
    emptyDialogs(layer);
    ChangeFarmNameView* view = ChangeFarmNameView::create(layer.getTouchPriority() - 1000);
    WindowManager::getInstance()->addWindow(view);
    layer.subStage = 3;
    layer.touchMode = TutoLayer::kTouchesPass;
}

// The offsets count from the building's origin tile: with the granary's 3, 1 and a building at 50,
// 40 the guide stands at 53, 41.
void sayBeside(TutoLayer& layer, const Building& building, const Renovation& how, const char* key) {
    guideAt(layer, building.tx + how.guideDx, building.ty + how.guideDy, key);
}

// Uses only the kind and arrowDy of the row. The castle's steps place guide and camera themselves
// and therefore pass zeros for the other numbers.
void pointAtRenovation(TutoLayer& layer, const Building& building, const Renovation& how) {
    layer.targetCid = how.kind;
    arrowOn(&building, pixelsOf(building).width / 2, how.arrowDy);
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
}

// The three renovations follow one pattern of four steps: tap for the repair, countdown, tap for
// the gift box, closing words. The castle has 12-15, the granary 16-19 and the warehouse 20-23;
// the last two share their cases.
void level1Step(TutoLayer& layer) {
    const Renovation granary{kGranary, 3, 1, -3, -3, 400, true};
    const Renovation warehouse{kWarehouse, 4, 2, -3, -3, 400, true};
    switch (layer.stepId) {
        case 1:
            startStory(layer);
            break;
        case 2:
            guideWalksIn(layer);
            break;
        case 3:
            tapTheGuide(layer);
            break;
        case 4:
            layer.recordCurOptToServer();
            layer.touchAction = TutoLayer::kTapAdvances;
            emptyDialogs(layer);
            queue(layer, "TutoDialog:4_1", 3, 1);
            queue(layer, "TutoDialog:4_2", 3, 1);
            queue(layer, "TutoDialog:4_3", 3, 1);
            layer.next(false);
            break;
        case 5:
            showMovie(layer, 1);
            break;
        case 6:
            emptyDialogs(layer);
            layer.recordCurOptToServer();
            guideAt(layer, 65, 60, "TutoDialog:6_1");
            // The map jumps without a glide and before pointAtFields(), because the arrow over a
            // crop is placed by the screen position its field has at that moment.
            layer.moveMapToCenter(engine::Rect(64, 59, 1, 1), false);
            layer.subStage = 1;
            pointAtFields(layer, true);
            break;
        case 7:
            emptyDialogs(layer);
            layer.moveMapToCenter(engine::Rect(64, 59, 1, 1), false);
            // From here on the stage matches level1Check(), which resumes a player who has
            // harvested but not sown at 2, step 7.
            layer.subStage = 2;
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            guideAt(layer, 65, 60, "TutoDialog:7_1");
            break;
        case 8:
            showMovie(layer, 2);
            break;
        case 9:
            layer.recordCurOptToServer();
            emptyDialogs(layer);
            guideAt(layer, 0, 0, "TutoDialog:9_1");
            pointAtFields(layer, false);
            break;
        case 10: {
            emptyDialogs(layer);
            mox::Player* player = host();
            // targetOids still holds the fields of step 9. When the check resumed straight at step
            // 10, no step has filled it, hence the test for an empty list.
            if (!layer.targetOids.empty() && player)
                removeArrowOn(player->getBuildByOid(layer.targetOids[0]));
            // Sub-stage 0 holds only until step 11, where openNameWindow() sets 3.
            layer.subStage = 0;
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            layer.moveMapToCenter(engine::Rect(64, 59, 1, 1), false);
            hideGuide(layer);
            layer.recordCurOptToServer();
            queue(layer, "TutoDialog:10_1", 3, 1);
            layer.next(false);
            break;
        }
        case 11:
            openNameWindow(layer);
            break;
        case 12: {
            Building* castle = neededBuilding(layer, kCastle);
            // A null means that neededBuilding() has ended the script already. The steps must then
            // return untouched, or they would set modes for a script that no longer runs.
            if (!castle)
                return;
            emptyDialogs(layer);
            layer.checkMapScroolViewStatus();
            layer.recordCurOptToServer();
            guideAt(layer, 63, 53, "TutoDialog:12_1");
            layer.subStage = 4;
            layer.moveMapToCenter(tilesOf(*castle, -2, -2), false);
            // The arrow keeps 200 above the castle's own height: a castle 300 pixels high gets it
            // at 500.
            pointAtRenovation(layer, *castle, {kCastle, 0, 0, 0, 0, pixelsOf(*castle).height + 200, false});
            break;
        }
        case 13: {
            Building* castle = neededBuilding(layer, kCastle);
            if (!castle)
                return;
            guideAt(layer, 0, 0, "TutoDialog:13_1");
            // Touches pass during the countdown, yet a tap does not move the script on.
            modeAndAction(layer, TutoLayer::kTouchesPass, TutoLayer::kTapWaits);
            countdownOn(castle);
            break;
        }
        case 14: {
            Building* castle = neededBuilding(layer, kCastle);
            if (!castle)
                return;
            // The sub-stage is not set here: it is 4 already, from step 12 or from the check,
            // which resumes a finished castle at 4, step 14.
            emptyDialogs(layer);
            guideAt(layer, 63, 53, "TutoDialog:14_1");
            layer.moveMapToCenter(tilesOf(*castle, -2, -2), false);
            pointAtRenovation(layer, *castle, {kCastle, 0, 0, 0, 0, pixelsOf(*castle).height + 200, false});
            break;
        }
        case 15: {
            Building* castle = neededBuilding(layer, kCastle);
            if (!castle)
                return;
            // The granary's stage begins here and not at step 16. The check resumes a granary that
            // needs repair at this step, so a returning player gets the castle's closing words
            // once more before the granary.
            layer.subStage = 5;
            layer.recordCurOptToServer();
            guideAt(layer, 63, 53, "TutoDialog:15_1");
            layer.moveMapToCenter(tilesOf(*castle), false);
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            removeArrowOn(castle);
            break;
        }
        case 16:
        case 20: {
            const Renovation& how = layer.stepId == 16 ? granary : warehouse;
            Building* building = neededBuilding(layer, how.kind);
            if (!building)
                return;
            // Only the warehouse opens its stage in this case; the granary's was opened by step
            // 15.
            if (layer.stepId == 20) {
                layer.recordCurOptToServer();
                layer.checkMapScroolViewStatus();
                layer.subStage = 6;
            }
            emptyDialogs(layer);
            sayBeside(layer, *building, how, layer.stepId == 16 ? "TutoDialog:16_1" : "TutoDialog:20_1");
            layer.moveMapToCenter(tilesOf(*building, how.viewDx, how.viewDy), how.glide);
            pointAtRenovation(layer, *building, how);
            break;
        }
        case 17:
        case 21: {
            const Renovation& how = layer.stepId == 17 ? granary : warehouse;
            Building* building = neededBuilding(layer, how.kind);
            if (!building)
                return;
            modeAndAction(layer, TutoLayer::kTouchesPass, TutoLayer::kTapWaits);
            if (layer.stepId == 17)
                layer.checkMapScroolViewStatus();
            else
                layer.targetCid = how.kind;
            // The granary's countdown has no text of its own and shares the castle's 13_1.
            sayBeside(layer, *building, how, layer.stepId == 17 ? "TutoDialog:13_1" : "TutoDialog:21_1");
            layer.moveMapToCenter(tilesOf(*building), false);
            countdownOn(building);
            break;
        }
        case 18:
        case 22: {
            const bool isGranary = layer.stepId == 18;
            // A copy, because the granary's arrow is lowered from 400 to 300 for the gift box
            // while the shared row must stay as it is.
            Renovation how = isGranary ? granary : warehouse;
            Building* building = neededBuilding(layer, how.kind);
            if (!building)
                return;
            sayBeside(layer, *building, how, isGranary ? "TutoDialog:18_1" : "TutoDialog:22_1");
            if (isGranary) {
                how.arrowDy = 300;
                layer.moveMapToCenter(tilesOf(*building, how.viewDx, how.viewDy), false);
            } else {
                layer.moveMapToCenter(tilesOf(*building), false);
            }
            pointAtRenovation(layer, *building, how);
            break;
        }
        case 19:
        case 23:
            removeArrowOn(hostBuilding(layer.stepId == 19 ? kGranary : kWarehouse));
            guideAt(layer, 0, 0, layer.stepId == 19 ? "TutoDialog:19_1" : "TutoDialog:23_1");
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            break;
        case 24:
            // Also the check's entry for a coop that is built but still in its gift box, so the
            // step relies on nothing from the renovations.
            emptyDialogs(layer);
            hideGuide(layer);
            layer.showCommondDialog(text("TutoDialog:24_1"), 3, 1);
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            break;
        case 25:
        case 26: {
            Building* coop = neededBuilding(layer, kCoop);
            if (!coop)
                return;
            const bool giftBox = layer.stepId == 25;
            emptyDialogs(layer);
            layer.targetOids = {coop->gid};
            // The tap is meant for this one coop by its oid. The warehouse's steps left a kind in
            // targetCid, which is cleared so that it does not remain a second target.
            layer.targetCid = 0;
            if (giftBox)
                layer.recordCurOptToServer();
            else
                layer.moveMapToCenter(tilesOf(*coop), false);
            guideAt(layer, coop->tx + coop->getTW() + 3, coop->ty + coop->getTH(),
                    giftBox ? "TutoDialog:25_1" : "TutoDialog:26_1");
            if (giftBox) {
                layer.moveMapToCenter(tilesOf(*coop), true);
                arrowOn(coop, pixelsOf(*coop).width / 2, 400);
                layer.subStage = 7;
            }
            // Step 25 waits for a tap on the coop itself, while in step 26 any tap goes on.
            modeAndAction(layer, TutoLayer::kTouchesClaimed,
                          giftBox ? TutoLayer::kTapOnBuilding : TutoLayer::kTapAdvances);
            break;
        }
        case 27:
            showMovie(layer, 3);
            break;
        case 28:
            emptyDialogs(layer);
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapInRect);
            pointAtShopButton(layer);
            // A script that runs through keeps stage 7 until here; one resumed at step 26 has 8
            // from the check already.
            layer.subStage = 8;
            removeArrowOn(hostBuilding(kCoop));
            guideAt(layer, 0, 0, "TutoDialog:28_1");
            break;
        case 29:
            emptyDialogs(layer);
            layer.touchMode = TutoLayer::kTouchesPass;
            guideAt(layer, 0, 0, "TutoDialog:29_1");
            break;
        case 30:
            // Steps 30, 32 and 34 leave the choice of the animal to the layer. They are also the
            // steps at which the check resumes stages 9, 10 and 11.
            layer.feedAnimalCheck();
            break;
        case 31:
            emptyDialogs(layer);
            layer.touchMode = TutoLayer::kTouchesPass;
            break;
        case 32:
            layer.speedAnimalCheck();
            break;
        case 33:
            layer.targetAnimalOid = 0;
            showMovie(layer, 4);
            // Set after showMovie(), so that touches pass during this clip; the movies of steps 5,
            // 8 and 27 do not change the mode.
            layer.touchMode = TutoLayer::kTouchesPass;
            break;
        case 34:
            layer.recordCurOptToServer();
            layer.colleckAnimalCheck();
            break;
        case 35:
            layer.targetAnimalOid = 0;
            emptyDialogs(layer);
            guideAt(layer, 0, 0, "TutoDialog:35_1");
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            break;
        case 36:
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

// The guide beside a building of level 2 or 3, the map centred on it.
Building* guideBesideMachine(TutoLayer& layer, int kind, const char* key) {
    Building* building = neededBuilding(layer, kind);
    if (!building)
        return nullptr;
    // The guide stands 4 and 2 tiles from the origin: for a bakery at 60, 50 that is 64, 52.
    const int x = building->tx + 4;
    const int y = building->ty + 2;
    // Without a key the guide only stands there. Step 106 needs this, since its showMovie()
    // empties the dialogs right afterwards.
    if (key)
        guideAt(layer, x, y, key);
    else
        layer.createNpcMovie(1, x, y);
    layer.moveMapToCenter(tilesOf(*building), false);
    return building;
}

// Steps that send the player to the shop: the guide at a tile says the text, the map zooms there and
// the shop button takes the tap.
void sendToShop(TutoLayer& layer, int x, int y, const char* key) {
    guideAt(layer, x, y, key);
    zoomOnto(x, y, 0.5f);
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapInRect);
    pointAtShopButton(layer);
}

// Lets touches through so that the player can use the shop. It never calls next(): the purchase
// has to be noticed elsewhere.
void waitForPurchase(TutoLayer& layer, const char* key) {
    layer.touchMode = TutoLayer::kTouchesPass;
    layer.recordCurOptToServer();
    guideAt(layer, 0, 0, key);
}

void level2Step(TutoLayer& layer) {
    emptyDialogs(layer);
    switch (layer.stepId) {
        case 101:
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            layer.showCommondDialog(text("TutoDialog:101_1"), 3, 1);
            break;
        case 102:
            sendToShop(layer, 62, 56, "TutoDialog:102_1");
            layer.subStage = 101;
            break;
        case 103:
            waitForPurchase(layer, "TutoDialog:103_1");
            break;
        case 104: {
            // Mode and tap action are set ahead of the lookup, so that nothing is written after
            // neededBuilding() has ended the script for want of a bakery.
            layer.touchMode = TutoLayer::kTouchesPass;
            layer.subStage = 102;
            layer.touchAction = TutoLayer::kTapWaits;
            if (Building* bakery = guideBesideMachine(layer, kBakery, "TutoDialog:104_1"))
                countdownOn(bakery);
            break;
        }
        case 105:
            layer.subStage = 103;
            layer.recordCurOptToServer();
            if (!guideBesideMachine(layer, kBakery, "TutoDialog:105_1"))
                return;
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
            layer.targetCid = kBakery;
            break;
        case 106:
            layer.subStage = 104;
            if (!guideBesideMachine(layer, kBakery, nullptr))
                return;
            showMovie(layer, 5);
            break;
        case 107:
            // Stays in stage 104 of step 106. The check has no entry at 107, so a player who
            // leaves here sees the movie of step 106 again.
            guideAt(layer, 0, 0, "TutoDialog:107_1");
            layer.targetCid = kBakery;
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
            break;
        case 108:
            layer.recordCurOptToServer();
            guideAt(layer, 0, 0, "TutoDialog:108_1");
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            break;
        case 109:
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

// The first visitor, hidden while the feed mill and the field are bought, walks in again from now.
void sendFirstVisitorAgain() {
    // The visit restarts at the current second rounded down: 1234.9 becomes 1234, so the start
    // never lies ahead of the clock. Without the visitor's sprite nothing happens.
    if (MoveAbleSprite* visitor =
            MoveAbleManager::getInstance()->getNpcSpBySystemOrderId(kFirstVisitorOrderRow))
        visitor->walkInAgain(static_cast<int>(std::floor(GameData::getInstance()->secondNow())));
}

void level3Step(TutoLayer& layer) {
    // Step 207 puts up nothing of its own and goes straight to the end of the script, so it alone
    // skips the clearing.
    if (layer.stepId != 207)
        emptyDialogs(layer);
    switch (layer.stepId) {
        case 201:
            layer.showCommondDialog(text("TutoDialog:201_1"), 3, 1);
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            break;
        case 202:
            sendToShop(layer, 59, 56, "TutoDialog:202_1");
            layer.subStage = 201;
            break;
        case 203:
            waitForPurchase(layer, "TutoDialog:203_1");
            break;
        case 204:
            layer.showCommondDialog(text("TutoDialog:204_1"), 3, 1);
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            // Opens the field's half of the script; the check returns here once the feed mill
            // stands, so the mill is not offered twice.
            layer.subStage = 202;
            break;
        case 205:
            layer.recordCurOptToServer();
            sendToShop(layer, 59, 56, "TutoDialog:205_1");
            break;
        case 206:
            waitForPurchase(layer, "TutoDialog:206_1");
            break;
        case 207:
            sendFirstVisitorAgain();
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

bool finished(const Building& building) {
    return building.canFinishBuildingCreate();
}

}  // namespace

// Resumes at the first thing the player has not done yet. The tests stand in the order of the
// script, and each relies on those before it having failed.
void TutoFirstLevels::level1Check(TutoLayer& layer) {
    layer.stepId = 1;
    auto set = [&layer](int stage, int step) {
        layer.subStage = stage;
        layer.stepId = step;
    };
    // The renovations in order: status 9 waits for the repair, a finished one for its gift box;
    // any other status goes on to the next building.
    struct Renovated {
        int kind, stage, repairStep, giftStep;
    };
    constexpr Renovated kRenovations[] = {
        {kCastle, 4, 12, 14}, {kGranary, 5, 15, 18}, {kWarehouse, 6, 20, 22}};
    // Returns true after it has stored stage and step itself, hence the empty branch further down.
    // With the castle done and the granary at status 9 it stores 5, 15. Missing buildings are
    // skipped.
    auto renovationStep = [&]() {
        for (const Renovated& r : kRenovations) {
            Building* building = hostBuilding(r.kind);
            if (!building)
                continue;
            if (building->status == Building::kNeedsRepair) {
                set(r.stage, r.repairStep);
                return true;
            }
            if (finished(*building)) {
                set(r.stage, r.giftStep);
                return true;
            }
        }
        return false;
    };
    Building* coop = hostBuilding(kCoop);
    // No coop and no animal list both count as 0 animals, which leads to step 26, where a missing
    // coop ends the script.
    const int animals = coop && coop->aniList ? static_cast<int>(coop->aniList->count()) : 0;
    // The rule is a plain function pointer, so the lambda passed in must not capture anything.
    auto anyAnimal = [coop](bool (*rule)(const Animal&)) {
        if (!coop || !coop->aniList)
            return false;
        for (engine::Ref* object : *coop->aniList) {
            auto* animal = dynamic_cast<Animal*>(object);
            if (animal && rule(*animal))
                return true;
        }
        return false;
    };
    // The first match wins: with 3 harvests, 1 sowing and no renaming the result is 3, 10,
    // whatever the buildings are like. Moving a test up would skip lessons.
    if (optTimes(kHarvests) == 0)
        set(1, 1);
    else if (optTimes(kSeedings) == 0)
        set(2, 7);
    else if (optTimes(kRenames) == 0)
        set(3, 10);
    else if (renovationStep())
        ;
    else if (coop && coop->status == Building::kBuilt)
        set(7, 24);
    else if (animals <= 2)
        set(8, 26);
    else if (optTimes(kFeedings) <= 2)
        set(9, 30);
    else if (optTimes(kCollections) >= 3)
        layer.subStage = kLevel1Done;
    else if (anyAnimal([](const Animal& a) {
                 // An animal can still have the eating status when its meal is over, so the end of
                 // the meal is asked for too. With 3 animals, 3 feedings and 1 collection, one
                 // animal still eating gives step 32; if all have finished, it is 34.
                 return a.status == Animal::kHungry || (a.status == Animal::kEating && !a.isEatFinish());
             }))
        set(10, 32);
    else
        set(11, 34);
    // The value 99 becomes sub-stage 0 and start() is not reached. The real stages run from 1 to
    // 11 and pass.
    if (layer.subStage > kLevel1Done - 1) {
        layer.subStage = 0;
        return;
    }
    // The third argument is the level's first step, not the one to resume at, which is in stepId
    // already.
    start(layer, 1, 1, &TutoFirstLevels::showLevel1Tuto);
}

void TutoFirstLevels::level2Check(TutoLayer& layer) {
    layer.stepId = 101;
    Building* bakery = hostBuilding(kBakery);
    if (!bakery) {
        layer.subStage = 101;
    } else if (bakery->needTimeToBuildFinish() > 0) {
        // The bakery is bought but still under construction: the shop steps 101 to 103 are left
        // out.
        layer.subStage = 102;
        layer.stepId = 104;
    } else if (bakery->canFinishBuildingCreate()) {
        layer.subStage = 103;
        layer.stepId = 105;
    } else if (optTimes(kProductions, kBakery) >= 1) {
        layer.subStage = kLevel2Done;
    } else {
        // Must run before productList and productCID are read, since the decision rests on what it
        // leaves there.
        bakery->finishCurProduct();
        // Goods on the list or a product in work both show that the player has used the bakery,
        // even with the counter at 0. Only an idle, empty bakery leads to 104, step 106.
        const bool baking =
            (bakery->productList && bakery->productList->count() > 0) || bakery->productCID > 0;
        layer.subStage = baking ? kLevel2Done : 104;
        if (!baking)
            layer.stepId = 106;
    }
    if (layer.subStage > kLevel2Done - 1) {
        layer.subStage = 0;
        return;
    }
    start(layer, 2, 101, &TutoFirstLevels::showLevel2Tuto);
}

void TutoFirstLevels::level3Check(TutoLayer& layer) {
    layer.stepId = 201;
    auto* farmland = GameConfig::getRow<BuildingConfig>(kFarmland);
    // A missing feed mill wins over the number of fields, because buying it is the first half of
    // the script.
    if (!hostBuilding(kFeedMill)) {
        layer.subStage = 201;
    } else if (farmland && farmland->getCurNum() == kFarmlandOfLevel3) {
        layer.subStage = 202;
        layer.stepId = 204;
    } else {
        layer.subStage = kLevel3Done;
    }
    if (layer.subStage > kLevel3Done - 1) {
        layer.subStage = 0;
        return;
    }
    start(layer, 3, 201, &TutoFirstLevels::showLevel3Tuto);
}

void TutoFirstLevels::showLevel1Tuto(TutoLayer& layer) {
    level1Step(layer);
}

void TutoFirstLevels::showLevel2Tuto(TutoLayer& layer) {
    level2Step(layer);
}

void TutoFirstLevels::showLevel3Tuto(TutoLayer& layer) {
    level3Step(layer);
}

void TutoFirstLevels::addTo(std::map<int, TutoLevelScript>& table) {
    // The second argument, the level-up flag, is dropped for these levels: their checks decide by
    // the host's progress alone, so they can resume at any call.
    table[1] = {[](TutoLayer& layer, bool) { level1Check(layer); }, &showLevel1Tuto};
    table[2] = {[](TutoLayer& layer, bool) { level2Check(layer); }, &showLevel2Tuto};
    table[3] = {[](TutoLayer& layer, bool) { level3Check(layer); }, &showLevel3Tuto};
}
