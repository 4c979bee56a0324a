/*
 * Builds a map figure, keeps it placed and drawn in the right depth, and sends ticks, taps and
 * finished clip passes to the behaviour of its kind. An init sets the kind and the tile rectangle
 * before the figure is stood on its tile, because position and drawing order are both computed
 * from that rectangle. Each tick then goes one of two ways: a moving figure only has its drawing
 * order refreshed, a resting one runs its kind's status step. Clip passes come back by listener
 * name through movieClipFinish. Calls that may take the figure off the map hold a reference to it
 * until they end.
 */
#include "world/MoveAbleSprite.h"

#include "engine/base/Array.h"
#include "engine/scene/Sprite.h"
#include "model/MysteryBox.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/Reward.h"
#include "model/SystemOrder.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/CommandEffectLayer.h"
#include "ui/GameView.h"
#include "ui/WindowManager.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSpriteMovieListener.h"

namespace {

// Above the picture, which is added without an order of its own.
constexpr int kBoxEffectZ = 1;

bool isVisiting() {
    return GameData::getInstance()->isInVisit();
}

engine::Rect tileRect(int x, int y, int w, int h) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

// The result is autoreleased, so a caller that keeps it must retain it or add it to a parent. A
// failed init gives null.
MoveAbleSprite* MoveAbleSprite::create() {
    auto* mover = new MoveAbleSprite();
    if (!mover->init()) {
        mover->release();
        return nullptr;
    }
    mover->autorelease();
    return mover;
}

MoveAbleSprite::MoveAbleSprite() = default;

// Listeners are reference-counted and can outlive the figure, so each one drops its pointer to it
// here.
MoveAbleSprite::~MoveAbleSprite() {
    for (auto& [name, listener] : listeners_)
        listener->forgetMover();
    stopCarLoop();
}

void MoveAbleSprite::onExit() {
    stopCarLoop();
    engine::Layer::onExit();
}

// --- Shared pieces ----------------------------------------------------------------------------------

void MoveAbleSprite::loadStage(const std::string& path) {
    // The clip belongs to the stage, so both plain pointers are cleared together; a kept clip_
    // would dangle once the stage is gone.
    if (stage_) {
        stage_->removeFromParent();
        stage_ = nullptr;
        clip_ = nullptr;
    }
    stage_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(path, true);
    if (stage_)
        addChild(stage_);
}

// Asking for the name already shown keeps the running instance, its progress and its listeners. A
// new instance starts without listeners, so listenForRound has to come after this call. When the
// stage has no such clip, clip_ stays null.
void MoveAbleSprite::showClipNamed(const std::string& name) {
    if (!stage_)
        return;
    if (clip_ && clip_->getName() != name) {
        stage_->removeMovieClipInstance(clip_);
        clip_ = nullptr;
    }
    if (!clip_) {
        clip_ = stage_->createMovieClipInstanceByName(name);
        if (!clip_)
            return;
        clip_->setRepeat(-1);
        clip_->setPosition(0, 0);
    }
}

// A move from x 100 to x 160 gives scale -1; one from 160 to 100, or straight up or down, gives 1.
void MoveAbleSprite::faceTowards(const engine::Point& from, const engine::Point& to) {
    if (clip_)
        clip_->setScaleX(to.x > from.x ? -1.0f : 1.0f);
}

void MoveAbleSprite::listenForRound(const std::string& name) {
    if (!clip_)
        return;
    // The first use of a name creates an empty entry, filled just below; later calls reuse that
    // listener, also on a newer clip.
    engine::RefPtr<MoveAbleSpriteMovieListener>& listener = listeners_[name];
    if (!listener)
        listener = MoveAbleSpriteMovieListener::create(this, name);
    // The same listener is registered once on an instance, so each pass ends in one decision.
    clip_->addEventListener(KPXMovieClipInstance::kEventRound,
                            kpx_event_selector(MoveAbleSpriteMovieListener::onEventListener), listener.get());
}

engine::Point MoveAbleSprite::leftBottom(int x, int y) const {
    return GameMapUtil::getLeftBottomPoint(tileRect(x, y, tileW_, tileH_));
}

// lastTile_ is left alone, so the first tick of a later move may set the drawing order once more
// even on the same tile.
void MoveAbleSprite::standOnTile(int x, int y) {
    tileX_ = x;
    tileY_ = y;
    setPosition(leftBottom(x, y));
    setZOrder(GameMapUtil::getZOrder(tileRect(x, y, tileW_, tileH_)));
}

void MoveAbleSprite::removeFromMap() {
    // Leaving the mover list or the parent may drop the last reference, and the steps below still
    // use the figure.
    engine::RefPtr<MoveAbleSprite> keep(this);
    stopAllActions();
    MoveAbleManager::getInstance()->removeMoveAnimal(this);
    mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
    // The grid takes out only what stands in its entity layer; a figure with another parent, or
    // with no grid, is simply detached.
    if (grid && getParent() == grid->getEntityLayer())
        grid->removeMoveAnimal(this);
    else
        removeFromParent();
}

// --- Box and gift --------------------------------------------------------------------------------

void MoveAbleSprite::initAsPicture(const std::string& picture, int kind, const engine::Point& tile) {
    // The size must be set before standOnTile, which reads it.
    kind_ = kind;
    tileW_ = 1;
    tileH_ = 1;
    // If the picture can't be made, the figure still takes its tile and its sparkle, just without
    // a content size.
    if (engine::Sprite* sprite = engine::Sprite::create(picture)) {
        const engine::Size size = sprite->getContentSize();
        // A picture of 80 by 60 is placed at (40, 30), half its size each way.
        sprite->setPosition(size.width / 2, size.height / 2);
        addChild(sprite);
        setContentSize(size);
    }
    standOnTile(static_cast<int>(tile.x), static_cast<int>(tile.y));
    if (CommandEffectLayer* effect = CommandEffectLayer::create(CommandEffectLayer::kPriority)) {
        addChild(effect, kBoxEffectZ);
        effect->showEffect(kBoxEffect);
    }
}

void MoveAbleSprite::initWithMySteryBox() {
    const int box = isVisiting() ? MysteryBox::kVisitBox : MysteryBox::kOwnFarmBox;
    mox::Player* host = GameData::getInstance()->getPlayer();
    // Decided once, for the picture only: without a host or box data it shows as locked, and it
    // isn't changed here when the box becomes free later.
    const bool free = host && host->mySteryBox && host->mySteryBox->canOpenFree(box);
    mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
    const engine::Point tile = grid ? grid->getNoBuildPostion(0) : GameMapUtil::getTheCenterTilePoint();
    initAsPicture(free ? kBoxFree : kBoxLocked, kSteryBox, tile);
}

void MoveAbleSprite::initWithReward(Reward* reward) {
    reward_ = reward;
    initAsPicture(kGiftPicture, kReward, MoveAbleManager::getInstance()->getNoRewardPosition());
}

// --- Tick and taps -----------------------------------------------------------------------------------

void MoveAbleSprite::tick(float seconds) {
    // The status step waits until the move is over, so a kind's state can't change through it
    // halfway along a path.
    if (moving_) {
        // A wild animal's tile is looked up 10 points above its position, so one at (200, 300) is
        // sorted by the tile under (200, 310). The others are looked up from their left map
        // position and tile size.
        const engine::Point tile =
            kind_ == kWildAnimal
                ? GameMapUtil::tilePosFromMapPostion(getPosition() + engine::Point(0, 10), false)
                : GameMapUtil::tilePosFromLeftMapPostion(getPosition(), tileW_, tileH_);
        // The drawing order changes only when a tile border is crossed, not on every tick.
        if (tile != lastTile_) {
            setZOrder(GameMapUtil::getZOrder(
                engine::Rect(tile.x, tile.y, static_cast<float>(tileW_), static_cast<float>(tileH_))));
            lastTile_ = tile;
        }
        return;
    }
    switch (kind_) {
        case kCar:
            checkCarStatus();
            break;
        case kNpc:
            checkNpcStatus();
            break;
        case kReward:
            // A letter ending at second 1000 still stands at exactly 1000 and goes at the first
            // resting tick after it.
            if (reward_ && static_cast<double>(reward_->endTime) < GameData::getInstance()->secondNow()) {
                // Rebuilding the gifts removes this one: it stays for the rest of the call.
                engine::RefPtr<MoveAbleSprite> keep(this);
                // The letter must leave the list before the refresh, which rebuilds the gifts from
                // that list and would otherwise bring this one back.
                if (engine::Array* letters = GameData::getInstance()->getRewardList())
                    letters->removeObject(reward_.get());
                MoveAbleManager::getInstance()->refreshRewardList();
            }
            break;
        case kWildAnimal:
            ysdwTick(seconds, kWalk);
            break;
        default:
            break;
    }
}

bool MoveAbleSprite::onClick() {
    engine::RefPtr<MoveAbleSprite> keep(this);  // a tap may take the figure off the map
    switch (kind_) {
        case kCar:
            return carOnClick();
        case kNpc:
            return npcOnClick();
        case kSteryBox: {
            const int box = isVisiting() ? MysteryBox::kVisitBox : MysteryBox::kOwnFarmBox;
            mox::Player* host = GameData::getInstance()->getPlayer();
            // Asked again at the tap, since the answer may have changed since the picture was
            // chosen. A free box opens directly; otherwise the window opens for the same box and
            // tile.
            if (host && host->mySteryBox && host->mySteryBox->canOpenFree(box)) {
                AudioManager::getInstance()->addSoundToList(kBoxOpenSound);
                PlayerManager::getInstance()->openMySteryBox(box, 0, static_cast<float>(tileX_),
                                                             static_cast<float>(tileY_));
            } else {
                AudioManager::getInstance()->addSoundToList(kBoxLockedSound);
                WindowManager::getInstance()->showOpenMySteryWindow(box, tileX_, tileY_);
            }
            return true;
        }
        case kReward:
            WindowManager::getInstance()->showRewardWindow(reward_.get());
            return true;
        case kWildAnimal:
            ysdwClick();
            return true;
        // A figure that was never given a kind leaves the tap to the next one in the list.
        default:
            return false;
    }
}

// Any name other than the two visitor ones is treated as the cart's, so a new listener name needs
// its own branch before the last.
void MoveAbleSprite::movieClipFinish(const std::string& name) {
    if (name == kRandomListener) {
        // Two passes in three idle on, else the visitor wanders.
        if (GameData::getInstance()->randomValue(0, 3) != 0)
            randMoveFinish();
        else
            randMove();
    } else if (name == kMoveBackListener) {
        moveBack1();
    } else {
        // The end of the cart's departure clip: the trip starts with the next status check.
        showCarClip(1);
        clipIndex_ = 0;
        carState_ = kCarDeparted;
    }
}
