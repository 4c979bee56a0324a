/*
 * Runs the tutorial as a step machine: a script sets the step, the touch mode and the meaning of a
 * tap, then the layer waits for a tap, a finished action or a hook. checkTuto finds the script for
 * the player's level, and next shows either a waiting dialog or the running script's following
 * step. touchBegan decides whether this layer claims a touch, and touchEnded hands a claimed one
 * to the handler that touchAction names. The animal steps look at the coop's present contents and
 * move on by themselves when they find nothing to do. initTutoStatus ends a script by clearing
 * this shared state, then opens one level-up window that was held back.
 */
#include "onboarding/TutoLayer.h"

#include <cmath>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ExpansionConfig.h"
#include "model/GameConfig.h"
#include "model/LevelRewardConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemOrder.h"
#include "onboarding/TutoDialogInfo.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "ui/GameView.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalSprite.h"
#include "world/BuildingLayer.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MapScrollView.h"

namespace {

// Sub-stages a tap or a hook acts on.
constexpr int kChickStage = 8;
constexpr int kFeedStage = 9;
constexpr int kSpeedUpStage = 10;
constexpr int kCollectStage = 11;
constexpr int kBakeryStage = 101;
constexpr int kFeedMillStage = 201;
constexpr int kFarmlandStage = 202;
constexpr int kVisitorOrderStage = 203;
constexpr int kVisitStage = 401;
constexpr int kNewItemStage = 501;
constexpr int kRoadsideStage = 601;
constexpr int kSocialStage = 701;
constexpr int kEventStage = 801;
constexpr int kCarriageStage = 901;
constexpr int kTavernStage = 1603;
constexpr int kDockStage = 1604;
constexpr int kExpansionStage = 2101;
constexpr int kSiteStage = 2301;
constexpr int kStoryStage = 1;
// Steps that a hit on a target building advances by themselves.
constexpr int kOrderBoardStep = 302;
constexpr int kSettingsStep = 701;
constexpr int kTavernStep = 1603;
constexpr int kDockStep = 1605;
// Written to levelScript by the tavern and dock hooks, so that a later next() looks up row 17 of
// the script table whatever ran before.
constexpr int kSecondHalfLevel = 17;
// What the tap at a shop sub-stage opens the shop on.
struct ShopStage {
    int subStage;
    int shopId;
};
// Read by tapInAllowedRect. A sub-stage without a row here opens no shop through this table.
constexpr ShopStage kShopStages[] = {
    {kChickStage, 20000}, {kBakeryStage, 10008}, {kFeedMillStage, 10009}, {kFarmlandStage, 10000}};

constexpr int kCoopKind = 10001;
constexpr int kTavernKind = 1010;
constexpr int kDockKind = 1012;
constexpr int kChicksWanted = 2;  // more than this many in the coop ends the buying
constexpr int kSettingsSocialTab = 2;
constexpr int kFirstExpansionArea = 1;
// The operation counters of the animal steps.
constexpr int kPoultryFeedings = 21;
constexpr int kPoultrySpeedUps = 22;
// The progress report.
constexpr int kProgressEvent = 34;
// The step number is appended, so step 12 is logged as FINISH_BAS_TUTO12.
constexpr const char* kProgressAnalytics = "FINISH_BAS_TUTO";

constexpr float kTutorialZoom = 0.7f;
// The guide stands this many tiles right of the coop, the dock and the tavern.
constexpr int kGuideBesideCoop = 3;
constexpr int kGuideBesideDock = 3;
constexpr int kGuideBesideTavern = 2;
constexpr float kArrowAboveAnimal = 100;
// The arrow's bob.
constexpr const char* kArrowPicture = "ui/dialog/003010.png";
constexpr float kArrowBob = 20;
constexpr float kArrowBobSeconds = 0.5f;
constexpr float kArrowUpRotation = 35;
constexpr float kArrowSideRotation = 125;
// Shop rows: the show types of the shop's tabs, and the one type that does not stop the search.
constexpr int kFirstShopShowType = 1;
constexpr int kLastShopShowType = 5;
constexpr int kKeepLookingType = BuildingConfig::kDecoration;

// Null while there is no game data. Callers test the result before they use it.
mox::Player* hostPlayer() {
    return GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
}

mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

HomeLayer* home() {
    return GameView::exists() ? GameView::getInstance()->getHomeLayer() : nullptr;
}

void playTap() {
    AudioManager::getInstance()->addSoundToList(TutoLayer::kTapSound);
}

// The building's footprint in tiles, with its tx and ty as origin. A building without a config
// counts as 1 by 1, so callers still get a usable rectangle to centre on.
engine::Rect buildingTiles(const Building& building) {
    const BuildingConfig* config = building.getConfig();
    return {static_cast<float>(building.tx), static_cast<float>(building.ty),
            static_cast<float>(config ? config->tw : 1), static_cast<float>(config ? config->th : 1)};
}

// Goes from the model's building to its layer on the map by way of the tile at tx, ty. Accepts
// null and returns null, so callers can pass a failed lookup straight in.
BuildingLayer* layerOf(const Building* building) {
    mox::GridLayer* map = grid();
    return building && map ? map->getEntity(building->tx, building->ty) : nullptr;
}

bool isHungry(const Animal& animal) {
    return animal.status == Animal::kHungry;
}
// Together with hasProductReady this splits the eating status by time: an animal still marked as
// eating whose time has run out belongs to the collecting step and not to the speed-up step.
bool isEatingWithTimeLeft(const Animal& animal) {
    return animal.status == Animal::kEating && !animal.isEatFinish();
}
bool hasProductReady(const Animal& animal) {
    return animal.status == Animal::kReady || (animal.status == Animal::kEating && animal.isEatFinish());
}

}  // namespace

