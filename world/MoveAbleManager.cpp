/*
 * Keeps the list of moving figures on the farm map, creates visitors, gifts and wild animals, and
 * drives them. Each tick first looks at the system orders, then steps the listed figures, then may
 * bring wild animals; click offers a tap to the same list. A figure lives both in this list and as
 * a node on the map, and the two are joined and left separately. Since figures can remove others
 * while being stepped or tapped, the loops run over a snapshot and use the removals_ counter to
 * notice it. Positions for the cart and gifts and the road tests are worked out here as well.
 */
#include "world/MoveAbleManager.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/PlacementRule.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/Reward.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "ui/CommandEffectLayer.h"
#include "ui/GameView.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MapFigure.h"
#include "world/MoveAbleSprite.h"

namespace {

constexpr int kOrderBoardId = 1009;
constexpr int kAchievementBoardId = 1000;
// Move modes: walking, running.
constexpr int kWalkMode = 1;
// needTimeToMove treats a mode other than these two as a faster third pace.
constexpr int kRunMode = 2;
constexpr int kPoultry = 1;
// The cart stands beside its order board.
const engine::Point kCartHomeOffset(2, 1);
// The pop-up over the cart when its load is collected.
constexpr int kCarCollectEffect = 4;
constexpr int kCarCollectEffectZ = 10;

// How many of each wild type come at a spawn.
constexpr int kWildCounts[MoveAbleSprite::kWildTypes] = {3, 5, 2, 1, 2};

bool isVisiting() {
    return GameData::getInstance()->isInVisit();
}

mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

// A new figure goes on the map and into the list.
void place(MoveAbleManager* manager, MoveAbleSprite* mover) {
    if (mox::GridLayer* map = grid())
        map->addMoveAnimal(mover);
    manager->addMoveAnimal(mover);
}

}  // namespace

MoveAbleManager::MoveAbleManager() = default;
MoveAbleManager::~MoveAbleManager() = default;

void MoveAbleManager::addMoveAnimal(engine::Node* node) {
    // The list is made with the first figure. Until then it is null, and tick and click leave
    // early because of it.
    if (!movers_)
        movers_ = engine::Array::create();
    movers_->addObject(node);
}

// Takes the figure off the list only; its node stays on the map until the caller removes it from
// its parent.
void MoveAbleManager::removeMoveAnimal(engine::Node* node) {
    if (movers_) {
        movers_->removeObject(node);
        // The counter goes up even if the node was not listed; that costs a loop in progress a
        // search and changes no result.
        ++removals_;
    }
}

void MoveAbleManager::removeAllMoveAnimal() {
    if (movers_) {
        movers_->removeAllObjects();
        // Null rather than empty, so tick spawns no wild animals until another figure is added.
        movers_ = nullptr;
        ++removals_;
    }
    // The guide stands in the map's mover layer, which goes with the movers, also on a farm without any.
    TutoLayerSeam::get()->npcNode = nullptr;
    // With the time at zero the next farm does not wait out the interval left from the previous
    // one.
    lastWildAnimalTime_ = 0;
}

// The copy holds strong references, so a figure removed halfway through a loop stays alive until
// the loop has passed it.
std::vector<engine::RefPtr<engine::Node>> MoveAbleManager::snapshot() const {
    std::vector<engine::RefPtr<engine::Node>> nodes;
    if (!movers_)
        return nodes;
    nodes.reserve(movers_->count());
    for (std::size_t i = 0; i < movers_->count(); ++i) {
        if (auto* node = dynamic_cast<engine::Node*>(movers_->objectAtIndex(i)))
            nodes.emplace_back(node);
    }
    return nodes;
}

bool MoveAbleManager::stillListed(engine::Node* node, unsigned removalsBefore) const {
    // An unchanged counter proves that nothing has left, which spares a search of the list for
    // each figure in the usual case.
    if (removals_ == removalsBefore)
        return true;
    return movers_ && movers_->containsObject(node);
}

void MoveAbleManager::tick(float seconds) {
    GameData* data = GameData::getInstance();
    if (data->isSwitchingFarms)
        return;
    const double now = data->secondNow();
    // Runs before the test of the list because a visitor placed here may be the one that creates
    // it.
    checkSystemOrders(now);
    if (!movers_)
        return;
    // A figure's step may remove figures (a gift rebuilds every gift, a visitor leaves, a pet goes
    // with its house): one that left the list meanwhile is not ticked.
    const unsigned removals = removals_;
    for (const engine::RefPtr<engine::Node>& node : snapshot()) {
        if (!stillListed(node.get(), removals))
            continue;
        if (auto* figure = dynamic_cast<MapFigure*>(node.get()))
            figure->tickFigure(seconds);
    }
    // Tested again, as a figure's step may have cleared the whole list. Animals spawned now get
    // their first step on the next tick.
    if (movers_)
        spawnWildAnimals(now);
}

