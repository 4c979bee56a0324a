#include "app/TutoPilot.h"

#include <cstdlib>
#include <string>

#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ConsumeHelper.h"
#include "model/Player.h"
#include "model/SystemOrder.h"
#include "onboarding/ChangeFarmNameView.h"
#include "onboarding/TutoLayer.h"
#include "onboarding/TutoSteps.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/GameView.h"
#include "ui/ItemNameWithNum.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/WindowLayer.h"
#include "views/economy/LevelUpWindow.h"
#include "views/economy/ProductSelectView.h"
#include "views/economy/ShopView.h"
#include "views/economy/ShowViewTableCell.h"
#include "views/economy/SystemNpcOrderWindow.h"
#include "world/AnimalBuildLayer.h"
#include "world/AnimalSprite.h"
#include "world/AnimalStatusBar.h"
#include "world/BuildNeedRepairWindow.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"
#include "world/ItemSelectListLayer.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"
#include "world/OperateLayer.h"
#include "world/ShowCreateTime.h"

namespace {

constexpr int kCoop = 10001;
constexpr int kBakery = 10008;
constexpr int kChick = 20000;
// Sub-stages whose overlay the pilot drags on.
constexpr int kHarvestStage = 1;
constexpr int kSowStage = 2;
constexpr int kFeedStage = 9;
constexpr int kSpeedUpStage = 10;
constexpr int kCollectStage = 11;
// A drag leaves the shop across its list before it reaches the map.
constexpr float kShopHandOff = 60;
// Search radius, in tiles, for free ground under a bought building.
constexpr int kFreeGroundRings = 12;

using tuto_steps::grid;
using tuto_steps::home;
using tuto_steps::host;

engine::Point screenCentre() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    return {size.width / 2, size.height / 2};
}
engine::Point centreOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}
engine::Point screenOfTile(float x, float y, float w = 1, float h = 1) {
    return GameMapUtil::getScreenPositionByTileRect(engine::Rect(x, y, w, h), 1);
}
engine::Point screenOf(const Building& building) {
    const BuildingConfig* row = building.getConfig();
    return screenOfTile(static_cast<float>(building.tx), static_cast<float>(building.ty),
                        static_cast<float>(row ? row->tw : 1), static_cast<float>(row ? row->th : 1));
}
std::string text(const engine::Point& at) {
    return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
}

// A window of the kind among the open ones, the newest first.
template <typename Window>
Window* openWindow() {
    engine::Node* layer = GameView::exists() ? GameView::getInstance()->getWindowLayer() : nullptr;
    if (!layer)
        return nullptr;
    const auto& children = layer->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* window = dynamic_cast<Window*>(*it))
            return window;
    }
    return nullptr;
}

// A window's button: the item of that tag in the window's menu.
engine::MenuItem* buttonOf(engine::Node* container, int menuTag, int tag) {
    engine::Node* menu = container ? container->getChildByTag(menuTag) : nullptr;
    auto* item = menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    return item && item->isVisible() && item->isEnabled() ? item : nullptr;
}

Building* building(int oid) {
    mox::Player* player = host();
    return player ? player->getBuildByOid(oid) : nullptr;
}

AnimalBuildLayer* coopLayer() {
    mox::Player* player = host();
    Building* coop = player ? player->getBuildByCid(kCoop) : nullptr;
    return coop && grid() ? dynamic_cast<AnimalBuildLayer*>(grid()->getEntity(coop->tx, coop->ty)) : nullptr;
}

// The screen point of a coop animal, where the tutorial's arrow points.
bool animalPoint(int oid, engine::Point& at) {
    AnimalBuildLayer* coop = coopLayer();
    AnimalSprite* sprite = coop ? coop->getAnimalByOid(oid) : nullptr;
    if (!sprite)
        return false;
    at = GameMapUtil::mapPositionToScreenPosition(sprite->getPosition() + coop->getPosition());
    return true;
}

