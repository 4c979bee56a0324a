// The visitors: a visitor walks in along the road row 80 and up column 59 to the plaza (columns 58 to
// 61, rows 57 to 59), wanders and idles there with a wish bubble, and leaves by column 62 and row 79
// once its order is delivered or cancelled. Where it is on the way in follows from the order's arrival
// time alone, so a farm loaded meanwhile shows it at the place its walk has reached.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "platform/AudioManager.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/ItemNameWithNum.h"
#include "ui/WindowManager.h"
#include "world/GameMapUtil.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

const engine::Size kNpcSize(113, 201);
// The road: in along row 80 from column 40 to column 59, then up column 59 to the plaza's row 58.
constexpr int kRoadStartX = 40;
// checkNpcStatus writes the lengths of the two road legs as plain numbers: 19 columns (59 - 40)
// and 22 rows (80 - 58). Whoever moves the road has to change those factors along with these
// constants.
constexpr int kRoadRow = 80;
constexpr int kRoadColumn = 59;
constexpr int kPlazaRow = 58;
// The plaza, upper bounds excluded, and where a visitor goes when it finds no free tile there.
constexpr int kPlazaX0 = 58, kPlazaX1 = 62;
constexpr int kPlazaY0 = 57, kPlazaY1 = 60;
constexpr int kPlazaTries = 50;
// The way out: along column 62, down to row 79 and off the map past column 103.
constexpr int kExitColumn = 62;
constexpr int kExitRow = 79;
constexpr int kOffMapColumn = 103;
constexpr float kFirstExitLegSeconds = 2;
// The visitors' speeds by spawn number: 1.2, 1.4, 1.6, 1.8, 1.0 in turn.
constexpr int kSpeedSteps = 5;

// The wish bubble and the tutorial arrow, both above the visitor's head.
const engine::Size kBubbleSize(128, 160);
const engine::Point kBubbleAt(0, 240);
constexpr int kBubbleZ = 2;
// showWish finds the picture inside an existing bubble by this tag when it swaps the wish.
constexpr int kIconTag = 1;
constexpr float kIconSide = 100;
constexpr float kIconLift = 52;
constexpr const char* kBubbleBack = "ui/dialog/011033.png";
constexpr const char* kBubbleIcons = "ui/dialog/011034_";
constexpr int kBubbleIconCount = 5;
constexpr const char* kArrowPicture = "ui/dialog/003010.png";
constexpr float kArrowShift = 20;
constexpr float kArrowRotation = 35;
constexpr float kArrowBob = 20;
constexpr float kArrowBobSeconds = 0.5f;
constexpr const char* kTapSound = "Menu_Tap.wav";

// Bit 0 of tutoStage marks the tutorial as done. A null player counts as not done, so the tutorial
// order then keeps its arrow and its own dialog.
bool tutorialDone(const mox::Player* player) {
    return player && (player->tutoStage & 1) != 0;
}

// The first goods an order asks for, as an icon file; empty when it asks for nothing.
std::string firstGoodsIcon(const SystemOrder& order) {
    engine::Dictionary* need = order.getNeedItemDict();
    if (!need || need->empty())
        return {};
    return ItemNameWithNum::itemImage(std::atoi(need->begin()->first.c_str()));
}

// The sprite fitted to a side x side box.
void fitIcon(engine::Sprite* icon) {
    // Width and height are scaled separately, so the picture fills the box without keeping its
    // proportions: 50 x 200 gets the scales 2 and 0.5. An empty sprite has size 0 and is left
    // alone, which avoids dividing by zero.
    const engine::Size size = icon->getContentSize();
    if (size.width != 0 && size.height != 0) {
        icon->setScaleX(kIconSide / size.width);
        icon->setScaleY(kIconSide / size.height);
    }
}

}  // namespace

// Takes the order and the look but sets no place on the map: the visitor stays in kArriving until
// checkNpcStatus works out its position. A null order or an npcId below 1 gives false and leaves
// order_ null, which the other visitor methods check for.
bool MoveAbleSprite::initWithSystemOrder(SystemOrder* order) {
    order_ = nullptr;
    if (!order || order->npcId < 1)
        return false;
    order_ = order;
    kind_ = kNpc;
    tileW_ = 1;
    tileH_ = 1;
    const int number = MoveAbleManager::getInstance()->nextVisitorNumber();
    // The factor multiplies the duration of the legs on the way out, so a larger one means a
    // slower visitor: number 4 gives 1.8 and takes longest, number 5 gives 1.0. The way in keeps
    // to the settings' times and does not use it.
    speedFactor_ = 1.0f + static_cast<float>(number % kSpeedSteps) / static_cast<float>(kSpeedSteps);
    loadStage(order->getAniName());
    if (stage_) {
        const engine::Size tile = GameMapUtil::getTileSize();
        stage_->setPosition(tile.width / 2, tile.height / 2);
    }
    // For a visitor clipIndex_ holds the stage of its stay (kArriving, kStanding, kLeaving), not
    // the clip on display; showNpcClip leaves it alone.
    clipIndex_ = kArriving;
    showNpcClip(kNpcWalkClip);
    setContentSize(kNpcSize);
    return true;
}