// The reset gives the step and touch fields their starting zeros. dialogNode is created later, in
// init, which is one reason the reset tests it for null.
TutoLayer::TutoLayer() : dialogQueue(engine::Array::create()), scripts_(tutoLevelScripts()) {
    initTutoStatus();
}

TutoLayer::~TutoLayer() = default;

bool TutoLayer::init() {
    if (!CustomerLayer::init())
        return false;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // A fully transparent layer of screen size that holds the dialogs and arrows. Steps empty it
    // with removeAllChildren without touching this layer's other children, such as the fade
    // pictures that moveActionFinish removes.
    dialogNode = engine::LayerColor::create(engine::Color4B{0, 0, 0, 0}, screen.width, screen.height);
    addChild(dialogNode);
    return true;
}

// --- Touches -------------------------------------------------------------------------------------------

bool TutoLayer::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    // Only kTouchesPass leaves the touch unclaimed, so what lies beneath can have it. A step that
    // waits for a tap handled by touchEnded must therefore set another mode.
    return touchMode != kTouchesPass;
}

void TutoLayer::touchEnded(engine::Touch* touch, engine::Event*) {
    // A script step may end the running script, and a window it opens may take this layer's place on
    // top; the layer stays for the call.
    engine::RefPtr<TutoLayer> self(this);
    const engine::Point location = touch->getLocation();
    // The action is read once per touch. A handler may set a new touchAction through next or a
    // reset, and that one applies from the following touch.
    switch (touchAction) {
        case kTapAdvances:
            next(false);
            break;
        case kTapInRect:
            tapInAllowedRect(location);
            break;
        case kTapOnBuilding:
            tapOnTargetBuilding(location);
            break;
        case kTapEndsOrder:
            tapEndsVisitorOrder(location);
            break;
        case kTapEndsVisit:
            tapEndsVisit(location);
            break;
        default:  // kTapWaits: the step waits for a hook, a clip or an action
            break;
    }
}