// Free ground for a building of w x h tiles, nearest the middle of the screen.
bool freeGround(int w, int h, engine::Point& tile) {
    mox::GridLayer* map = grid();
    if (!map)
        return false;
    const engine::Point centre = GameMapUtil::tilePosFromLocation(screenCentre());
    const int cx = static_cast<int>(centre.x);
    const int cy = static_cast<int>(centre.y);
    for (int ring = 0; ring <= kFreeGroundRings; ++ring) {
        for (int y = cy - ring; y <= cy + ring; ++y) {
            for (int x = cx - ring; x <= cx + ring; ++x) {
                const bool onRing = std::abs(x - cx) == ring || std::abs(y - cy) == ring;
                if (onRing && map->checkRegionPlaceable(x, y, w, h)) {
                    tile = engine::Point(static_cast<float>(x), static_cast<float>(y));
                    return true;
                }
            }
        }
    }
    return false;
}

// The first visitor's order while it is not delivered yet.
SystemOrder* firstVisitorsOrder(MoveAbleSprite*& visitor) {
    mox::Player* player = host();
    if (!player || (player->tutoStage & SystemNpcOrderWindow::kTutorialBit) != 0)
        return nullptr;
    visitor =
        MoveAbleManager::getInstance()->getNpcSpBySystemOrderId(SystemNpcOrderWindow::kTutorialOrderRow);
    return visitor ? visitor->getOrder() : nullptr;
}

// A construction's end as the server sees it: its start reached the server with the batch, up to one
// commit time after the tap, so its gift box waits that long after the countdown.
bool serverSawTheEnd(const Building& building) {
    const BuildingConfig* row = building.getConfig();
    if (building.status != Building::kUnderConstruction || !row)
        return true;
    const double end =
        static_cast<double>(building.createTime) + row->buildTime + DataManager::kDefaultCommitTime;
    return GameData::getInstance()->secondNow() >= end;
}

}  // namespace

void TutoPilot::tick() {
    ++frame_;
    TutoLayer* tuto = GameView::exists() ? GameView::getInstance()->getTutoLayer() : nullptr;
    if (!tuto || !GameData::exists() || !GameData::getInstance()->isInGame)
        return;
    // A new step's screen gets the frames between gestures to come in.
    if (noteStep(*tuto))
        lastGesture_ = frame_;
    if (frame_ - lastGesture_ < kFramesBetweenGestures)
        return;
    if (actOnWindows() || actOnPanels(*tuto) || actOnScript(*tuto) || actOnFirstVisitor(*tuto))
        lastGesture_ = frame_;
}

bool TutoPilot::noteStep(const TutoLayer& tuto) {
    if (tuto.levelScript <= 0 || tuto.stepId <= 0)
        return false;
    for (int seen : steps_) {
        if (seen == tuto.stepId)
            return false;
    }
    steps_.push_back(tuto.stepId);
    return true;
}

// The windows a step opened: the level-up window's OK, the repair window's start and the name window
// (a name typed, then OK), and the first visitor's order window, delivered.
bool TutoPilot::actOnWindows() {
    if (auto* window = openWindow<LevelUpWindow>()) {
        engine::MenuItem* ok = buttonOf(window->getDialog(), LevelUpWindow::kMenuTag, LevelUpWindow::kOkTag);
        if (ok)
            tapNode(ok);
        return ok != nullptr;
    }
    if (auto* window = openWindow<BuildNeedRepairWindow>()) {
        engine::MenuItem* start =
            buttonOf(window->getPanel(), BuildNeedRepairWindow::kMenuTag, BuildNeedRepairWindow::kStartTag);
        if (start)
            tapNode(start);
        return start != nullptr;
    }
    if (auto* window = openWindow<SystemNpcOrderWindow>()) {
        // Delivered only from the store: a short delivery would open the purchase window instead.
        engine::MenuItem* deliver =
            buttonOf(window->getFrame(), SystemNpcOrderWindow::kMenuTag, SystemNpcOrderWindow::kDeliverTag);
        SystemOrder* order = window->getOrder();
        if (!deliver || !order || !ConsumeHelper::getInstance()->checkMaterialEnough(order->needItems))
            return false;
        tapNode(deliver);
        return true;
    }
    if (auto* window = openWindow<ChangeFarmNameView>()) {
        if (window->getNameBox()->getText().empty()) {
            tapNode(window->getNameBox());
            window->getNameBox()->insertText(kFarmName);
            return true;
        }
        if (window->getOkButton()->isEnabled())
            tapNode(window->getOkButton());
        return true;
    }
    return false;
}