// Each change of clip hides the bubble first, and showWish brings it back for the wish clip. The
// tutorial arrow is not hidden here; it stays until removeTutoArrow.
void MoveAbleSprite::showNpcClip(int index) {
    showClipNamed(kNpcClips[index]);
    if (wishBubble_)
        wishBubble_->setVisible(false);
    if (index == kNpcWishClip)
        showWish();
}

// Places an arriving visitor by the seconds since arrivalTime: on the row, on the column, or on
// the plaza once both legs are over. The callback at the end of a walk clears moving_ but leaves
// kArriving, so it takes another call to turn the visitor into a standing one.
void MoveAbleSprite::checkNpcStatus() {
    if (clipIndex_ != kArriving || !order_)
        return;
    const int stage = TutoLayerSeam::get()->subStage;
    const bool hidden = stage == kHiddenNpcStages[0] || stage == kHiddenNpcStages[1];
    setVisible(!hidden);
    // A hidden visitor keeps kArriving, so a call after those tutorial stages shows it where its
    // arrival time puts it by then.
    if (hidden)
        return;
    // Without settings both legs have length 0 and the visitor appears on the plaza at once.
    SystemConfig* settings = GameData::getSystemConfig();
    const int s1 = settings ? settings->stage1Seconds : 0;
    const int s2 = settings ? settings->stage2Seconds : 0;
    const double elapsed = GameData::getInstance()->secondNow() - static_cast<double>(order_->arrivalTime);
    const engine::Point corner = leftBottom(kRoadColumn, kRoadRow);
    const engine::Point plaza = leftBottom(kRoadColumn, kPlazaRow);
    // A leg of no length is skipped.
    if (s1 > 0 && elapsed < s1) {
        // With s1 = 38 and 10 seconds gone, 19 * 10 / 38 = 5, so the walk resumes at column 45 and
        // the remaining 28 seconds lead to the corner.
        const int x = kRoadStartX + static_cast<int>(19 * elapsed / s1);
        const engine::Point start = leftBottom(x, kRoadRow);
        setPosition(start);
        showNpcClip(kNpcWalkClip);
        // The second leg gets one second more than s2, so the walk ends at s1 + s2 + 1 seconds
        // after arrival and the next check is sure to find both legs over.
        runAction(engine::Sequence::create({engine::MoveTo::create(static_cast<float>(s1 - elapsed), corner),
                                            engine::MoveTo::create(static_cast<float>(s2 + 1), plaza),
                                            engine::CallFunc::create([this] { moving_ = false; })}));
        moving_ = true;
        faceTowards(start, corner);
        return;
    }
    if (s2 > 0 && elapsed < s1 + s2) {
        // Whole seconds count here: with s1 = 30, s2 = 44 and 41.7 seconds gone, walked is 11 and
        // -22 * 0.25 = -5.5 is cut to -5, giving row 75. The lower bound of 0 matters when s1 is 0
        // and the arrival time still lies ahead; the visitor then starts at the corner.
        const double walked = std::max(0.0, std::trunc(elapsed - s1));
        const int y = kRoadRow + static_cast<int>(-22 * (walked / s2));
        const engine::Point start = leftBottom(kRoadColumn, y);
        setPosition(start);
        showNpcClip(kNpcWalkClip);
        runAction(
            engine::Sequence::create({engine::MoveTo::create(static_cast<float>(s1 + s2 - elapsed), plaza),
                                      engine::CallFunc::create([this] { moving_ = false; })}));
        moving_ = true;
        faceTowards(start, plaza);
        return;
    }
    standOnTile(kRoadColumn, kPlazaRow);
    // From here on checkNpcStatus returns at once and npcOnClick accepts taps, even during the
    // walks of randMove.
    clipIndex_ = kStanding;
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    // The tutorial's visitor does not wander while the tutorial is still at its start: it stands
    // with the arrow above it and the order tutorial opens. On a visit to another farm it stands
    // there without either.
    if (order_->cid != kTutoOrderId || tutorialDone(shown) || stage > 0) {
        randMove();
    } else if (!GameData::getInstance()->isInVisit()) {
        showNpcClip(kNpcWishClip);
        TutoLayerSeam::get()->showSystemOrderTuto();
    }
}

