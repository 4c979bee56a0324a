#include "onboarding/TutoCartAndVisitLevels.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/ActionInterval.h"
#include "engine/scene/LayerColor.h"
#include "model/Building.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "onboarding/TutoLayer.h"
#include "onboarding/TutoSteps.h"
#include "state/GameData.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/MapScrollView.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

constexpr int kOrderBoard = 1009;
constexpr int kRoadsideShop = 1003;
// The host's tutorial bits these levels set.
constexpr int kCartBit = 2;
constexpr int kVisitBit = 4;

constexpr int kCartStage = 301;
constexpr int kVisitStage = 401;

// Level 4: the cart comes back on the map in the third leg of its trip, and the camera follows it
// from where it comes in, past the bridge, to the order board.
constexpr int kCartReturnLeg = 3;
constexpr float kPanZoom = 1.0f;
const engine::Rect kCartReturnTile(101, 78, 1, 1);
const engine::Rect kBridgeTile(59, 78, 1, 1);
// The trip's time is split in sevenths; the camera takes the return leg's three, then the last one.
constexpr float kReturnLegSevenths = 3;
constexpr float kLastLegSevenths = 1;
constexpr float kSevenths = 7;
constexpr float kBoardZoomSeconds = 0.5f;
constexpr float kArrowAboveBoard = 250;

// Level 5: the guide's places at home and on the minister's farm, where his roadside shop's arrow
// points, and the arrows over the HUD buttons.
const engine::Rect kGuideAtHome(60, 56, 1, 1);
constexpr int kGuideOnVisitX = 57;
constexpr int kGuideOnVisitY = 78;
const engine::Rect kVisitedShopTiles(53, 77, 3, 2);
const engine::Point kVisitedShopArrow(15, 200);
constexpr float kArrowAboveFriendsButton = 80;
constexpr int kGuideDialog = 1;
constexpr int kMinisterDialog = 2;

using namespace tuto_steps;

bool hasBit(int bit) {
    mox::Player* player = host();
    return player && (player->tutoStage & bit) != 0;
}

void addBit(int bit) {
    if (mox::Player* player = host())
        PlayerManager::getInstance()->setPlayerTutoAction(player->tutoStage | bit);
}

// The camera starts where the cart comes in, then moves with it to the bridge in the return leg's
// time and on to the order board in the last leg's.
void panWithTheCart(TutoLayer& layer, const Building& board) {
    mox::GridLayer* map = grid();
    MapScrollView* view = map ? map->getScrollView() : nullptr;
    SystemConfig* settings = GameData::getSystemConfig();
    if (!view || !settings)
        return;
    engine::Node* container = view->getContainer();
    layer.moveMapToCenter(kBridgeTile, false);
    const engine::Point atBridge = container->getPosition();
    layer.moveMapToCenter(engine::Rect(board.tx + 2, board.ty - 3, 1, 1), false);
    const engine::Point atBoard = container->getPosition();
    layer.moveMapToCenter(kCartReturnTile, false);
    const auto trip = static_cast<float>(2 * settings->carTransTime / 3);
    container->runAction(
        engine::Sequence::create({engine::MoveTo::create(trip * kReturnLegSevenths / kSevenths, atBridge),
                                  engine::MoveTo::create(trip * kLastLegSevenths / kSevenths, atBoard)}));
}

// Step 301: the cart drives in; its arrival at the order board calls the layer's cart hook, whose
// dialog's tap runs 302.
void cartDrivesIn(TutoLayer& layer) {
    Building* board = neededBuilding(layer, kOrderBoard);
    if (!board)
        return;
    MoveAbleSprite* cart = MoveAbleManager::getInstance()->getCarSp();
    if (!cart) {
        layer.initTutoStatus();
        return;
    }
    mox::GridLayer* map = grid();
    if (MapScrollView* view = map ? map->getScrollView() : nullptr)
        view->setZoomScale(kPanZoom);
    // A trip under way gives way to the tutorial's return leg.
    cart->stopAllActions();
    cart->createCarAction(kCartReturnLeg, 0);
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapWaits);
    panWithTheCart(layer, *board);
}

void pointAtOrderBoard(TutoLayer& layer) {
    Building* board = neededBuilding(layer, kOrderBoard);
    if (!board)
        return;
    emptyDialogs(layer);
    layer.targetOids = {board->gid};
    layer.targetCid = 0;
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
    zoomOnto(board->tx + 1, board->ty - 1, kBoardZoomSeconds);
    const engine::Size size = pixelsOf(*board);
    arrowOn(board, size.width / 2, size.height + kArrowAboveBoard);
    layer.recordCurOptToServer();
    guideAt(layer, board->tx + 1, board->ty - 1, "TutoDialog:302_1");
}