bool MoveAbleManager::click(const engine::Point& screen) {
    if (!movers_)
        return false;
    // The tap is converted once into map coordinates, the space of the figures' bounding boxes.
    const engine::Point map = GameMapUtil::screenPositionToMapLocation(screen);
    const bool visiting = isVisiting();
    const unsigned removals = removals_;
    for (const engine::RefPtr<engine::Node>& node : snapshot()) {
        if (!stillListed(node.get(), removals) || !node->boundingBox().containsPoint(map))
            continue;
        auto* figure = dynamic_cast<MapFigure*>(node.get());
        // Where figures overlap, the earlier in the list is asked first, and one that declines
        // lets the tap through to the next.
        if (figure && figure->clickFigure(visiting))
            return true;
    }
    return false;
}

// Gives seconds from a map distance. At distance 128 the base is 1 for walking and for running and
// 0.4 for other modes; it is then doubled to 2 or 0.8. A kind whose row is not poultry takes half
// of that, while a kind without a row keeps the full time.
float MoveAbleManager::needTimeToMove(int kind, const engine::Point& from, const engine::Point& to,
                                      int mode) {
    const double distance = from.distance(to);
    double base = 0;
    if (mode == kWalkMode)
        base = distance * (1.0 / 128);
    else if (mode == kRunMode)
        base = distance * (1.0 / 64) * 0.5;
    else
        base = distance * (1.0 / 64) * 0.2;
    FeedAnimalConfig* row = GameConfig::getRow<FeedAnimalConfig>(kind);
    const double factor = row && row->type != kPoultry ? 0.5 : 1.0;
    return static_cast<float>((base + base) * factor);
}

// Brings a visitor for each active order that has none yet, and on the host's own farm cancels
// orders whose leaving time has passed while their visitor is on the map.
void MoveAbleManager::checkSystemOrders(double now) {
    GameData* data = GameData::getInstance();
    mox::Player* shown = data->getCurShowPlayer();
    SystemConfig* settings = GameData::getSystemConfig();
    if (!shown || !shown->sysNpcOrderList || !settings)
        return;
    const int s1 = settings->stage1Seconds;
    const int s2 = settings->stage2Seconds;
    // The pace is judged once a tick, so that visitors due together come one after another on the
    // road (the stagger) rather than one a pace.
    const bool paceAllows = now - kSpawnSeconds > lastSpawnTime_;
    // An expired order is the host's to cancel: never a visited farm's.
    const bool home = !data->isInVisit();
    int stagger = 0;
    // Walks a copy, so a cancellation inside the loop can change the order list without disturbing
    // it.
    for (engine::Ref* entry : shown->sysNpcOrderList->snapshot()) {
        engine::RefPtr<SystemOrder> order(dynamic_cast<SystemOrder*>(entry));
        if (!order)
            continue;
        // The status is read again just below, so an order that this call makes active can get its
        // visitor in the same tick.
        if (order->status == SystemOrder::kCooling)
            order->checkOrderStatus();
        if (order->createTime > now || order->status != SystemOrder::kActive)
            continue;
        // An order with a visitor is finished for this tick in either case, which keeps a second
        // visitor from being made for it.
        if (getNpcSpBySystemOrderGid(order->gid)) {
            if (home && order->leaveTime > 0 && order->leaveTime <= now &&
                now - kCancelSeconds > lastCancelTime_) {
                // Noted before the cancellation, so other expired orders in this loop wait for the
                // next interval.
                lastCancelTime_ = now;
                PlayerManager::getInstance()->cancelOrder(order.get(), 1);
            }
            continue;
        }
        // With stages of 60 and 120 seconds, an order created 200 seconds ago is late. Late orders
        // ignore the pace, so after a long absence their visitors all appear at once.
        const bool late = static_cast<long long>(now - order->createTime) >= s1 + s2;
        if (!paceAllows && !late)
            continue;
        // The pace was already judged above, so setting the time here does not hold back the
        // remaining orders of this tick. It is used up even if the visitor then fails to
        // initialise.
        lastSpawnTime_ = now;
        engine::RefPtr<MoveAbleSprite> npc = MoveAbleSprite::create();
        if (!npc->initWithSystemOrder(order.get()))
            continue;
        // An arrival time that is already set is kept, so a visitor made again for the same order
        // does not start its schedule anew.
        if (order->arrivalTime == 0) {
            if (late) {
                // A late visitor counts as having arrived at creation and does not add to the
                // stagger.
                order->arrivalTime = order->createTime;
            } else {
                // With a pace of 5 seconds, the first new visitor arrives 5 seconds after its
                // order's creation and the second 10 seconds after its own.
                stagger += static_cast<int>(kSpawnSeconds);
                order->arrivalTime = order->createTime + stagger;
            }
        }
        place(this, npc.get());
    }
}

