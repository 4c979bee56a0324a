/*
 * Draws and runs the special buildings of the map, which it tells apart by cid(): their picture,
 * banner, order notes, reward clip, notice and the wheel car. showImage rebuilds the picture and
 * forgets the pieces that lay on the old one; banner, reward clip and notice are then made on
 * demand. initWithBuild subscribes the order board and the achievement board to player
 * notifications, and the handlers only switch the visibility of pieces already made or make the
 * missing reward clip. tick runs the wheel car as a state machine on carState_, whose move actions
 * report back through moveInFinish and moveOutFinish, and shows the tutorial or its arrow on the
 * tavern and the dock.
 */
#include "world/FunctionBuildLayer.h"

#include "engine/base/Array.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/MyTurntable.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "model/SystemOrder.h"
#include "net/KPResourceCenter.h"
#include "platform/AudioManager.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerSprite.h"
#include "ui/GameView.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

constexpr const char* kTapSound = "Menu_Tap.wav";
const engine::Point kWarehouseShift(-20, -20);

// One row per kind that flies a banner; the position is in the content layer. A kind without a row
// gets no banner from createQizi.
struct Banner {
    int cid;
    const char* movie;
    engine::Point at;
};
constexpr int kBannerZ = 1;
const Banner kBanners[] = {{FunctionBuildLayer::kAchievementBoard, "ui/animation/chengjiuqi", {359, 655}},
                           {FunctionBuildLayer::kGranary, "ui/animation/liangcqi", {109, 505}},
                           {FunctionBuildLayer::kCommunityFlag, "ui/animation/shequqi", {199, 602}}};

// The order board's notes: three columns, three rows each of its own height.
constexpr const char* kNotePicture = "ui/dialog/gongbulan3.png";
constexpr const char* kTickPicture = "ui/dialog/003004.png";
constexpr float kNoteX[3] = {63, 113, 163};
// Indexed by note, while kNoteX is indexed by note modulo 3: note 4 lies at (113, 184). Raising
// kOrderNotes above nine without adding heights would leave the extra entries at 0.
constexpr float kNoteY[FunctionBuildLayer::kOrderNotes] = {214, 237, 258, 161, 184, 206, 110, 134, 156};
// Added to the note's position, so the tick of note 0 at (63, 214) goes to (83, 244).
const engine::Point kTickOffset(20, 30);
constexpr float kTickRotation = -15;
constexpr float kTickSide = 30;
constexpr int kBoardPiecesZ = 1;

constexpr const char* kRewardMovie = "ui/animation/havechengjiu";
constexpr int kRewardZ = 1;

constexpr int kNoticeZ = 100;
constexpr const char* kExploreNotice = "ui/dialog/005106.png";
constexpr const char* kNotice = "ui/dialog/015016.png";
constexpr float kNoticePulse = 1.2f;
// Length of half a beat; the notice needs 1 s to swell and shrink, or to rise and fall.
constexpr float kNoticeSeconds = 0.5f;
constexpr float kNoticeBob = 20;
constexpr float kRoadsideNoticeShift = 60;
constexpr float kNoticeLift = 20;

// The wheel car comes in from column 100 of its row in 10 s, and leaves 3 columns left and 5 rows up
// in 2 s, then to column 20 in 8 s.
constexpr int kCarEntryColumn = 100;
// The drive times are fixed, so the car's speed follows from the distance: a building farther from
// column 100 gets a faster car.
constexpr float kCarEntrySeconds = 10;
constexpr int kCarExitShiftX = -3;
constexpr int kCarExitShiftY = -5;
constexpr int kCarExitColumn = 20;
constexpr float kCarExitFirstSeconds = 2;
constexpr float kCarExitSeconds = 8;

// The index is the argument of showMovieClip and the value kept in carClip_: 0 for the standing
// car, 1 for the driving one.
constexpr const char* kWheelClips[2] = {"wait", "run"};

bool isVisiting() {
    return GameData::getInstance()->isInVisit();
}

