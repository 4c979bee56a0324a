/*
 * Refreshes the function buildings on every tick and answers taps on them, telling them apart by
 * row id alone. A tick first updates the signs that depend on player data, then the construction
 * picture, and ends with the layer's own step. A tap is split by visit or own farm, then by
 * building status; an idle building goes on to clickInFree, which compares the player's level with
 * the row's lock level before it opens a window. Player data and clock come from GameData, so a
 * notice follows the data within one tick.
 */
#include "world/FunctionBuildManager.h"

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/MysteryBox.h"
#include "model/Player.h"
#include "model/PlayerExplore.h"
#include "model/PlayerManager.h"
#include "model/SystemActivity.h"
#include "model/SystemOrder.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/GameView.h"
#include "ui/WindowManager.h"
#include "world/FunctionBuildLayer.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

using FB = FunctionBuildLayer;

constexpr const char* kConstructionSound = "Repairing.mp3";

GameData* data() {
    return GameData::getInstance();
}

mox::Player* host() {
    return data()->getPlayer();
}

bool isVisiting() {
    return data()->isInVisit();
}

// A subStage above 0 counts as a running tutorial; the activity board and the mailbox then keep
// their notices hidden.
bool tutorialRuns() {
    return TutoLayerSeam::get()->subStage > 0;
}

void levelTip(int level) {
    TipManagerSeam::get()->showTipInfo(getLocalizedFormat("LevelUnlock1", "%d级解锁", {level}));
}

void notOpenTip() {
    TipManagerSeam::get()->showTipInfo(getLocalizedString("noOpenNow", "尚未开放"));
}

// Null until a GameView exists, so callers test the result before they show a time on it.
HomeLayer* home() {
    return GameView::exists() ? GameView::getInstance()->getHomeLayer() : nullptr;
}

// A layer without a config row counts as lock level 0, which blocks no player of level 0 or
// higher.
int lockLevelOf(BuildingLayer* layer) {
    return layer->getConfig() ? layer->getConfig()->lockLevel : 0;
}

// The order board's cart orders: cooled ones return, expired active ones are cancelled.
void checkCartOrders() {
    mox::Player* shown = data()->getCurShowPlayer();
    if (!shown || !shown->sysOrderList)
        return;
    const double now = data()->secondNow();
    // The loop walks a snapshot, so a cancel that changes the order list does not disturb the
    // iteration; the RefPtr in the loop keeps the current order alive through its own
    // cancellation.
    for (engine::Ref* entry : shown->sysOrderList->snapshot()) {
        engine::RefPtr<SystemOrder> order(dynamic_cast<SystemOrder*>(entry));
        if (!order)
            continue;
        // Only two statuses are handled. A cooling order decides for itself in checkOrderStatus.
        // An active one is cancelled once the clock reaches its leaveTime: created at 100 with
        // leaveTime 160, it stays at 159 and goes at 160. A leaveTime of 0 is not treated as
        // expired, and an order whose createTime is still ahead of the clock is left alone.
        if (order->status == SystemOrder::kCooling) {
            order->checkOrderStatus();
        } else if (order->status == SystemOrder::kActive && order->createTime <= now &&
                   order->leaveTime > 0 && order->leaveTime <= now) {
            PlayerManager::getInstance()->cancelOrder(order.get(), 1);
        }
    }
}

}  // namespace

BuildingLayer* FunctionBuildManager::createBuildInstance(BuildingConfig* /*config*/) {
    return FunctionBuildLayer::create();
}

int FunctionBuildManager::changeBuildInfo(BuildingLayer* layer, int how) {
    // The base class makes the change first. The cart follows only after a move that succeeded, so
    // a refused move leaves it where it stands.
    const int done = BuildingManager::changeBuildInfo(layer, how);
    if (done && how == kMove && layer->getConfig()->gid == FB::kOrderBoard) {
        if (MoveAbleSprite* cart = MoveAbleManager::getInstance()->getCarSp())
            cart->followOrderBoard();
    }
    return done;
}

// Runs on every tick of the achievement board, so the test for a box already held by the movers is
// what stops a new one from being added each time. The box kind depends on whose farm is shown,
// but the player asked is host() in both cases.
void FunctionBuildManager::checkSteryBox() {
    mox::Player* player = host();
    const int box = isVisiting() ? MysteryBox::kVisitBox : MysteryBox::kOwnFarmBox;
    MoveAbleManager* movers = MoveAbleManager::getInstance();
    if (!player || !player->mySteryBox || !player->mySteryBox->canShoBox(box) || movers->getSteryBox())
        return;
    engine::RefPtr<MoveAbleSprite> mover = MoveAbleSprite::create();
    mover->initWithMySteryBox();
    if (mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr)
        grid->addMoveAnimal(mover.get());
    movers->addMoveAnimal(mover.get());
}