// A tap outside allowedRect is ignored and the step stays. Inside it, the window of the current
// sub-stage opens first and next comes last, because the script's following step may change the
// subStage tested here.
void TutoLayer::tapInAllowedRect(const engine::Point& location) {
    if (!allowedRect.containsPoint(location))
        return;
    playTap();
    WindowManager* windows = WindowManager::getInstance();
    for (const ShopStage& stage : kShopStages) {
        // At sub-stage 101, for example, shopId becomes 10008 and the shop opens on that id.
        // shopId is set even when there is no home layer to open the shop.
        if (stage.subStage == subStage) {
            shopId = stage.shopId;
            if (HomeLayer* layer = home())
                layer->showShopView(engine::Integer::create(shopId));
        }
    }
    if (subStage == kVisitStage) {
        windows->showFriendInfoWindow();
        dialogNode->removeChildByTag(kArrowTag);
    } else if (subStage == kRoadsideStage) {
        windows->showPaperWindow();
    } else if (subStage == kSocialStage) {
        // Step 701 opens the settings on tab 2; other steps of this sub-stage open the shop on an
        // item chosen by level.
        if (stepId == kSettingsStep)
            windows->showSettingView(kSettingsSocialTab);
        else
            showShopView();
    } else if (subStage == kNewItemStage) {
        showShopView();
    }
    next(false);
}

// Finds the target building under a point given in map coordinates. The farm searched is the one
// on show, which may be a different player's from the one the coop steps use.
BuildingLayer* TutoLayer::targetBuildingAt(const engine::Point& mapPoint) const {
    mox::Player* shown = GameData::exists() ? GameData::getInstance()->getCurShowPlayer() : nullptr;
    if (!shown)
        return nullptr;
    std::vector<Building*> candidates;
    // A positive targetCid wins and targetOids is then ignored. Steps that aim at a particular
    // building by its id must set targetCid to 0, as the feeding and collecting steps do.
    if (targetCid > 0) {
        candidates.push_back(shown->getBuildByCid(targetCid));
    } else {
        for (int oid : targetOids)
            candidates.push_back(shown->getBuildByOid(oid));
    }
    for (Building* building : candidates) {
        // A target missing from the farm or from the map is skipped.
        BuildingLayer* layer = layerOf(building);
        if (layer && layer->isInCurLayer(mapPoint))
            return layer;
    }
    return nullptr;
}

// A tap that misses the target changes nothing, so the player can try again. On a hit the building
// gets its normal click, and only the steps and sub-stages tested below advance here. At the
// feeding or collecting sub-stage, for instance, the click alone is passed on.
void TutoLayer::tapOnTargetBuilding(const engine::Point& location) {
    engine::RefPtr<BuildingLayer> hit(targetBuildingAt(GameMapUtil::screenPositionToMapLocation(location)));
    if (!hit)
        return;
    // Set before the click, so that whatever the click opens can receive touches. A step shown by
    // next afterwards can claim them again.
    touchMode = kTouchesPass;
    playTap();
    hit->onClick(location);
    if (stepId == kOrderBoardStep)
        next(false);
    if (subStage == kVisitStage)
        next(false);
    // Read after the tests above, whose next calls may have let the script change subStage. One
    // copy serves all four comparisons.
    const int now = subStage;
    if (now == kRoadsideStage || now == kEventStage || now == kCarriageStage || now == kSiteStage)
        next(false);
}

// Ends the script at two sub-stages: at 203 with any tap, at 2101 only with a tap inside the first
// expansion area.
void TutoLayer::tapEndsVisitorOrder(const engine::Point& location) {
    if (subStage == kVisitorOrderStage) {
        dialogNode->removeAllChildren();
        // Without a walking-visitor order the tap only ends the script.
        mox::Player* player = hostPlayer();
        engine::Array* orders = player ? player->sysNpcOrderList.get() : nullptr;
        auto* first =
            orders && orders->count() > 0 ? dynamic_cast<SystemOrder*>(orders->objectAtIndex(0)) : nullptr;
        // The window opens before the reset, which may itself open a waiting level-up window.
        if (first)
            WindowManager::getInstance()->showSystemNPCOrder(first);
        initTutoStatus();
    }
    if (subStage == kExpansionStage) {
        const engine::Point tile = GameMapUtil::tilePosFromLocation(location);
        auto* area = GameConfig::getRow<ExpansionConfig>(kFirstExpansionArea);
        // The tapped tile is tested as a rectangle of 1 by 1 tiles. A tap outside the area, or a
        // missing config row, leaves the script waiting.
        if (area && area->checkIsInRect(engine::Rect(tile.x, tile.y, 1, 1))) {
            playTap();
            BuildingManager::clickInUnlockArea(static_cast<int>(tile.x), static_cast<int>(tile.y));
            initTutoStatus();
        }
    }
}

