#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "world/MapFigure.h"

namespace engine {
class Sprite;
}
class BuildingLayer;
class KPXMovieClipInstance;
class KPXMovieClipStage;
class MoveAbleSpriteMovieListener;
class Reward;
class SystemOrder;

// One figure on the map that is not a building: the delivery cart beside the order board, a visitor
// bringing an order, the mystery box, a reward letter's gift or a wild animal. It stands in the map's
// entity layer with its tile rectangle, its movie and the behaviour of its kind; its tick runs the
// kind's status step while no timed move runs. The caller of an init... adds it to the map
// (mox::GridLayer::addMoveAnimal) and to MoveAbleManager.
//
// The kinds live in their own files: the cart (MoveAbleSpriteCar.cpp), the visitors
// (MoveAbleSpriteNpc.cpp) and the wild animals (MoveAbleSpriteWild.cpp).
class MoveAbleSprite : public engine::Layer, public MapFigure {
public:
    static constexpr int kNoKind = -1;
    static constexpr int kCar = 0;
    static constexpr int kNpc = 1;
    static constexpr int kSteryBox = 2;
    static constexpr int kReward = 3;
    static constexpr int kWildAnimal = 4;

    // Cart clips by index, and its states.
    static constexpr const char* kCarMovie = "ui/animation/mache";
    static constexpr const char* kCarClips[7] = {"ready", "goods1", "goods2", "gold1",
                                                 "gold2", "wait",   "empty"};
    static constexpr int kCarWaitClip = 5;
    static constexpr int kCarEmptyClip = 6;
    static constexpr int kCarIdle = 0;
    static constexpr int kCarDeparting = 1;
    static constexpr int kCarDeparted = 2;
    static constexpr const char* kCarSound = "HorseCar01.mp3";
    static constexpr const char* kCarLoopSound = "HorseCar02_Loop.wav";
    // The loop starts again this long after the way back began.
    static constexpr float kCarLoopRestart = 2;
    static constexpr int kCarTutoStage = 301;

    // Visitor clips by index, and its visit phases.
    static constexpr const char* kNpcClips[6] = {"walk", "wait1", "wait2", "success1", "success2", "fail"};
    static constexpr int kNpcWalkClip = 0;
    static constexpr int kNpcWishClip = 1;
    static constexpr int kNpcSuccessClip = 3;
    static constexpr int kArriving = 0;
    static constexpr int kStanding = 1;
    static constexpr int kLeaving = 2;
    static constexpr int kTutoOrderId = 1;
    static constexpr int kHiddenNpcStages[2] = {201, 202};

    // The names of the clip-pass listeners.
    static constexpr const char* kRandomListener = "random";
    static constexpr const char* kMoveBackListener = "moveBack1";
    static constexpr const char* kReadyListener = "readyToGo";

    // Wild animals: types 0 to 2 fly, 3 and 4 walk; move modes.
    static constexpr int kWildTypes = 5;
    static constexpr int kFirstWalkingType = 3;
    static constexpr int kWalk = 1;
    static constexpr int kRun = 2;
    // Flying animals stay above every map object.
    static constexpr int kFlyingOrder = 10000000;

    static constexpr const char* kBoxFree = "var/build/image/baoxiang1.png";
    static constexpr const char* kBoxLocked = "var/build/image/baoxiang2.png";
    static constexpr const char* kGiftPicture = "var/build/image/libao.png";
    static constexpr const char* kBoxOpenSound = "MysteryBox_Open.mp3";
    static constexpr const char* kBoxLockedSound = "MysteryBox_Locked.mp3";
    // The sparkle over the box and the gifts.
    static constexpr int kBoxEffect = 2;

    static MoveAbleSprite* create();
    ~MoveAbleSprite() override;

    // --- Making one of the kinds -----------------------------------------------------------------
    // The cart of an order board (row 1009; any other layer leaves the mover inert).
    void initWithBuildLayer(BuildingLayer* layer);
    // A visitor of an order; false when the order has no character.
    bool initWithSystemOrder(SystemOrder* order);
    void initWithMySteryBox();
    void initWithReward(Reward* reward);
    void initWithYSDWType(int type);

    // --- Every frame and taps ----------------------------------------------------------------------
    void tick(float seconds);
    // True when the tap was taken.
    bool onClick();
    // The mover list's calls: the tick and the tap (every kind answers taps while visiting too).
    void tickFigure(float seconds) override { tick(seconds); }
    bool clickFigure(bool /*visiting*/) override { return onClick(); }
    // The end of a clip pass a listener was registered for: "random" continues a visitor's idle,
    // "moveBack1" starts its way out, any other name ends the cart's departure clip.
    void movieClipFinish(const std::string& name);