void FunctionBuildManager::tick(BuildingLayer* layer, float seconds) {
    auto* function = dynamic_cast<FunctionBuildLayer*>(layer);
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!function || !building || !layer->getConfig())
        return;
    // Holds the layer until the last call of this function, in case a status change on the way
    // drops other references to it.
    engine::RefPtr<FunctionBuildLayer> keep(function);
    const int cid = layer->getConfig()->gid;
    const bool atHome = !isVisiting();
    mox::Player* player = host();
    // This branch stands before the atHome test because the mystery box has a visiting kind too;
    // the signs below are for the own farm only.
    if (cid == FB::kAchievementBoard) {
        checkSteryBox();
    } else if (atHome && player) {
        if (cid == FB::kRoadsideShop) {
            function->showNotifySp(player->checkHasOrderSelled());
        } else if (cid == FB::kActivityBoard) {
            function->showNotifySp(player->curActivity && player->curActivity->isInAction() &&
                                   !tutorialRuns());
        } else if (cid == FB::kMailbox) {
            function->showNotifySp(player->thanksCard >= 1 && !tutorialRuns());
        } else if (cid == FB::kOrderBoard) {
            checkCartOrders();
        } else if (FB::isExploreBuilding(cid)) {
            // The clock ends an exploration here: status moves from exploring to finished in the
            // first tick at or after finishTime. The notice is computed after that, so it appears
            // in the same tick.
            PlayerExplore* explore = player->myPlayerExploreByCid(cid);
            if (explore && explore->status == PlayerExplore::kExploring &&
                explore->finishTime() <= data()->secondNow())
                explore->status = PlayerExplore::kFinished;
            function->showNotifySp(explore && explore->status == PlayerExplore::kFinished);
        }
    }
    // A remaining time below 1 counts as finished, so 1 still shows the construction picture and 0
    // switches the building to kBuilt. The waiting picture is set by the other branch, which this
    // tick no longer enters.
    if (building->status == Building::kUnderConstruction) {
        if (building->needTimeToBuildFinish() < 1)
            layer->changeBuildStatus(Building::kBuilt);
        else
            layer->showCreateImage(BuildingLayer::kPictureUnderConstruction);
    } else if (building->status == Building::kBuilt) {
        layer->showCreateImage(BuildingLayer::kPictureWaitingToOpen);
    }
    function->tick(seconds);
}

void FunctionBuildManager::onClick(BuildingLayer* layer, const engine::Point& touch) {
    Building* building = layer ? layer->getBuilding() : nullptr;
    if (!building || !layer->getConfig())
        return;
    const int cid = layer->getConfig()->gid;
    WindowManager* windows = WindowManager::getInstance();
    // On a visit only the roadside shop and the newspaper react. The return below covers all other
    // rows, so status, repair and idle handling are never reached on someone else's farm.
    if (isVisiting()) {
        if (cid == FB::kRoadsideShop) {
            layer->playNormalClickSound(0);
            windows->showLuBianXiaoDianWindow();
        } else if (cid == FB::kNewspaper) {
            layer->playNormalClickSound(0);
            if (host() && host()->level >= lockLevelOf(layer))
                windows->showPaperWindow();
            else
                levelTip(lockLevelOf(layer));
        }
        return;
    }
    switch (building->status) {
        case Building::kUnderConstruction:
            AudioManager::getInstance()->addSoundToList(kConstructionSound);
            if (HomeLayer* screen = home())
                screen->showBuildCreateTime(layer);
            break;
        case Building::kBuilt:
            finishBuildingCreate(layer);
            break;
        case Building::kIdle:
            clickInFree(layer, touch);
            break;
        case Building::kNeedsRepair:
            layer->playNormalClickSound(0);
            // Repair is gated like use: with lock level 12, a player of level 12 gets the repair
            // window and one of level 11 the unlock tip. The click sound plays in both cases.
            if (host() && host()->level >= lockLevelOf(layer))
                windows->showNeedReapireWindow(layer);
            else
                levelTip(lockLevelOf(layer));
            break;
        default:
            break;
    }
}

void FunctionBuildManager::clickInFree(BuildingLayer* layer, const engine::Point& /*touch*/) {
    mox::Player* player = host();
    auto* function = dynamic_cast<FunctionBuildLayer*>(layer);
    if (!player || !function)
        return;
    const int lock = lockLevelOf(layer);
    // A locked building answers with the tip only while its layer is visible; a tap on a hidden
    // one ends silently.
    if (player->level < lock) {
        if (layer->isVisible()) {
            levelTip(lock);
            layer->playNormalClickSound(0);
        }
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    const int cid = layer->getConfig()->gid;
    switch (cid) {
        case FB::kAchievementBoard:
            windows->showAchieveWindow();
            break;
        case FB::kGranary:
            windows->showCapacityInfo(1);
            break;
        case FB::kWarehouse:
            windows->showCapacityInfo(2);
            break;
        case FB::kRoadsideShop:
            windows->showLuBianXiaoDianWindow();
            break;
        case FB::kActivityBoard:
            windows->showActivityView();
            break;
        case FB::kWheelCar:
            // In any other car state the tap opens nothing and only the click sound below is
            // played.
            if (function->getCarState() == FB::kCarParked)
                windows->showZhuanPanWindow();
            break;
        case FB::kNewspaper:
            windows->showPaperWindow();
            break;
        case FB::kMailbox:
            windows->showCanReceiveLiPinView();
            break;
        case FB::kOrderBoard:
            windows->showSystemOrderView();
            break;
        case FB::kTavern:
            windows->showEmployHouseWindows();
            break;
        default:
            // Exploration rows share this branch because they form a range, 1011 to 1099, instead
            // of single cases. An exploration row for which the player has no record opens no
            // window.
            if (!FB::isExploreBuilding(cid)) {
                notOpenTip();
            } else if (PlayerExplore* explore = player->myPlayerExploreByCid(cid)) {
                // The order of the tests matters: a running or finished exploration is handled
                // before exploreLevel is looked at. Only then does a level below 1 lead to the
                // level choice, and 1 or more straight to the choice of helpers for that level.
                if (explore->status == PlayerExplore::kExploring) {
                    if (HomeLayer* screen = home())
                        screen->showExporeTime(layer);
                } else if (explore->status == PlayerExplore::kFinished) {
                    windows->showExploreResultWindows(layer);
                } else if (explore->exploreLevel < 1) {
                    windows->showExploreSelectLevelWindows(layer);
                } else {
                    windows->showExploreNpcSelectWindows(layer, explore->exploreLevel);
                }
            }
            break;
    }
    layer->playNormalClickSound(0);
}