void TutoLayer::tapEndsVisit(const engine::Point& location) {
    // The step advances wherever the tap falls. Only a tap on the shop button's area also starts
    // the way home, and the script has moved on by then.
    next(false);
    HomeLayer* layer = home();
    if (layer && layer->getShopBtnArea().containsPoint(location)) {
        playTap();
        FriendManager::getInstance()->backToHomeAction();
    }
}

// --- Script control ------------------------------------------------------------------------------------

void TutoLayer::checkTuto(bool atLevelUp) {
    mox::Player* player = hostPlayer();
    if (!player)
        return;
    // The lookup here uses the player's level, while next uses levelScript, so a running script
    // carries on even if the player's level changes meanwhile. A level without a script, or a
    // script without a check, does nothing.
    auto found = scripts_.find(player->level);
    if (found != scripts_.end() && found->second.check)
        found->second.check(*this, atLevelUp);
}

// Waiting dialogs come before steps. With two dialogs queued at step 5, two calls show them and
// the third raises the step to 6 and shows it. keepStep makes the script show the current step
// again; it has no effect while a dialog is queued.
void TutoLayer::next(bool keepStep) {
    if (dialogQueue->count() > 0) {
        // Held by a counted reference because removing the entry from the queue may drop the last
        // other one. An entry of another type is discarded and still uses up the call.
        engine::RefPtr<TutoDialogInfo> info(dynamic_cast<TutoDialogInfo*>(dialogQueue->objectAtIndex(0)));
        dialogQueue->removeObjectAtIndex(0);
        if (info)
            showCommondDialog(info->text, info->dialogType, info->npc);
        return;
    }
    if (!keepStep)
        ++stepId;
    // A levelScript of 0 means that no script is running: the step number may have risen, but
    // nothing is shown.
    auto found = levelScript > 0 ? scripts_.find(levelScript) : scripts_.end();
    if (found != scripts_.end() && found->second.show)
        found->second.show(*this);
}

void TutoLayer::initTutoStatus() {
    // Zero is the idle value of each of these fields; levelScript 0 stops next from finding a
    // script, and targetCid 0 hands the target search to targetOids.
    shopId = levelScript = touchAction = touchMode = subStage = stepId = targetCid = targetAnimalOid = 0;
    targetOids.clear();
    if (npcNode) {
        // The map's mover layer forgets the guide when a farm switch empties it, so a node still
        // named here is on the map.
        npcNode->removeFromParent();
        npcNode = nullptr;
    }
    if (dialogNode)
        dialogNode->removeAllChildren();
    // The visit HUD holds back while a script runs; one that ends on a visited farm brings it back.
    if (GameView::exists() && GameView::getInstance()->getHomeLayer())
        GameView::getInstance()->getHomeLayer()->refreshVisitHud();
    if (deferredLevels.empty())
        return;
    // One level is taken per reset. With 4 and 5 waiting, this ending opens the windows for 4 and
    // the next ending those for 5. The entry leaves the list before the window opens, so a reset
    // made from there cannot show the same level twice.
    const int level = deferredLevels.front();
    deferredLevels.erase(deferredLevels.begin());
    WindowManager::getInstance()->showLevelUpWindows(GameConfig::getRow<LevelRewardConfig>(level));
}