    // --- The cart ----------------------------------------------------------------------------------
    // The departure clip after a cart order was delivered.
    void showReadyToGoAni();
    // Puts the cart on a leg (1 to 4) of its trip, with the share already driven (0 <= share < 1).
    void createCarAction(int leg, float share);
    // The order board moved: the cart stands at its new home at once, or takes the leg its trip has
    // reached again, towards the new home.
    void followOrderBoard();

    // --- Visitors ----------------------------------------------------------------------------------
    // The visitor leaves: cancelled at once, else after its "success1" pass.
    void moveBack(bool cancelled);
    // The visitor walks in again from the road's start, its order made at that second, shown.
    void walkInAgain(int now);

    // --- Wild animals ------------------------------------------------------------------------------
    // A walk (mode 1) or run (mode 2) to a new spot; flying types only take the mode.
    void ysdwTick(float seconds, int mode);
    void ysdwClick();

    int getKind() const { return kind_; }
    int getTileX() const { return tileX_; }
    int getTileY() const { return tileY_; }
    int getTileWidth() const { return tileW_; }
    int getTileHeight() const { return tileH_; }
    bool isMoving() const { return moving_; }
    int getClipIndex() const { return clipIndex_; }
    int getCarState() const { return carState_; }
    int getLeaveStep() const { return leaveStep_; }
    float getSpeedFactor() const { return speedFactor_; }
    int getWildType() const { return wildType_; }
    int getMoveMode() const { return moveMode_; }
    const std::vector<engine::Point>& getWaypoints() const { return waypoints_; }
    unsigned getLoopSoundId() const { return loopSoundId_; }
    SystemOrder* getOrder() const { return order_.get(); }
    Reward* getReward() const { return reward_.get(); }
    KPXMovieClipStage* getStage() const { return stage_; }
    KPXMovieClipInstance* getClip() const { return clip_; }
    engine::Layer* getWishBubble() const { return wishBubble_; }
    engine::Layer* getTutoArrow() const { return tutoArrow_; }

    // A sound loop of the figure stops when it leaves the map.
    void onExit() override;

protected:
    MoveAbleSprite();

private:
    // The shared pieces.
    void loadStage(const std::string& path);
    // Replaces a clip of another name by a new instance of this one, repeating forever at (0, 0).
    void showClipNamed(const std::string& name);
    // Mirrors the clip when the end of a move lies right of its start.
    void faceTowards(const engine::Point& from, const engine::Point& to);
    void listenForRound(const std::string& name);
    engine::Point leftBottom(int x, int y) const;
    void standOnTile(int x, int y);
    void initAsPicture(const std::string& picture, int kind, const engine::Point& tile);
    void removeFromMap();

    // The cart.
    void checkCarStatus();
    void showCarClip(int index);
    void startCarLoop();
    void stopCarLoop();
    void carLegFinished(int leg);
    bool carOnClick();

    // Visitors.
    void checkNpcStatus();
    void showNpcClip(int index);
    void showWish();
    void removeTutoArrow();
    void randMove();
    void randMoveFinish();
    void moveBack1();
    void moveBackFinish();
    bool npcOnClick();

    // Wild animals.
    void ysdwFly();
    void ysdwMoveFinish();
    void ysdwmoveFinish1();
    void ysdwLeave();

    int tileX_ = 0;
    int tileY_ = 0;
    int tileW_ = 1;
    int tileH_ = 1;
    int kind_ = kNoKind;
    engine::RefPtr<SystemOrder> order_;
    engine::RefPtr<BuildingLayer> orderBoard_;
    engine::RefPtr<Reward> reward_;
    bool moving_ = false;
    int clipIndex_ = 0;
    int carState_ = kCarIdle;
    int leaveStep_ = 0;
    float speedFactor_ = 1.0f;
    KPXMovieClipStage* stage_ = nullptr;    // a child
    KPXMovieClipInstance* clip_ = nullptr;  // owned by the stage
    engine::Point lastTile_{-1, -1};
    int wildType_ = 0;
    std::vector<engine::Point> waypoints_;
    std::size_t waypointIndex_ = 0;
    int moveMode_ = kWalk;
    engine::Layer* wishBubble_ = nullptr;  // a child
    engine::Layer* tutoArrow_ = nullptr;   // a child
    unsigned loopSoundId_ = 0;
    // One listener a name, registered at most once on a clip; told when the figure goes.
    std::map<std::string, engine::RefPtr<MoveAbleSpriteMovieListener>> listeners_;
};