// Level of the player whose map is on screen; it decides what is visible. Without a player it is
// 0, so a building with a positive lock level counts as locked.
int shownLevel() {
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    return shown ? shown->level : 0;
}

// Level of the host player, whoever's map is shown; it decides the click sound and the tutorial.
int hostLevel() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    return host ? host->level : 0;
}

}  // namespace

// The new layer is released at once when init fails, and the caller gets null. On success it is
// autoreleased, so the caller must retain it or add it to a parent to keep it.
FunctionBuildLayer* FunctionBuildLayer::create() {
    auto* layer = new FunctionBuildLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FunctionBuildLayer::FunctionBuildLayer() = default;

// The observers capture this, so they must be gone before the object is. The sound is stopped here
// too, for a layer destroyed while its loop still plays.
FunctionBuildLayer::~FunctionBuildLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    stopCarSound();
}

// The car sound is a loop that nothing else would end once the layer has left the scene and its
// actions no longer run.
void FunctionBuildLayer::onExit() {
    stopCarSound();
    BuildingLayer::onExit();
}

int FunctionBuildLayer::cid() const {
    return getConfig() ? getConfig()->gid : 0;
}

// Without a config this is 0, so no level check treats the building as locked.
int FunctionBuildLayer::lockLevel() const {
    return getConfig() ? getConfig()->lockLevel : 0;
}

// Null when there is no picture yet or when it is of another sprite class; callers must check.
CustomerSprite* FunctionBuildLayer::picture() const {
    return dynamic_cast<CustomerSprite*>(imageSprite_);
}

// --- Picture --------------------------------------------------------------------------------------

void FunctionBuildLayer::showImage() {
    resetImage();
    // The content layer was emptied: the pieces drawn in it go with it.
    archClip_ = nullptr;
    notice_ = nullptr;
    banner_ = nullptr;
    // Without this reset createQizi would return early and the rebuilt picture would have no
    // banner.
    bannerMade_ = false;
    noteBatch_ = nullptr;
    tickBatch_ = nullptr;
    BuildingConfig* config = getConfig();
    if (!config)
        return;
    if (config->gid == kWheelCar) {
        KPXMovieClipStage* car = KPResourceCenter::sharedInstance()->loadKpxAniNode(config->getAni(), true);
        if (car) {
            imageNode_ = car;
            contentLayer_->addChild(car);
        }
        // No clip has index -1, so the next showMovieClip call cannot take its request for the one
        // already running.
        carClip_ = -1;
        carState_ = kCarNew;
        // On the host's own map an unlocked car stays kCarNew until zhuanPanCheck decides on the
        // first tick. On a visit that check returns at once, so the car has to be parked here.
        if (shownLevel() < config->lockLevel) {
            setVisible(false);
            carState_ = kCarHidden;
        } else if (isVisiting()) {
            carState_ = kCarParked;
            showMovieClip(0);
        }
        return;
    }
    const bool broken = needRepaire();
    // A broken building uses its own broken picture if the config names one; otherwise the normal
    // picture is drawn in grey.
    const std::string brokenPicture = broken ? config->getImage1() : std::string();
    CustomerSprite* sprite =
        CustomerSprite::create(brokenPicture.empty() ? config->getImage() : brokenPicture);
    if (sprite) {
        sprite->setAnchorPoint(engine::Point(0.5f, 0));
        sprite->setPosition(getContentSize().width / 2, 0);
        sprite->setFlipX(isFlip());
        if (broken && brokenPicture.empty())
            sprite->setGray(true);
        if (config->gid == kWarehouse)
            sprite->setPosition(sprite->getPosition() + kWarehouseShift);
        // While a construction picture stands in for the building, a rebuilt picture must stay
        // hidden, just as showCreateImage leaves it.
        sprite->setVisible(!isCreationBusy() && getCreationPictureState() != kPictureUnderConstruction &&
                           getCreationPictureState() != kPictureWaitingToOpen);
        contentLayer_->addChild(sprite);
        imageSprite_ = sprite;
    }
    // Comes after the sprite is added, because the board repositions imageSprite_ to fit its
    // notes.
    if (config->gid == kOrderBoard)
        buildOrderBoard();
    // A broken building has no banner; buildCollectFinish calls createQizi again to add it later.
    if (!broken)
        createQizi();
}