// Draws up to 50 plaza tiles and takes the first one where no other visitor is registered. If all
// draws fail, the target is the plaza's first tile (58, 57), even if it is occupied.
void MoveAbleSprite::randMove() {
    GameData* data = GameData::getInstance();
    MoveAbleManager* movers = MoveAbleManager::getInstance();
    int x = kPlazaX0, y = kPlazaY0;
    for (int i = 0; i < kPlazaTries; ++i) {
        const int tx = data->randomValue(kPlazaX0, kPlazaX1);
        const int ty = data->randomValue(kPlazaY0, kPlazaY1);
        if (!movers->getNodeByTileXAndTileY(kNpc, tx, ty)) {
            x = tx;
            y = ty;
            break;
        }
    }
    // A visitor that finds nowhere else to go idles where it stands instead of freezing mid-walk.
    if (x == tileX_ && y == tileY_) {
        randMoveFinish();
        return;
    }
    showNpcClip(kNpcWalkClip);
    const engine::Point from = getPosition();
    const engine::Point to = leftBottom(x, y);
    runAction(
        engine::Sequence::create({engine::MoveTo::create(MoveAbleManager::needTimeToMove(0, from, to, 1), to),
                                  engine::CallFunc::create([this] { randMoveFinish(); })}));
    faceTowards(from, to);
    moving_ = true;
    // The tile is the destination from the moment of departure, not the place the sprite has
    // reached. moveBack1 relies on it: a visitor sent off in mid-walk heads for the row it was
    // walking to.
    tileX_ = x;
    tileY_ = y;
}

void MoveAbleSprite::randMoveFinish() {
    // The upper bound is excluded, so this picks clip 1 or 2. The listener then reports the end of
    // the clip's pass under kRandomListener.
    showNpcClip(GameData::getInstance()->randomValue(0, 2) + 1);
    listenForRound(kRandomListener);
    moving_ = false;
}

// Shows either the wish bubble or, for the tutorial order before the tutorial is done, the arrow.
// Both are built once: later calls give the bubble a new picture and leave an existing arrow as it
// is.
void MoveAbleSprite::showWish() {
    if (!order_)
        return;
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    if (order_->cid != kTutoOrderId || tutorialDone(shown)) {
        removeTutoArrow();
        // The draw gives 0 to 5: 1 to 5 choose one of the numbered pictures, 0 the first goods of
        // the order.
        const int pick = GameData::getInstance()->randomValue(0, kBubbleIconCount + 1);
        const std::string icon =
            pick >= 1 ? kBubbleIcons + std::to_string(pick) + ".png" : firstGoodsIcon(*order_);
        if (wishBubble_) {
            wishBubble_->setVisible(true);
            if (auto* sprite = dynamic_cast<engine::Sprite*>(wishBubble_->getChildByTag(kIconTag))) {
                // With no icon the texture and its rectangle are emptied, otherwise the picture of
                // the previous wish would stay in the bubble.
                engine::Texture2D* texture =
                    icon.empty() ? nullptr : engine::TextureCache::getInstance().addImage(icon);
                sprite->setTexture(texture);
                sprite->setTextureRect(texture ? engine::Rect(engine::Point(), texture->getContentSize())
                                               : engine::Rect());
                fitIcon(sprite);
            }
            return;
        }
        wishBubble_ = engine::Layer::create();
        wishBubble_->setContentSize(kBubbleSize);
        float backWidth = kBubbleSize.width;
        if (engine::Sprite* back = engine::Sprite::create(kBubbleBack)) {
            backWidth = back->getContentSize().width;
            back->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
            wishBubble_->addChild(back);
        }
        engine::Sprite* sprite = icon.empty() ? nullptr : engine::Sprite::create(icon);
        // A missing picture still gets an empty sprite, so that the tag exists and a later wish
        // can put its texture there.
        if (!sprite)
            sprite = engine::Sprite::create();
        fitIcon(sprite);
        sprite->setPosition(backWidth / 2, kIconSide / 2 + kIconLift);
        wishBubble_->addChild(sprite, 0, kIconTag);
        wishBubble_->setPosition(kBubbleAt);
        addChild(wishBubble_, kBubbleZ);
        return;
    }
    if (tutoArrow_)
        return;
    tutoArrow_ = engine::Layer::create();
    tutoArrow_->setContentSize(kBubbleSize);
    if (engine::Sprite* arrow = engine::Sprite::create(kArrowPicture)) {
        const engine::Size size = arrow->getContentSize();
        arrow->setPosition(size.width / 2 + kArrowShift, size.height / 2 + kIconLift);
        arrow->setRotation(kArrowRotation);
        // The two moves cancel out, so the arrow returns to its place after each second and does
        // not drift.
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(kArrowBobSeconds, engine::Point(0, kArrowBob)),
             engine::MoveBy::create(kArrowBobSeconds, engine::Point(0, -kArrowBob))})));
        tutoArrow_->addChild(arrow, 0, kIconTag);
    }
    tutoArrow_->setPosition(kBubbleAt);
    addChild(tutoArrow_, kBubbleZ);
}