void MoveAbleManager::spawnWildAnimals(double now) {
    if (!(now - kWildAnimalSeconds > lastWildAnimalTime_))
        return;
    // Set before the rolls, so a round in which no type comes still waits the full interval.
    lastWildAnimalTime_ = now;
    SystemConfig* settings = GameData::getSystemConfig();
    const int rate = settings ? settings->ysAnimalRate : 0;
    GameData* data = GameData::getInstance();
    for (int type = 0; type < MoveAbleSprite::kWildTypes; ++type) {
        // Each type rolls for itself and comes in full number or not at all. At a rate of 30 a
        // roll of 30 still brings the animals and 31 does not; without settings the rate is 0 and
        // just a roll of 0 passes.
        if (data->randomValue(0, 100) > rate)
            continue;
        for (int i = 0; i < kWildCounts[type]; ++i) {
            engine::RefPtr<MoveAbleSprite> animal = MoveAbleSprite::create();
            animal->initWithYSDWType(type);
            addMoveAnimal(animal.get());
            if (mox::GridLayer* map = grid())
                map->addMoveAnimal(animal.get());
        }
    }
}

// --- Look-ups -------------------------------------------------------------------------------------

namespace {

// Returns the first match in list order. Entries that are not MoveAbleSprite are passed over, and
// the list is walked directly because the matches only read.
template <typename Match>
MoveAbleSprite* firstMover(const engine::Array* list, Match match) {
    if (!list)
        return nullptr;
    for (engine::Ref* entry : *list) {
        auto* mover = dynamic_cast<MoveAbleSprite*>(entry);
        if (mover && match(*mover))
            return mover;
    }
    return nullptr;
}

}  // namespace

MoveAbleSprite* MoveAbleManager::getCarSp() const {
    return firstMover(movers_.get(),
                      [](const MoveAbleSprite& m) { return m.getKind() == MoveAbleSprite::kCar; });
}

MoveAbleSprite* MoveAbleManager::getSteryBox() const {
    return firstMover(movers_.get(),
                      [](const MoveAbleSprite& m) { return m.getKind() == MoveAbleSprite::kSteryBox; });
}

MoveAbleSprite* MoveAbleManager::getNpcSpBySystemOrderGid(int gid) const {
    return firstMover(movers_.get(), [gid](const MoveAbleSprite& m) {
        // The order is tested for null before its gid is read, as a visitor may carry none.
        return m.getKind() == MoveAbleSprite::kNpc && m.getOrder() && m.getOrder()->gid == gid;
    });
}

// Matches the order's cid instead of its gid; if several visitors share it, the earliest in the
// list is returned.
MoveAbleSprite* MoveAbleManager::getNpcSpBySystemOrderId(int cid) const {
    return firstMover(movers_.get(), [cid](const MoveAbleSprite& m) {
        return m.getKind() == MoveAbleSprite::kNpc && m.getOrder() && m.getOrder()->cid == cid;
    });
}

MoveAbleSprite* MoveAbleManager::getNodeByTileXAndTileY(int kind, int x, int y) const {
    return firstMover(movers_.get(), [=](const MoveAbleSprite& m) {
        return m.getKind() == kind && m.getTileX() == x && m.getTileY() == y;
    });
}

engine::Node* MoveAbleManager::getRewardNode(Reward* reward) const {
    return firstMover(movers_.get(), [reward](const MoveAbleSprite& m) {
        return m.getKind() == MoveAbleSprite::kReward && m.getReward() == reward;
    });
}

void MoveAbleManager::removeSteryBox() {
    // The strong reference keeps the box alive between leaving the list and leaving the map.
    if (engine::RefPtr<MoveAbleSprite> box = getSteryBox()) {
        removeMoveAnimal(box.get());
        box->removeFromParent();
    }
}

// --- Reward gifts ---------------------------------------------------------------------------------

void MoveAbleManager::addRewardSp(Reward* reward) {
    // Gifts belong to the host, so none is placed while another farm is on screen.
    if (isVisiting())
        return;
    engine::RefPtr<MoveAbleSprite> gift = MoveAbleSprite::create();
    gift->initWithReward(reward);
    place(this, gift.get());
}

// Rebuilds the gifts from scratch: the old ones leave the map and the list, then each reward that
// has not ended gets a new one. A Reward pointer stays valid as a key for getRewardNode, but a
// gift sprite held from before is no longer the one shown.
void MoveAbleManager::refreshRewardList() {
    if (isVisiting())
        return;
    if (movers_) {
        for (const engine::RefPtr<engine::Node>& node : snapshot()) {
            auto* mover = dynamic_cast<MoveAbleSprite*>(node.get());
            if (mover && mover->getKind() == MoveAbleSprite::kReward) {
                // The snapshot still holds the gift, so it can be passed on after its parent has
                // let it go.
                mover->removeFromParent();
                removeMoveAnimal(mover);
            }
        }
    }
    engine::Array* letters = GameData::getInstance()->getRewardList();
    if (!letters)
        return;
    const double now = GameData::getInstance()->secondNow();
    for (engine::Ref* entry : letters->snapshot()) {
        auto* reward = dynamic_cast<Reward*>(entry);
        // A reward ending exactly now is still shown.
        if (reward && static_cast<double>(reward->endTime) >= now)
            addRewardSp(reward);
    }
}