void FunctionBuildLayer::buildOrderBoard() {
    // The notes and ticks lie on the board's picture, which stands on its own bottom-left corner.
    if (imageSprite_) {
        const engine::Size size = imageSprite_->getContentSize();
        // With the anchor in the middle, half the size puts the lower left corner at the origin: a
        // 240 by 300 picture stands at (120, 150). The note coordinates can then be read as
        // offsets within the picture.
        imageSprite_->setAnchorPoint(engine::Point(0.5f, 0.5f));
        imageSprite_->setPosition(size.width / 2, size.height / 2);
    }
    noteBatch_ = engine::SpriteBatchNode::create(kNotePicture, kOrderNotes);
    tickBatch_ = engine::SpriteBatchNode::create(kTickPicture, kOrderNotes);
    if (!noteBatch_ || !tickBatch_)
        return;
    contentLayer_->addChild(noteBatch_.get(), kBoardPiecesZ);
    contentLayer_->addChild(tickBatch_.get(), kBoardPiecesZ);
    // notes_ and ticks_ are refilled together, so the same index means the same order in both;
    // playerInfoChange relies on that.
    notes_.clear();
    ticks_.clear();
    for (int i = 0; i < kOrderNotes; ++i) {
        // Children of a batch node must use the batch's own texture, hence the sprites are made
        // from it and not from the file name.
        engine::Sprite* note = engine::Sprite::createWithTexture(noteBatch_->getTexture());
        engine::Sprite* tick = engine::Sprite::createWithTexture(tickBatch_->getTexture());
        const engine::Point at(kNoteX[i % 3], kNoteY[i]);
        note->setAnchorPoint(engine::Point(0, 0));
        note->setPosition(at);
        tick->setPosition(at + kTickOffset);
        tick->setRotation(kTickRotation);
        ViewCreateHelper::fitTo(tick, kTickSide, kTickSide);
        noteBatch_->addChild(note);
        tickBatch_->addChild(tick);
        notes_.emplace_back(note);
        ticks_.emplace_back(tick);
    }
    // Sets each note and tick from the current orders; otherwise all nine would show until the
    // next notification.
    playerInfoChange(nullptr);
}

// Undoes the broken look, whichever form it took: the grey is switched off and the normal texture
// put back. The texture rectangle is set anew because the broken picture may have had another
// size. If the texture cannot be loaded, the old picture stays, without grey.
void FunctionBuildLayer::showPictureInColour() {
    CustomerSprite* sprite = picture();
    BuildingConfig* config = getConfig();
    if (!sprite || !config)
        return;
    sprite->setGray(false);
    if (engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(config->getImage())) {
        sprite->setTexture(texture);
        sprite->setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
    }
}

void FunctionBuildLayer::buildCollectFinish() {
    BuildingLayer::buildCollectFinish();
    showPictureInColour();
    // Does nothing if the banner already hangs, so repeated calls are harmless.
    createQizi();
}

void FunctionBuildLayer::showCreateFinishAni() {
    BuildingLayer::showCreateFinishAni();
    showPictureInColour();
}

// The base shows the construction state; the finished picture is hidden so that the two are not
// drawn together.
void FunctionBuildLayer::showCreateImage(int state) {
    BuildingLayer::showCreateImage(state);
    if (imageSprite_)
        imageSprite_->setVisible(false);
}