void level4Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 301:
            cartDrivesIn(layer);
            break;
        case 302:
            pointAtOrderBoard(layer);
            break;
        case 303:
            emptyDialogs(layer);
            addBit(kCartBit);
            removeArrowOn(hostBuilding(kOrderBoard));
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

// The visit goes to a farm of the game's own in the host's friend list.
bool hasNpcFriend() {
    mox::Player* player = host();
    engine::Array* friends = player && player->friendInfo ? player->friendInfo->friendList.get() : nullptr;
    if (!friends)
        return false;
    for (engine::Ref* entry : *friends) {
        auto* name = dynamic_cast<engine::String*>(entry);
        if (name && GameData::isNpcName(name->getString()))
            return true;
    }
    return false;
}

void pointAtFriendsButton(TutoLayer& layer) {
    if (HomeLayer* hud = home())
        pointAtArea(layer, hud->getFriendBtnArea(), 0, kArrowAboveFriendsButton, 0);
}

// Step 405 on the minister's farm: the guide stands there (the visit's map no longer holds the one
// from home) and points at his roadside shop.
void pointAtVisitedShop(TutoLayer& layer) {
    emptyDialogs(layer);
    layer.npcNode = nullptr;
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    if (!shown || !shown->getBuildByCid(kRoadsideShop)) {
        layer.initTutoStatus();
        return;
    }
    guideAt(layer, kGuideOnVisitX, kGuideOnVisitY, "TutoDialog:405_1");
    modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapOnBuilding);
    layer.checkMapScroolViewStatus();
    layer.targetCid = kRoadsideShop;
    layer.dialogNode->addChild(layer.createJT(
        GameMapUtil::getScreenPositionByTileRect(kVisitedShopTiles, 1) + kVisitedShopArrow, 0));
}

void level5Step(TutoLayer& layer) {
    switch (layer.stepId) {
        case 401:
            if (!hasNpcFriend()) {
                layer.initTutoStatus();
                return;
            }
            layer.showFullScreenDialog(kGuideDialog, text("TutoDialog:401_1"));
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            break;
        case 402:
            emptyDialogs(layer);
            layer.checkMapScroolViewStatus();
            layer.moveMapToCenter(kGuideAtHome, false);
            layer.recordCurOptToServer();
            guideAt(layer, static_cast<int>(kGuideAtHome.origin.x), static_cast<int>(kGuideAtHome.origin.y),
                    "TutoDialog:402_1");
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapInRect);
            pointAtFriendsButton(layer);
            break;
        case 403:
        case 406:
            // The friends window, then the roadside shop's window, take the touches; their hooks go on.
            emptyDialogs(layer);
            modeAndAction(layer, TutoLayer::kTouchesPass, TutoLayer::kTapAdvances);
            break;
        case 404:
            emptyDialogs(layer);
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapAdvances);
            layer.recordCurOptToServer();
            layer.showFullScreenDialog(kMinisterDialog, text("TutoDialog:404_1"));
            break;
        case 405:
            pointAtVisitedShop(layer);
            break;
        case 407:
            addBit(kVisitBit);
            layer.recordCurOptToServer();
            guideAt(layer, kGuideOnVisitX, kGuideOnVisitY, "TutoDialog:407_1");
            // The visit's home button stands where the shop button is at home.
            pointAtShopButton(layer);
            modeAndAction(layer, TutoLayer::kTouchesClaimed, TutoLayer::kTapEndsVisit);
            break;
        case 408:
            emptyDialogs(layer);
            layer.initTutoStatus();
            break;
        default:
            break;
    }
}

}  // namespace

void TutoCartAndVisitLevels::level4Check(TutoLayer& layer) {
    layer.stepId = 301;
    if (hasBit(kCartBit)) {
        layer.subStage = 0;
        return;
    }
    layer.subStage = kCartStage;
    start(layer, 4, 301, &TutoCartAndVisitLevels::showLevel4Tuto);
}

void TutoCartAndVisitLevels::level5Check(TutoLayer& layer) {
    layer.stepId = 401;
    if (hasBit(kVisitBit)) {
        layer.subStage = 0;
        layer.stepId = 0;
        return;
    }
    layer.subStage = kVisitStage;
    start(layer, 5, 401, &TutoCartAndVisitLevels::showLevel5Tuto);
}

void TutoCartAndVisitLevels::showLevel4Tuto(TutoLayer& layer) {
    level4Step(layer);
}

void TutoCartAndVisitLevels::showLevel5Tuto(TutoLayer& layer) {
    level5Step(layer);
}

void TutoCartAndVisitLevels::addTo(std::map<int, TutoLevelScript>& table) {
    table[4] = {[](TutoLayer& layer, bool) { level4Check(layer); }, &showLevel4Tuto};
    table[5] = {[](TutoLayer& layer, bool) { level5Check(layer); }, &showLevel5Tuto};
}
