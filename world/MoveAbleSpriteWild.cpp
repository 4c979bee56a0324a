// The wild animals: butterflies, birds and bees fly on curves from free tile to free tile above
// everything; a wolf and mice walk the path finder's ways tile row by tile column and run off when
// tapped. Each lives a fixed time, whatever it is doing.

#include <string>
#include <vector>

#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "runtime/KPXMovieClipStage.h"
#include "ui/GameView.h"
#include "world/AstartMap.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

// The row number is the wild type. Flyers are told from walkers by comparing it with
// kFirstWalkingType, so the flying kinds must stay ahead of the walking ones.
struct WildType {
    const char* movie;
    float life;
};
constexpr WildType kWildKinds[MoveAbleSprite::kWildTypes] = {
    {"butterfly", 600}, {"bird", 300}, {"bee", 600}, {"wolf", 900}, {"mouse", 180}};
constexpr const char* kMovieFolder = "var/animation/ani/";
constexpr const char* kLeaveKey = "ysdwLeave";

mox::GridLayer* grid() {
    return GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
}

// Gives a tile, not a place in the layer; callers convert it before moving there. Without a game
// view the map's centre stands in.
engine::Point freeTile() {
    mox::GridLayer* map = grid();
    return map ? map->getNoBuildPostion(0) : GameMapUtil::getTheCenterTilePoint();
}

}  // namespace

// An unknown type returns before anything is set up. Flyers set off at once and keep themselves
// going; walkers stay put with moving_ false until ysdwTick sends them somewhere.
void MoveAbleSprite::initWithYSDWType(int type) {
    if (type < 0 || type >= kWildTypes)
        return;
    kind_ = kWildAnimal;
    wildType_ = type;
    moving_ = false;
    // The lifetime runs as a scheduled call, not as an action, so the stopAllActions in ysdwClick
    // does not cancel it.
    scheduleOnce([this](float) { ysdwLeave(); }, kWildKinds[type].life, kLeaveKey);
    loadStage(std::string(kMovieFolder) + kWildKinds[type].movie);
    const engine::Point tile = freeTile();
    tileX_ = static_cast<int>(tile.x);
    tileY_ = static_cast<int>(tile.y);
    tileW_ = 1;
    tileH_ = 1;
    setPosition(leftBottom(tileX_, tileY_));
    setContentSize(GameMapUtil::getTileSize());
    if (stage_)
        stage_->setPosition(getContentSize().width / 2, 0);
    showClipNamed("walk");
    if (type >= kFirstWalkingType) {
        setZOrder(GameMapUtil::getZOrder(engine::Rect(tile.x, tile.y, 1, 1)));
    } else {
        setZOrder(kFlyingOrder);
        ysdwFly();
    }
}

// Flies one curve to a free tile, and ysdwMoveFinish starts the next. From (0, 0) to (200, 100)
// the control points are (10, -10) and (105, 65): the path dips at first, then passes above the
// straight line. Between points of equal height both offsets vanish and the flight is straight.
// The duration is worked out from the end points, not from the curve.
void MoveAbleSprite::ysdwFly() {
    const engine::Point s = getPosition();
    const engine::Point t = GameMapUtil::layerLocationFromTilePos(freeTile());
    const float seconds = MoveAbleManager::needTimeToMove(0, s, t, kWalk);
    const engine::Point d = t - s;
    const engine::Point m(t.x + d.x / 20, t.y + d.y / 10);
    engine::BezierConfig curve;
    curve.endPosition = t;
    curve.controlPoint1 = engine::Point(s.x + d.y / 10, s.y - d.y / 10);
    curve.controlPoint2 =
        engine::Point(static_cast<float>(s.x + static_cast<double>(m.x - s.x) * 0.5),
                      static_cast<float>(s.y + static_cast<double>(m.y - s.y) * 0.5 + d.y / 10));
    runAction(engine::Sequence::create(
        {engine::BezierTo::create(seconds, curve), engine::CallFunc::create([this] { ysdwMoveFinish(); })}));
    faceTowards(s, t);
}

// A walker comes here after a straight move without a path; clearing moving_ marks it as ready for
// another ysdwTick.
void MoveAbleSprite::ysdwMoveFinish() {
    if (wildType_ < kFirstWalkingType)
        ysdwFly();
    else
        moving_ = false;
}

// Sends a walker to a free tile by the path finder, or straight there when no path is found. The
// mode is kept in moveMode_ because the later legs, started from callbacks, choose their clip by
// it.
void MoveAbleSprite::ysdwTick(float /*seconds*/, int mode) {
    moveMode_ = mode;
    if (wildType_ < kFirstWalkingType)
        return;
    const engine::Point s = getPosition();
    const engine::Point target = freeTile();
    const engine::Point t = GameMapUtil::layerLocationFromTilePos(target);
    // The start is taken from the sprite's position, since a tapped animal may be stopped between
    // two waypoints.
    const engine::Point start = GameMapUtil::tilePosFromMapPostion(s, false);
    waypoints_.clear();
    waypointIndex_ = 0;
    std::vector<engine::Point> path;
    AstartMap::getInstance()->findPath(static_cast<int>(start.x), static_cast<int>(start.y),
                                       static_cast<int>(target.x), static_cast<int>(target.y), path);
    if (path.empty()) {
        runAction(engine::Sequence::create(
            {engine::MoveTo::create(MoveAbleManager::needTimeToMove(0, s, t, mode), t),
             engine::CallFunc::create([this] { ysdwMoveFinish(); })}));
        faceTowards(s, t);
        moving_ = true;
        return;
    }
    waypoints_ = AstartMap::turningTiles(path, start);
    ysdwmoveFinish1();
}

// Starts the walk and is also the callback of each leg. The index moves on before the leg begins,
// so the callback finds the next waypoint: with three waypoints the fourth call clears moving_. An
// empty list ends the walk at once.
void MoveAbleSprite::ysdwmoveFinish1() {
    if (waypointIndex_ >= waypoints_.size()) {
        moving_ = false;
        return;
    }
    const engine::Point waypoint = waypoints_[waypointIndex_++];
    const engine::Point s = getPosition();
    const engine::Point w = GameMapUtil::layerLocationFromTilePos(waypoint);
    showClipNamed(moveMode_ == kRun ? "run" : "walk");
    moving_ = true;
    runAction(
        engine::Sequence::create({engine::MoveTo::create(MoveAbleManager::needTimeToMove(0, s, w, kWalk), w),
                                  engine::CallFunc::create([this] { ysdwmoveFinish1(); })}));
    faceTowards(s, w);
}

void MoveAbleSprite::ysdwClick() {
    if (wildType_ < kFirstWalkingType)
        return;
    moving_ = false;
    // Stopping must come before the new path: it drops the callback of the old leg, which would
    // otherwise step through the new waypoints alongside the new walk.
    stopAllActions();
    ysdwTick(0, kRun);
}

void MoveAbleSprite::ysdwLeave() {
    removeFromMap();
}