// Tests the picture's size first, centred on the layer's width and standing on its lower edge, so
// parts that reach beyond the footprint can be tapped. A layer 200 wide with a picture 300 wide
// gives a shift of -50, so the rectangle starts 50 left of the layer. A miss still gets the base
// test.
bool FunctionBuildLayer::isInCurLayer(const engine::Point& mapPoint) {
    if (imageSprite_) {
        const engine::Size size = imageSprite_->getContentSize();
        const engine::Size box = getContentSize();
        const float shift = static_cast<float>(static_cast<int>((box.width - size.width) / 2));
        const engine::Rect rect(getPosition().x + shift, getPosition().y, size.width, size.height);
        if (rect.containsPoint(mapPoint))
            return true;
    }
    return BuildingLayer::isInCurLayer(mapPoint);
}

void FunctionBuildLayer::playNormalClickSound(int unused) {
    if (!checkCanPlaySound())
        return;
    AudioManager* audio = AudioManager::getInstance();
    // A visible building the host has not unlocked gives the plain tap sound, whatever its kind.
    if (hostLevel() < lockLevel() && isVisible()) {
        audio->addSoundToList(kTapSound);
        return;
    }
    switch (cid()) {
        case kRoadsideShop:
            audio->addSoundToList("roadside.mp3");
            break;
        case kMailbox:
            audio->addSoundToList("Tap_MailBox.mp3");
            break;
        case kAchievementBoard:
            audio->addSoundToList("AchievementList.mp3");
            break;
        default:
            BuildingLayer::playNormalClickSound(unused);
            break;
    }
}

// bannerMade_ is set only after the movie has loaded, so a failed load is tried again on the next
// call, while a banner in place is never doubled.
void FunctionBuildLayer::createQizi() {
    if (bannerMade_)
        return;
    for (const Banner& banner : kBanners) {
        if (banner.cid != cid())
            continue;
        banner_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(banner.movie, true);
        if (!banner_)
            return;
        bannerMade_ = true;
        banner_->setPosition(banner.at);
        if (KPXMovieClipInstance* clip = banner_->createMovieClipInstanceByName("wait"))
            clip->setRepeat(-1);
        contentLayer_->addChild(banner_, kBannerZ);
    }
}

// --- Binding and notices ------------------------------------------------------------------------------

void FunctionBuildLayer::initWithBuild(Building* building) {
    BuildingLayer::initWithBuild(building);
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    if (cid() == kOrderBoard) {
        center->addObserver(
            this, [this](engine::Ref* object) { playerInfoChange(object); }, "PLAYER_INFO_CHANGE", nullptr);
        center->addObserver(
            this, [this](engine::Ref* object) { playerLevelUP(object); }, "PLAYER_LEVEL_UP", nullptr);
        // Only the order board brings this moving car into the map, and it is a different object
        // from the wheel car below. Without a game view it is registered with the manager alone.
        engine::RefPtr<MoveAbleSprite> car = MoveAbleSprite::create();
        car->initWithBuildLayer(this);
        if (mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr)
            grid->addMoveAnimal(car.get());
        MoveAbleManager::getInstance()->addMoveAnimal(car.get());
        // The notifications only report later changes, so both handlers are called once by hand
        // for the starting state. They ignore their argument, which makes null fine.
        playerInfoChange(nullptr);
        playerLevelUP(nullptr);
    } else if (cid() == kAchievementBoard) {
        center->addObserver(
            this, [this](engine::Ref* object) { playerInfoChange(object); }, "PLAYER_INFO_CHANGE", nullptr);
        checkHasArchFinish();
    }
}

void FunctionBuildLayer::playerInfoChange(engine::Ref* /*object*/) {
    if (cid() == kAchievementBoard) {
        checkHasArchFinish();
        return;
    }
    if (cid() != kOrderBoard)
        return;
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    engine::Array* orders = shown ? shown->sysOrderList.get() : nullptr;
    // Note i stands for order i. Both pieces are hidden first, then the note is shown if the order
    // has no cooling time left, and the tick if its materials are complete too. With four orders,
    // notes 4 to 8 stay hidden. The loop runs over the notes, so a call before the board is built
    // does nothing.
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        notes_[i]->setVisible(false);
        ticks_[i]->setVisible(false);
        auto* order =
            orders && i < orders->count() ? dynamic_cast<SystemOrder*>(orders->objectAtIndex(i)) : nullptr;
        if (order && order->coolNeedTime() < 1) {
            notes_[i]->setVisible(true);
            ticks_[i]->setVisible(order->checkMaterialEnough());
        }
    }
}