// Called when a scripted movement or fade ends. The carriage step goes on by itself, whereas the
// story step removes its fade nodes and from then on waits for a tap. Other sub-stages ignore the
// call.
void TutoLayer::moveActionFinish(engine::Node*) {
    if (subStage == kCarriageStage) {
        next(false);
    } else if (subStage == kStoryStage) {
        touchMode = kTouchesClaimed;
        touchAction = kTapAdvances;
        removeChildByTag(kFadePictureTag);
        removeChildByTag(kFadeBlackTag);
    }
}

void TutoLayer::npcMoveActionFinish(engine::Node*) {
    next(false);
}

// --- Animal steps --------------------------------------------------------------------------------------

AnimalBuildLayer* TutoLayer::coopLayer() const {
    mox::Player* player = hostPlayer();
    // Null when there is no player, coop or map, or when the layer on the coop's tile is of
    // another type.
    return dynamic_cast<AnimalBuildLayer*>(layerOf(player ? player->getBuildByCid(kCoopKind) : nullptr));
}

// Returns the first animal in the coop's list order that meets the rule, or null. The feeding,
// speed-up and collecting steps differ mainly in the rule they pass, and each takes null as a
// reason to move on.
Animal* TutoLayer::firstCoopAnimal(bool (*rule)(const Animal&)) const {
    mox::Player* player = hostPlayer();
    Building* coop = player ? player->getBuildByCid(kCoopKind) : nullptr;
    if (!coop || !coop->aniList)
        return nullptr;
    for (engine::Ref* object : *coop->aniList) {
        auto* animal = dynamic_cast<Animal*>(object);
        if (animal && rule(*animal))
            return animal;
    }
    return nullptr;
}

void TutoLayer::guideBesideCoop(const std::string& text) {
    mox::Player* player = hostPlayer();
    Building* coop = player ? player->getBuildByCid(kCoopKind) : nullptr;
    if (!coop)
        return;
    const engine::Rect tiles = buildingTiles(*coop);
    // For a coop at tile (10, 20) measuring 4 by 3, the guide stands at x = 10 + 4 + 3 = 17 and y
    // = 20 + 3 = 23.
    createNpcMovieWithDialog(1, static_cast<int>(tiles.origin.x + tiles.size.width) + kGuideBesideCoop,
                             static_cast<int>(tiles.origin.y + tiles.size.height), text);
    moveMapToCenter(tiles, false);
}

// Puts a bobbing arrow above one animal. The arrow is placed in screen coordinates and does not
// follow the map, so callers centre the map on the coop before they call this.
void TutoLayer::pointAtAnimal(int animalOid) {
    AnimalBuildLayer* coop = coopLayer();
    AnimalSprite* sprite = coop ? coop->getAnimalByOid(animalOid) : nullptr;
    if (!sprite)
        return;
    // The sprite's position is relative to the coop's layer; adding the layer's own position gives
    // the map position, which is then converted for the screen-sized dialogNode.
    const engine::Point screen =
        GameMapUtil::mapPositionToScreenPosition(sprite->getPosition() + coop->getPosition());
    dialogNode->addChild(createJT(screen + engine::Point(0, kArrowAboveAnimal), 0));
}

void TutoLayer::buyFeedAnimalCheck() {
    mox::Player* player = hostPlayer();
    Building* coop = player ? player->getBuildByCid(kCoopKind) : nullptr;
    // Without a coop there is nothing to stock: the step goes on.
    const int count = coop ? static_cast<int>(coop->aniList ? coop->aniList->count() : 0) : kChicksWanted + 1;
    // With 0, 1 or 2 chicks the shop opens again; with 3 the buying is over. The missing coop was
    // given the count 3 above, so it leaves here and the code below can use coop without a test.
    if (count > kChicksWanted) {
        next(false);
        return;
    }
    dialogNode->removeAllChildren();
    moveMapToCenter(buildingTiles(*coop), false);
    shopId = 20000;
    if (HomeLayer* layer = home())
        layer->showShopView(engine::Integer::create(shopId));
    // The purchase is made in the shop, so this layer must let touches through.
    touchMode = kTouchesPass;
    // An empty coop gets no new text here. One chick brings the reminder for the second purchase,
    // two chicks the one for the third.
    if (count == 1)
        createNpcMovieWithDialog(1, 0, 0, getLocalizedString("TutoDialog:29_2", "请再次点击购买小鸡..."));
    else if (count == 2)
        createNpcMovieWithDialog(1, 0, 0, getLocalizedString("TutoDialog:29_3", "请再次点击购买小鸡..."));
}