// Looks for a free tile in the row at the board's far y edge, from the highest x down. A board at
// (10, 20) that is 3 wide and 2 high tries (12, 22), (11, 22) and (10, 22). If all hold gifts,
// (10, 22) is used again and gifts share it.
engine::Point MoveAbleManager::getNoRewardPosition() const {
    mox::Player* host = GameData::getInstance()->getPlayer();
    Building* board = host ? host->getBuildByCid(kAchievementBoardId) : nullptr;
    BuildingConfig* config = board ? board->getConfig() : nullptr;
    if (!config)
        return GameMapUtil::getTheCenterTilePoint();
    for (int n = config->tw - 1; n >= 0; --n) {
        if (!getNodeByTileXAndTileY(MoveAbleSprite::kReward, board->tx + n, board->ty + config->th))
            return engine::Point(static_cast<float>(board->tx + n),
                                 static_cast<float>(board->ty + config->th));
    }
    return engine::Point(static_cast<float>(board->tx), static_cast<float>(board->ty + config->th));
}

// --- The cart and the visitors for the core ---------------------------------------------------------

bool MoveAbleManager::hasCar() const {
    return getCarSp() != nullptr;
}

bool MoveAbleManager::isCarMoving() const {
    MoveAbleSprite* car = getCarSp();
    return car && car->isMoving();
}

void MoveAbleManager::showReadyToGoAni() {
    if (MoveAbleSprite* car = getCarSp())
        car->showReadyToGoAni();
}

void MoveAbleManager::showCarCollectEffect() {
    MoveAbleSprite* car = getCarSp();
    if (!car)
        return;
    if (CommandEffectLayer* effect = CommandEffectLayer::create(CommandEffectLayer::kPriority)) {
        effect->showEffect(kCarCollectEffect);
        // As a child of the cart, the effect moves along with it.
        car->addChild(effect, kCarCollectEffectZ);
    }
}

bool MoveAbleManager::hasNpcForSystemOrder(int gid) const {
    return getNpcSpBySystemOrderGid(gid) != nullptr;
}

engine::Point MoveAbleManager::getNpcPositionBySystemOrderGid(int gid) const {
    MoveAbleSprite* npc = getNpcSpBySystemOrderGid(gid);
    // Without a visitor this is (0, 0), which looks like a real position; hasNpcForSystemOrder
    // tells the two apart.
    return npc ? npc->getPosition() : engine::Point();
}

void MoveAbleManager::moveBackNpc(int gid, int cancelled) {
    // Held strongly, so the visitor survives the call even if moving back takes it off the list.
    if (engine::RefPtr<MoveAbleSprite> npc = getNpcSpBySystemOrderGid(gid))
        npc->moveBack(cancelled != 0);
}

// --- Map ways -------------------------------------------------------------------------------------

engine::Point MoveAbleManager::getCarInitPosition() const {
    mox::Player* host = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
    Building* board = host ? host->getBuildByCid(kOrderBoardId) : nullptr;
    if (!board)
        return GameMapUtil::getTheCenterTilePoint();
    // A board at (10, 20) puts the cart at (12, 21).
    return engine::Point(static_cast<float>(board->tx), static_cast<float>(board->ty)) + kCartHomeOffset;
}

// Loads the roads on first use and keeps them for later checks; checkInRoad calls this itself, so
// callers need no set-up.
void MoveAbleManager::initRoadInfo() {
    if (roads_.empty())
        roads_ = PlacementRule::roads();
}

bool MoveAbleManager::checkInRoad(const engine::Rect& rect) {
    initRoadInfo();
    return PlacementRule::overlapsRoad(roads_, rect);
}

bool MoveAbleManager::checkInRoad(int x, int y, int w, int h) {
    return checkInRoad(engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                    static_cast<float>(h)));
}

bool MoveAbleManager::checkIsInSpecialArea(const engine::Rect& rect) {
    // Filled on first use like the roads; an empty result would be asked for again on each call.
    if (noBuildPoints_.empty())
        noBuildPoints_ = PlacementRule::noBuildPoints();
    return PlacementRule::holdsNoBuildPoint(noBuildPoints_, rect);
}

bool MoveAbleManager::intersectsRect(const engine::Rect& a, const engine::Rect& b) {
    return a.overlapsStrictly(b);
}