// Sets the moving car that the manager holds, not this layer's own visibility. Reaching the lock
// level exactly is enough to show it.
void FunctionBuildLayer::playerLevelUP(engine::Ref* /*object*/) {
    if (MoveAbleSprite* car = MoveAbleManager::getInstance()->getCarSp())
        car->setVisible(shownLevel() >= lockLevel());
}

// The clip is loaded the first time a reward is waiting and afterwards only shown or hidden. On a
// visit archReward_ is false, as the rewards belong to the host. After showImage has dropped the
// clip, the next call makes it anew.
void FunctionBuildLayer::checkHasArchFinish() {
    mox::Player* host = GameData::getInstance()->getPlayer();
    archReward_ = !isVisiting() && host && host->getCanRewardArchId() > 0;
    if (archReward_ && !archClip_) {
        archClip_ = KPResourceCenter::sharedInstance()->loadKpxAniNode(kRewardMovie, true);
        if (archClip_) {
            const engine::Size box = getContentSize();
            archClip_->setPosition(box.width / 2, box.height);
            if (KPXMovieClipInstance* clip = archClip_->createMovieClipInstanceByName("wait1"))
                clip->setRepeat(-1);
            contentLayer_->addChild(archClip_, kRewardZ);
        }
    }
    if (archClip_)
        archClip_->setVisible(archReward_);
}

// The first showing builds the sprite with its endless animation; later calls only switch its
// visibility. Hiding a notice that was never made does nothing.
void FunctionBuildLayer::showNotifySp(bool shown) {
    if (!shown) {
        if (notice_)
            notice_->setVisible(false);
        return;
    }
    if (!notice_) {
        const bool explore = isExploreBuilding(cid());
        notice_ = engine::Sprite::create(explore ? kExploreNotice : kNotice);
        if (!notice_)
            return;
        engine::Point at;
        if (imageSprite_) {
            const engine::Point base = imageSprite_->getPosition();
            // Finds the picture's upper edge for any anchor: with height 300, an anchor of 0 at y
            // 0 and an anchor of 0.5 at y 150 both give 300.
            const float top =
                base.y + imageSprite_->getContentSize().height * (1 - imageSprite_->getAnchorPoint().y);
            at = cid() == kRoadsideShop ? engine::Point(base.x + kRoadsideNoticeShift, top)
                                        : engine::Point(base.x, top + kNoticeLift);
        }
        notice_->setPosition(at);
        // Each beat must end where it began, at scale 1 or at the starting height, or the endless
        // repeat would carry the notice away.
        engine::ActionInterval* beat =
            explore ? static_cast<engine::ActionInterval*>(
                          engine::Sequence::create({engine::ScaleTo::create(kNoticeSeconds, kNoticePulse),
                                                    engine::ScaleTo::create(kNoticeSeconds, 1)}))
                    : engine::Sequence::create(
                          {engine::MoveBy::create(kNoticeSeconds, engine::Point(0, kNoticeBob)),
                           engine::MoveBy::create(kNoticeSeconds, engine::Point(0, -kNoticeBob))});
        notice_->runAction(engine::RepeatForever::create(beat));
        contentLayer_->addChild(notice_, kNoticeZ);
    }
    notice_->setVisible(true);
}

// --- The layer's tick: the wheel car and the tutorial buildings ---------------------------------------