// The home screen's panels a step opened: the drag-to-operate overlay (the tool over the fields, the
// feed or basket onto the animal, the speed-up of the animal's bar), the countdown bubble, the shop
// (the card onto the coop or free ground) and the production window (the first product into its slot).
bool TutoPilot::actOnPanels(TutoLayer& tuto) {
    HomeLayer* layer = home();
    // A panel the step opened takes the gestures once the layer lets touches through.
    if (!layer || tuto.touchMode != TutoLayer::kTouchesPass)
        return false;
    if (OperateLayer* overlay = layer->getOperateLayer()) {
        ItemSelectListLayer* strip = overlay->getStrip();
        if (tuto.subStage == kSpeedUpStage) {
            AnimalStatusBar* bar = overlay->getStatusBar();
            if (!bar || !bar->getSpeedUpButton() || !bar->getSpeedUpButton()->isVisible())
                return false;
            tapNode(bar->getSpeedUpButton());
            return true;
        }
        if (!strip || strip->getCells().empty())
            return false;
        const engine::Point tool = centreOf(strip->getCells().front());
        std::vector<engine::Point> over;
        if (tuto.subStage == kHarvestStage || tuto.subStage == kSowStage) {
            for (int oid : tuto.targetOids) {
                if (Building* field = building(oid))
                    over.push_back(screenOf(*field));
            }
        } else if (tuto.subStage == kFeedStage || tuto.subStage == kCollectStage) {
            engine::Point at;
            if (animalPoint(tuto.targetAnimalOid, at))
                over.push_back(at);
        }
        if (over.empty())
            return false;
        drag(tool, over);
        return true;
    }
    if (ShowCreateTime* bubble = layer->getCreateTimeView()) {
        BuildingLayer* shown = bubble->getBuildingLayer();
        Building* record = shown ? shown->getBuilding() : nullptr;
        mox::Player* player = host();
        MenuItemSingleImage* button = bubble->getSpeedUpButton();
        if (bubble->getMode() == ShowCreateTime::kConstructionMode && record && player && button &&
            record->needTimeToBuildFinish() > kLongestWait && player->money >= bubble->getShownPrice()) {
            tapNode(button);
            return true;
        }
        return false;
    }
    if (ShopView* shop = layer->getShopView()) {
        const int id = shop->getFocusCid();
        ShowViewTableCell* card = nullptr;
        for (unsigned i = 0; i < shop->numberOfCellsInTableView(shop->getTable()); ++i) {
            auto* cell = dynamic_cast<ShowViewTableCell*>(shop->getTable()->cellAtIndex(i));
            if (cell && cell->getConfig() && cell->getConfig()->gid == id)
                card = cell;
        }
        if (!card)
            return false;
        engine::Point to;
        if (id == kChick) {
            mox::Player* player = host();
            Building* coop = player ? player->getBuildByCid(kCoop) : nullptr;
            if (!coop)
                return false;
            to = screenOf(*coop);
        } else {
            const auto* row = dynamic_cast<BuildingConfig*>(card->getConfig());
            engine::Point tile;
            if (!row || !freeGround(row->tw, row->th, tile))
                return false;
            to = screenOfTile(tile.x, tile.y);
        }
        const engine::Point from = centreOf(card->getPicture());
        drag(from, {from + engine::Point(kShopHandOff, 0), to});
        return true;
    }
    ProductSelectView* production = layer->getProductView();
    if (production && tuto.levelScript > 0) {
        ItemSelectListLayer* strip = production->getStrip();
        engine::Node* slot = production->getQueuePanel()->getChildByTag(ProductSelectView::kCurrentSlotTag);
        if (!strip || strip->getCells().empty() || !slot)
            return false;
        drag(centreOf(strip->getCells().front()), {centreOf(slot)});
        return true;
    }
    return false;
}