void MoveAbleSprite::removeTutoArrow() {
    if (tutoArrow_) {
        tutoArrow_->removeFromParent();
        tutoArrow_ = nullptr;
    }
}

// True means the tap was used. On a visit, on the way in and on the way out the tap is refused, so
// an order cannot be opened before its visitor has arrived or after it was sent off.
bool MoveAbleSprite::npcOnClick() {
    GameData* data = GameData::getInstance();
    if (data->isInVisit() || clipIndex_ != kStanding || !order_)
        return false;
    AudioManager::getInstance()->addSoundToList(kTapSound);
    if (order_->cid != kTutoOrderId || tutorialDone(data->getPlayer()))
        WindowManager::getInstance()->showSystemNPCOrder(order_.get());
    else
        TutoLayerSeam::get()->showNpcSystemOrderDialog();
    return true;
}

// Restarts the way in by writing the new times into the order itself. Nothing moves yet: with now
// as arrival time, the next checkNpcStatus starts the walk from column 40. Stopping the actions
// first drops their callbacks, which would otherwise act on the new walk.
void MoveAbleSprite::walkInAgain(int now) {
    if (!order_)
        return;
    stopAllActions();
    moving_ = false;
    order_->createTime = now;
    order_->arrivalTime = now;
    clipIndex_ = kArriving;
    setVisible(true);
}

// A cancelled order sends the visitor off at once; a delivered one first plays the success clip,
// whose end is reported under kMoveBackListener. kLeaving is set before either, so taps and status
// checks no longer reach the visitor.
void MoveAbleSprite::moveBack(bool cancelled) {
    removeTutoArrow();
    // A visitor still on its way in takes its way out from the tile it has reached.
    if (clipIndex_ == kArriving) {
        const engine::Point tile = GameMapUtil::tilePosFromLeftMapPostion(getPosition(), tileW_, tileH_);
        tileX_ = static_cast<int>(tile.x);
        tileY_ = static_cast<int>(tile.y);
    }
    clipIndex_ = kLeaving;
    stopAllActions();
    moving_ = true;
    if (cancelled) {
        moveBack1();
        return;
    }
    showNpcClip(kNpcSuccessClip);
    listenForRound(kMoveBackListener);
}

// Starts the way out with a level walk to column 62, which takes 2 seconds times the speed factor
// whatever the distance. A visitor already in that column goes straight on to the second leg.
void MoveAbleSprite::moveBack1() {
    clipIndex_ = kLeaving;
    leaveStep_ = 1;
    stopAllActions();
    moving_ = true;
    if (tileX_ == kExitColumn) {
        moveBackFinish();
    } else {
        showNpcClip(kNpcWalkClip);
        const engine::Point from = getPosition();
        const engine::Point to = leftBottom(kExitColumn, tileY_);
        runAction(engine::Sequence::create({engine::MoveTo::create(kFirstExitLegSeconds * speedFactor_, to),
                                            engine::CallFunc::create([this] { moveBackFinish(); })}));
        faceTowards(from, to);
    }
    // The order is let go as soon as the visitor walks off. This write is in order after
    // moveBackFinish above, since that call raises leaveStep_ to 2 and cannot yet remove the
    // visitor.
    order_ = nullptr;
}

// Ends one leg and starts the next: step 2 goes down to (62, 79), step 3 along the row to (103,
// 79), and step 4 takes the visitor off the map. Nothing may touch the visitor after
// removeFromMap.
void MoveAbleSprite::moveBackFinish() {
    leaveStep_ += 1;
    if (leaveStep_ > 3) {
        removeFromMap();
        return;
    }
    const engine::Point from = getPosition();
    const engine::Point to =
        leaveStep_ == 2 ? leftBottom(kExitColumn, kExitRow) : leftBottom(kOffMapColumn, kExitRow);
    showNpcClip(kNpcWalkClip);
    runAction(engine::Sequence::create(
        {engine::MoveTo::create(MoveAbleManager::needTimeToMove(0, from, to, 1) * speedFactor_, to),
         engine::CallFunc::create([this] { moveBackFinish(); })}));
    faceTowards(from, to);
}