void FunctionBuildLayer::tick(float /*seconds*/) {
    const int id = cid();
    if (id == kWheelCar) {
        zhuanPanCheck();
        return;
    }
    // The tutorial steps concern only the tavern and the dock, on the host's own map, once
    // unlocked and with a building record.
    if ((id != kTavern && id != kDock) || isVisiting() || hostLevel() < lockLevel() || !getBuilding())
        return;
    const int status = getStatus();
    TutoLayerSeam* tuto = TutoLayerSeam::get();
    if (status == Building::kIdle) {
        // subStage below 1 means this tutorial may still start; open windows are closed first so
        // that they do not cover it. From 1 on, the branches below decide by the status alone.
        hideTutoJianTou();
    } else if (getBuilding()->canFinishBuildingCreate() && tuto->subStage < 1) {
        WindowManager::getInstance()->removeAllWindow();
        if (id == kTavern)
            tuto->showJiuGuanTuto();
        else
            tuto->showMaTouTuto();
    } else if (status != Building::kUnderConstruction) {
        // This runs on every tick, so the arrow is only made when none is visible.
        if (!getTutoArrow() || !getTutoArrow()->isVisible()) {
            const engine::Size size = imageSprite_ ? imageSprite_->getContentSize() : getContentSize();
            showTutoJianTou(engine::Point(size.width / 2, size.height));
        }
    } else {
        hideTutoJianTou();
    }
}

// Turns a tile into a map position using the car's own footprint, so that drive targets match the
// way the building is placed.
engine::Point FunctionBuildLayer::carPoint(int x, int y) const {
    return GameMapUtil::getLeftBottomPoint(engine::Rect(static_cast<float>(x), static_cast<float>(y),
                                                        static_cast<float>(getTileWidth()),
                                                        static_cast<float>(getTileHeigth())));
}

void FunctionBuildLayer::startCarSound() {
    // Ends a running loop first; its id would otherwise be overwritten and the loop could no
    // longer be stopped.
    stopCarSound();
    carSoundId_ = AudioManager::getInstance()->playSound(kCarLoopSound, true);
}

void FunctionBuildLayer::stopCarSound() {
    // An id of 0 means no loop is playing, which lets every exit path call this without checking.
    if (carSoundId_ == 0)
        return;
    AudioManager::getInstance()->stopSoundPlayer(carSoundId_);
    carSoundId_ = 0;
}

void FunctionBuildLayer::parkCar() {
    // A drive still under way must end first: its move would pull the car off the spot set next,
    // and its callback would change the state later. The sound is left to the caller.
    stopAllActions();
    refreshPosition(false);
    setVisible(true);
    carState_ = kCarParked;
    showMovieClip(0);
}

// Asking for the running clip changes nothing, so it does not start over. If a clip could not be
// made, imageClip_ stays null and the next call with the same index tries again. The index must be
// 0 or 1.
void FunctionBuildLayer::showMovieClip(int index) {
    auto* stage = dynamic_cast<KPXMovieClipStage*>(imageNode_);
    if (!stage || (index == carClip_ && imageClip_))
        return;
    if (imageClip_) {
        stage->removeMovieClipInstance(imageClip_);
        imageClip_ = nullptr;
    }
    carClip_ = index;
    imageClip_ = stage->createMovieClipInstanceByName(kWheelClips[index]);
    if (imageClip_) {
        imageClip_->setRepeat(-1);
        imageClip_->setPosition(0, 0);
    }
}