// Where the running script points: the movie's OK, a tap anywhere for a dialog, the allowed rectangle,
// the target building.
bool TutoPilot::actOnScript(TutoLayer& tuto) {
    if (tuto.movieOkButton && tuto.movieOkButton->isRunning() &&
        tuto.movieOkButton->isVisibleWithAncestors()) {
        tapNode(tuto.movieOkButton.get());
        return true;
    }
    if (tuto.touchMode != TutoLayer::kTouchesClaimed)
        return false;
    switch (tuto.touchAction) {
        case TutoLayer::kTapAdvances:
        case TutoLayer::kTapEndsOrder:
            tap(screenCentre());
            return true;
        case TutoLayer::kTapInRect:
            tap({tuto.allowedRect.getMidX(), tuto.allowedRect.getMidY()});
            return true;
        case TutoLayer::kTapOnBuilding: {
            // An arrow on an animal points into its coop: the coop's tap serves that animal.
            mox::Player* player = host();
            Building* target = nullptr;
            if (player && tuto.targetCid > 0)
                target = player->getBuildByCid(tuto.targetCid);
            else if (!tuto.targetOids.empty())
                target = building(tuto.targetOids.front());
            if (!target || !serverSawTheEnd(*target))
                return false;
            tap(screenOf(*target));
            return true;
        }
        default:
            return false;
    }
}

// After the scripts, the first visitor waits for its bread: the bakery's finished bread is collected, then
// the visitor, under its arrow at home, is tapped once the store holds what it asks for.
bool TutoPilot::actOnFirstVisitor(TutoLayer& tuto) {
    MoveAbleSprite* visitor = nullptr;
    SystemOrder* order = firstVisitorsOrder(visitor);
    if (tuto.levelScript > 0 || tuto.touchMode != TutoLayer::kTouchesPass || !order)
        return false;
    Building* bakery = host()->getBuildByCid(kBakery);
    if (bakery && bakery->productList && bakery->productList->count() > 0) {
        tap(screenOf(*bakery));
        return true;
    }
    if (visitor->getClipIndex() != MoveAbleSprite::kStanding || !visitor->getTutoArrow() ||
        !ConsumeHelper::getInstance()->checkMaterialEnough(order->needItems))
        return false;
    const engine::Rect box = visitor->boundingBox();
    tap(GameMapUtil::mapPositionToScreenPosition({box.getMidX(), box.getMidY()}));
    return true;
}

void TutoPilot::tap(const engine::Point& at) {
    TutoLayer* tuto = GameView::getInstance()->getTutoLayer();
    gestures_.push_back(std::to_string(tuto ? tuto->stepId : 0) + " tap " + text(at));
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->touchesBegan({{0, at}});
    touches->touchesEnded({{0, at}});
}

void TutoPilot::drag(const engine::Point& from, const std::vector<engine::Point>& over) {
    TutoLayer* tuto = GameView::getInstance()->getTutoLayer();
    gestures_.push_back(std::to_string(tuto ? tuto->stepId : 0) + " drag " + text(from) + ">" +
                        text(over.back()));
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->touchesBegan({{0, from}});
    for (const engine::Point& at : over)
        touches->touchesMoved({{0, at}});
    touches->touchesEnded({{0, over.back()}});
}

void TutoPilot::tapNode(engine::Node* node) {
    tap(centreOf(node));
}