// Asks for one hungry animal to be fed, and moves on when none is left. Because the animal is
// looked up on each call, calling this again after a feeding picks the next hungry one.
void TutoLayer::feedAnimalCheck() {
    mox::Player* player = hostPlayer();
    Building* coop = player ? player->getBuildByCid(kCoopKind) : nullptr;
    Animal* hungry = firstCoopAnimal(&isHungry);
    if (!coop || !hungry) {
        next(false);
        return;
    }
    dialogNode->removeAllChildren();
    touchMode = kTouchesClaimed;
    touchAction = kTapOnBuilding;
    subStage = kFeedStage;
    // Aims at this very coop by id. A targetCid left over from an earlier step would take
    // precedence over the list.
    targetCid = 0;
    targetOids = {coop->gid};
    targetAnimalOid = hungry->gid;
    moveMapToCenter(buildingTiles(*coop), false);
    pointAtAnimal(hungry->gid);
    // The number of past feedings chooses the wording: 0, 1, or 2 and more. Progress is recorded
    // only at 0, so repeats do not report the step again. A coop was found, so player is not null
    // here.
    const int feedings = player->getPlayerOptTimes(kPoultryFeedings, 0);
    constexpr const char* kFallback = "购买成功了，现在给小鸡喂食...，请点击小鸡";
    if (feedings == 0) {
        recordCurOptToServer();
        guideBesideCoop(getLocalizedString("TutoDialog:30_1", kFallback));
    } else if (feedings == 1) {
        guideBesideCoop(getLocalizedString("TutoDialog:30_2", kFallback));
    } else {
        guideBesideCoop(getLocalizedString("TutoDialog:30_3", kFallback));
    }
}

// Asks for one eating animal to be finished at once. The layer neither claims touches nor acts on
// them here, because the tap belongs to the coop's panel, which this method opens itself.
void TutoLayer::speedAnimalCheck() {
    mox::Player* player = hostPlayer();
    Animal* eating = firstCoopAnimal(&isEatingWithTimeLeft);
    AnimalBuildLayer* coop = coopLayer();
    if (!player || !eating || !coop) {
        next(false);
        return;
    }
    dialogNode->removeAllChildren();
    touchAction = kTapWaits;
    subStage = kSpeedUpStage;
    touchMode = kTouchesPass;
    targetAnimalOid = eating->gid;
    // As with feeding, a counter separates the first time, which is recorded, from a repeat, which
    // only changes the text.
    if (player->getPlayerOptTimes(kPoultrySpeedUps, 0) == 0) {
        recordCurOptToServer();
        guideBesideCoop(
            getLocalizedString("TutoDialog:32_1", "接着我们来试着使用钻石来让母鸡立刻生产完成吧"));
    } else {
        guideBesideCoop(getLocalizedString("TutoDialog:32_2", "再次使用钻石来让母鸡立刻生产完成吧"));
    }
    // The coop's panel opens on the target animal with its speed-up button.
    engine::RefPtr<AnimalBuildLayer> kept(coop);
    // Called by the script and not by a real tap, hence the dummy point. It comes last because the
    // target animal and touch mode must be in place when the panel opens; kept holds the layer for
    // the length of the call.
    coop->onClick(engine::Point(0, 0));
}