// Runs on every tick. An unused free spin brings the car in, once per spin; after the spin the car
// stays for a while, then drives off and is hidden. The states go from kCarNew or kCarHidden
// through kCarDriving to kCarParked, and through kCarDriving back to kCarHidden.
void FunctionBuildLayer::zhuanPanCheck() {
    if (isVisiting())
        return;
    if (shownLevel() < lockLevel()) {
        setVisible(false);
        carState_ = kCarHidden;
        return;
    }
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    if (!host)
        return;
    // At exactly the lock level the car waits while isLevelUpShown is set; a host one level higher
    // is not held back.
    if (host->level == lockLevel() && data->isLevelUpShown)
        return;
    // The drawing order depends on the tile, so it is worked out again on each tick while the car
    // crosses the map.
    if (carState_ == kCarDriving) {
        const engine::Point tile =
            GameMapUtil::tilePosFromLeftMapPostion(getPosition(), getTileWidth(), getTileHeigth());
        setZOrder(GameMapUtil::getZOrder(engine::Rect(tile.x, tile.y, static_cast<float>(getTileWidth()),
                                                      static_cast<float>(getTileHeigth()))));
    }
    MyTurntable* wheel = host->myTurntable.get();
    // Must come before freeTime and nextFreeTime are read, since the decisions below rest on them.
    if (wheel)
        wheel->refresh();
    if (wheel && wheel->freeTime > 0) {
        setVisible(true);
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        // nextFreeTime serves as the mark of one free spin. If the stored value matches, the car
        // has already set out for it, and a car now driving or parked is left as it is.
        if (defaults->hasKey(kLastCarKey) && defaults->getIntegerForKey(kLastCarKey) == wheel->nextFreeTime) {
            // The car came already for this free spin (a restart the same day): it stands parked.
            if (carState_ == kCarNew)
                parkCar();
            return;
        }
        // Stored before the drive starts, so the next tick takes the branch above instead of
        // sending the car back to column 100. The flush keeps the mark across a restart, even one
        // in the middle of the drive.
        defaults->setIntegerForKey(kLastCarKey, wheel->nextFreeTime);
        defaults->flush();
        showMovieClip(1);
        carState_ = kCarDriving;
        // Ends a departure still running, whose moveOutFinish would otherwise hide the arriving
        // car.
        stopAllActions();
        setPosition(carPoint(kCarEntryColumn, getTileY()));
        runAction(engine::Sequence::create(
            {engine::MoveTo::create(kCarEntrySeconds, carPoint(getTileX(), getTileY())),
             engine::CallFunc::create([this] { moveInFinish(); })}));
        startCarSound();
        return;
    }
    SystemConfig* settings = GameData::getSystemConfig();
    const int stay = settings ? settings->zpCarLevelTime : 0;
    // Without a wheel record this is 0, so practically the whole clock counts as elapsed and the
    // car does not stay.
    const double lastOpen = wheel ? wheel->lastOpenTime : 0;
    // The car leaves only when more than the stay has passed: with a stay of 60 and the last spin
    // at 1000, it is still there at 1060 and goes at 1061.
    if (data->secondNow() - lastOpen > stay) {
        if (carState_ == kCarParked && isVisible()) {
            startCarSound();
            showMovieClip(1);
            carState_ = kCarDriving;
            // A car at tile (30, 40) goes first to (27, 35), then along that row to (20, 35).
            const engine::Point exit1 = carPoint(getTileX() + kCarExitShiftX, getTileY() + kCarExitShiftY);
            const engine::Point exit2 = carPoint(kCarExitColumn, getTileY() + kCarExitShiftY);
            runAction(engine::Sequence::create({engine::MoveTo::create(kCarExitFirstSeconds, exit1),
                                                engine::MoveTo::create(kCarExitSeconds, exit2),
                                                engine::CallFunc::create([this] { moveOutFinish(); })}));
            return;
        }
        // The drive takes several seconds and this check runs on every tick; without the return
        // the car would vanish right after setting off.
        if (carState_ == kCarDriving)
            return;
        // Reached by a car that is neither parked in view nor driving, such as a new one at the
        // start of the game: it is hidden without a drive.
        setVisible(false);
        carState_ = kCarHidden;
        stopCarSound();
        return;
    }
    if (carState_ == kCarParked)
        return;
    // Within the stay, a new, hidden or still arriving car is put on its spot at once. The sound
    // is stopped separately, because parkCar does not touch it and a cut-off drive would leave it
    // playing.
    parkCar();
    stopCarSound();
}

void FunctionBuildLayer::moveInFinish() {
    stopCarSound();
    carState_ = kCarParked;
    showMovieClip(0);
}

// The car keeps its position at the exit; the next arrival or parkCar sets a new one before it is
// seen again.
void FunctionBuildLayer::moveOutFinish() {
    stopCarSound();
    setVisible(false);
    carState_ = kCarHidden;
}