void TutoLayer::colleckAnimalCheck() {
    mox::Player* player = hostPlayer();
    Building* coop = player ? player->getBuildByCid(kCoopKind) : nullptr;
    // Includes an animal whose eating time is over although its status has not changed yet.
    Animal* ready = firstCoopAnimal(&hasProductReady);
    if (!coop || !ready) {
        next(false);
        return;
    }
    dialogNode->removeAllChildren();
    touchAction = kTapOnBuilding;
    touchMode = kTouchesClaimed;
    subStage = kCollectStage;
    // This also centres the map, so it has to come before the arrow is placed on the animal's
    // screen position.
    guideBesideCoop(getLocalizedString("TutoDialog:34_1", "鸡蛋生好了，请点击小鸡收集鸡蛋。"));
    targetCid = 0;
    targetOids = {coop->gid};
    targetAnimalOid = ready->gid;
    pointAtAnimal(ready->gid);
}

// --- Hooks of the movers and the function buildings ----------------------------------------------------

void TutoLayer::showMacheTuto() {
    // Records and keeps the current step; the tap that follows the dialog is what advances it
    // through next.
    dialogNode->removeAllChildren();
    touchAction = kTapAdvances;
    touchMode = kTouchesClaimed;
    recordCurOptToServer();
    showCommondDialog(
        getLocalizedString("TutoDialog:showSystem:2",
                           "领主大人，来自王国各地的委托已经来到，委托的订单显示在马车旁的留言板"
                           "上，完成订单可以获得金币与经验值等奖励喔～"),
        3, 1);
}

void TutoLayer::showSystemOrderTuto() {
    dialogNode->removeAllChildren();
    // Places the guide at the fixed tile (61, 57). Step, touch mode and tap action stay as the
    // caller left them.
    createNpcMovieWithDialog(
        1, 61, 57, getLocalizedString("TutoDialog:showSystem:1", "莉娜：布拉姆大臣带着委托来了，请点击他。"));
}

void TutoLayer::showNpcSystemOrderDialog() {
    // Tells tapEndsVisitorOrder which ending applies: the next tap closes this dialog, opens the
    // first waiting order if there is one, and ends the script.
    subStage = kVisitorOrderStage;
    dialogNode->removeAllChildren();
    showCommondDialog(getLocalizedString("TutoDialog:205_2", "领主大人，能帮我准备一些面包吗？"), 3, 3);
    touchMode = kTouchesClaimed;
    touchAction = kTapEndsOrder;
}

// Shared start of the tavern and dock scripts. It can begin with no script running, since it sets
// sub-stage, step and levelScript itself, and then waits for a tap on the building.
void TutoLayer::showRepairedBuildingTuto(int kind, int stage, int step, const char* key, const char* fallback,
                                         int guideDx, bool animated) {
    mox::Player* player = hostPlayer();
    Building* building = player ? player->getBuildByCid(kind) : nullptr;
    if (!building) {
        // Nothing to point at: the script has nothing to wait for and ends.
        initTutoStatus();
        return;
    }
    subStage = stage;
    stepId = step;
    levelScript = kSecondHalfLevel;
    // The zoom is corrected before the map is centred on the building. The report on the next line
    // reads stepId, so it must follow the assignment above.
    checkMapScroolViewStatus();
    recordCurOptToServer();
    const engine::Rect tiles = buildingTiles(*building);
    moveMapToCenter(tiles, animated);
    createNpcMovieWithDialog(1, static_cast<int>(tiles.origin.x + tiles.size.width) + guideDx,
                             static_cast<int>(tiles.origin.y + tiles.size.height),
                             getLocalizedString(key, fallback));
    touchAction = kTapOnBuilding;
    touchMode = kTouchesClaimed;
    // Targets by kind, which makes targetBuildingAt ignore ids left in targetOids.
    targetCid = kind;
    if (BuildingLayer* layer = layerOf(building)) {
        const engine::Size size = GameMapUtil::getContentSize(static_cast<int>(tiles.size.width),
                                                              static_cast<int>(tiles.size.height));
        // Top centre of the footprint's content size: a size of 200 by 120 gives the point (100,
        // 120).
        layer->showTutoJianTou(engine::Point(size.width / 2, size.height));
    }
}

void TutoLayer::showJiuGuanTuto() {
    // Open windows are closed first so that they do not cover the tavern or take the tap meant for
    // it. The dock hook leaves windows alone.
    WindowManager::getInstance()->removeAllWindow();
    showRepairedBuildingTuto(kTavernKind, kTavernStage, kTavernStep, "TutoDialog:1603_1",
                             "酒馆修好了，请点击酒馆。", kGuideBesideTavern, true);
}

void TutoLayer::showMaTouTuto() {
    // The dock's sub-stage is 1604 but its step is 1605, unlike the tavern, where both are 1603,
    // so the order of these two arguments matters.
    showRepairedBuildingTuto(kDockKind, kDockStage, kDockStep, "TutoDialog:1605_1",
                             "码头修好了，请点击码头。", kGuideBesideDock, false);
}

// --- Script operations ---------------------------------------------------------------------------------

void TutoLayer::recordCurOptToServer() {
    // Both reports carry stepId as it stands at the call, so a hook that starts a new step must
    // set it first.
    ThirdPartyManager::getInstance()->logEvent(kProgressAnalytics + std::to_string(stepId));
    PlayerManager::getInstance()->logPlayerOtpInfo(kProgressEvent, stepId);
}

void TutoLayer::checkMapScroolViewStatus() {
    mox::GridLayer* map = grid();
    MapScrollView* view = map ? map->getScrollView() : nullptr;
    // Brings the map to the tutorial's zoom of 0.7 and leaves it untouched when it is already
    // there.
    if (view && view->getZoomScale() != kTutorialZoom)
        view->setZoomScale(kTutorialZoom);
}

void TutoLayer::moveMapToCenter(const engine::Rect& tileRect, bool animated) {
    if (mox::GridLayer* map = grid())
        map->centerTileMapOnTileCoord(tileRect, animated);
}

// Kind 0 bobs up and down, kind 1 sideways, and any other kind gives a still, unrotated arrow. The
// caller has to add the returned node to a parent.
engine::Node* TutoLayer::createJT(const engine::Point& point, int kind) {
    engine::Sprite* arrow = engine::Sprite::create(kArrowPicture);
    // An empty sprite stands in when the picture cannot be loaded, so the step goes on without a
    // visible arrow.
    if (!arrow)
        arrow = engine::Sprite::create();
    arrow->setPosition(point);
    // The tag lets tapInAllowedRect remove the arrow on its own and leave the rest of the dialog.
    arrow->setTag(kArrowTag);
    engine::Point delta;
    if (kind == 0) {
        arrow->setRotation(kArrowUpRotation);
        delta = engine::Point(0, kArrowBob);
    } else if (kind == 1) {
        arrow->setRotation(kArrowSideRotation);
        delta = engine::Point(kArrowBob, 0);
    } else {
        return arrow;
    }
    // The two moves cancel out, 20 points one way and 20 back in half a second each, so the arrow
    // returns to its start every second and does not drift.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kArrowBobSeconds, delta),
                                  engine::MoveBy::create(kArrowBobSeconds, -delta)})));
    return arrow;
}

// Opens the shop on a building that unlocks at the running script's level. It depends on
// levelScript, so it must be called before a reset clears that to 0.
void TutoLayer::showShopView() {
    engine::Dictionary* rows = GameConfig::getConfig(BuildingConfig::kTableName);
    if (!rows)
        return;
    int id = 0;
    for (const auto& [key, object] : *rows) {
        auto* row = dynamic_cast<BuildingConfig*>(object);
        // Only rows the shop shows can open it.
        if (!row || row->lockLevel != levelScript || row->showType < kFirstShopShowType ||
            row->showType > kLastShopShowType)
            continue;
        // Kept even for a decoration, as a fallback while the search goes on. If a decoration
        // matches first and a building of another type later, the later one wins; if only
        // decorations match, the last one visited is used. No match leaves 0 and the shop stays
        // closed.
        id = row->gid;
        if (row->type != kKeepLookingType)
            break;
    }
    HomeLayer* layer = home();
    if (id > 0 && layer)
        layer->showShopView(engine::Integer::create(id));
}
