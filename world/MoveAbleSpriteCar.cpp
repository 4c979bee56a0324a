// The delivery cart: it stands beside the order board, drives a delivered load off the map in four
// legs (out past the river at column 20, back in from column 101) and waits at home until the load is
// collected. Its place on the trip follows from the departure time alone, so a farm loaded during a
// trip shows the cart where it would be.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/IntegerConversions.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "platform/AudioManager.h"
#include "platform/HelperFunctions.h"
#include "platform/LocalizedFormat.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/WindowManager.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/MoveAbleManager.h"
#include "world/MoveAbleSprite.h"

namespace {

constexpr int kOrderBoardId = 1009;
constexpr int kCarTilesW = 2;
constexpr int kCarTilesH = 4;
const engine::Size kCarSize(319, 332);
// The trip's turning points (tile origins of the cart's 2 x 4 rectangle): the bridge, the map's left
// side where the load leaves, and the right side where the cart comes back.
const engine::Point kBridge(59, 78);
const engine::Point kLeaveAt(20, 77);
const engine::Point kReturnAt(101, 78);
constexpr int kLegs = 4;
// Sevenths of the trip time each leg takes.
constexpr int kLegSevenths[kLegs] = {1, 2, 3, 1};
constexpr const char* kLoopRestartKey = "carLoopRestart";

// The trip time: two thirds of the settings' carTransTime, whole seconds.
int tripSeconds() {
    SystemConfig* settings = GameData::getSystemConfig();
    return settings ? (2 * settings->carTransTime) / 3 : 0;
}

// The departure of a load text, or 0 when it has none.
long long departureOf(const std::string& load) {
    std::vector<std::string> fields = velquorn_split(load, ";");
    return fields.empty() ? 0 : engine::leadingInt(fields.front().c_str());
}

}  // namespace

void MoveAbleSprite::initWithBuildLayer(BuildingLayer* layer) {
    orderBoard_ = layer;
    if (!layer || !layer->getConfig() || layer->getConfig()->gid != kOrderBoardId)
        return;
    loadStage(kCarMovie);
    if (stage_)
        stage_->setPosition(0, 0);
    const engine::Point home = MoveAbleManager::getInstance()->getCarInitPosition();
    tileW_ = kCarTilesW;
    tileH_ = kCarTilesH;
    kind_ = kCar;
    standOnTile(static_cast<int>(home.x), static_cast<int>(home.y));
    setContentSize(kCarSize);
}

void MoveAbleSprite::showCarClip(int index) {
    if (index == clipIndex_ && clip_)
        return;
    clipIndex_ = index;
    showClipNamed(kCarClips[index]);
}

void MoveAbleSprite::startCarLoop() {
    stopCarLoop();
    loopSoundId_ = AudioManager::getInstance()->playSound(kCarLoopSound, true);
}

void MoveAbleSprite::stopCarLoop() {
    if (loopSoundId_ == 0)
        return;
    AudioManager::getInstance()->stopSoundPlayer(loopSoundId_);
    loopSoundId_ = 0;
}

void MoveAbleSprite::createCarAction(int leg, float share) {
    if (leg < 1 || leg > kLegs)
        return;
    share = std::clamp(share, 0.0f, 1.0f);
    moving_ = true;
    showCarClip(leg);
    if (leg == 1) {
        startCarLoop();
    } else if (leg == 3) {
        // The cart is heard again once it is back on the map; a trip already over stays quiet.
        scheduleOnce(
            [this](float) {
                if (moving_ && clipIndex_ >= 3)
                    startCarLoop();
            },
            kCarLoopRestart, kLoopRestartKey);
    }
    const engine::Point home = MoveAbleManager::getInstance()->getCarInitPosition();
    const engine::Point homeTile(static_cast<float>(static_cast<int>(home.x)),
                                 static_cast<float>(static_cast<int>(home.y)));
    const engine::Point ends[kLegs][2] = {
        {homeTile, kBridge}, {kBridge, kLeaveAt}, {kReturnAt, kBridge}, {kBridge, homeTile}};
    const engine::Point from =
        leftBottom(static_cast<int>(ends[leg - 1][0].x), static_cast<int>(ends[leg - 1][0].y));
    const engine::Point to =
        leftBottom(static_cast<int>(ends[leg - 1][1].x), static_cast<int>(ends[leg - 1][1].y));
    const float length = static_cast<float>(static_cast<double>(tripSeconds()) * kLegSevenths[leg - 1] / 7.0);
    setPosition(from + (to - from) * share);
    runAction(engine::Sequence::create({engine::MoveTo::create(length * (1 - share), to),
                                        engine::CallFunc::create([this, leg] { carLegFinished(leg); })}));
}

void MoveAbleSprite::carLegFinished(int leg) {
    if (leg == 2)
        stopCarLoop();
    if (leg < kLegs) {
        createCarAction(leg + 1, 0);
        return;
    }
    unschedule(kLoopRestartKey);
    stopCarLoop();
    moving_ = false;
    if (TutoLayerSeam::get()->subStage == kCarTutoStage)
        TutoLayerSeam::get()->showMacheTuto();
}

void MoveAbleSprite::checkCarStatus() {
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    if (!shown)
        return;
    const int trip = tripSeconds();
    int resting = kCarEmptyClip;
    if (!shown->carInfo.empty()) {
        const long long departure = departureOf(shown->carInfo);
        const long long e =
            static_cast<long long>(GameData::getInstance()->secondNow() - static_cast<double>(departure));
        // A trip shorter than a second has no legs to drive: the load waits at home.
        if (e < trip && trip >= 1) {
            const auto t = static_cast<double>(trip);
            const auto u = static_cast<float>(t / 7), v = static_cast<float>(2 * t / 7),
                       w = static_cast<float>(3 * t / 7);
            const auto ef = static_cast<float>(e);
            if (ef <= u) {
                if (carState_ == kCarDeparting || clipIndex_ == 1)
                    return;
                stopAllActions();
                createCarAction(1, carState_ == kCarDeparted ? 0 : ef / u);
            } else if (ef <= u + v) {
                if (clipIndex_ == 2)
                    return;
                stopAllActions();
                createCarAction(2, (ef - u) / v);
            } else if (ef <= u + v + w) {
                if (clipIndex_ == 3)
                    return;
                stopAllActions();
                createCarAction(3, (ef - u - v) / w);
            } else {
                if (clipIndex_ == 4)
                    return;
                stopAllActions();
                createCarAction(4, (ef - u - v - w) / u);
            }
            return;
        }
        resting = kCarWaitClip;
    }
    if (clipIndex_ == resting && clip_)
        return;
    moving_ = false;
    stopAllActions();
    stopCarLoop();
    const engine::Point home = MoveAbleManager::getInstance()->getCarInitPosition();
    standOnTile(static_cast<int>(home.x), static_cast<int>(home.y));
    showCarClip(resting);
}

void MoveAbleSprite::followOrderBoard() {
    if (kind_ != kCar)
        return;
    if (!moving_) {
        const engine::Point home = MoveAbleManager::getInstance()->getCarInitPosition();
        standOnTile(static_cast<int>(home.x), static_cast<int>(home.y));
        return;
    }
    // The legs run between fixed points and the home: the one under way is set up again.
    stopAllActions();
    clipIndex_ = -1;
    checkCarStatus();
}

void MoveAbleSprite::showReadyToGoAni() {
    if (kind_ != kCar)
        return;
    AudioManager::getInstance()->addSoundToList(kCarSound);
    carState_ = kCarDeparting;
    showCarClip(0);
    listenForRound(kReadyListener);
}

bool MoveAbleSprite::carOnClick() {
    GameData* data = GameData::getInstance();
    if (data->isInVisit() || !isVisible())
        return false;
    mox::Player* host = data->getPlayer();
    if (!host)
        return false;
    if (!host->carInfo.empty()) {
        if (static_cast<long long>(data->secondNow()) >= departureOf(host->carInfo) + tripSeconds())
            PlayerManager::getInstance()->collectCarItems(getPosition());
        return true;
    }
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(kOrderBoardId);
    if (row && host->level < row->lockLevel) {
        TipManagerSeam::get()->showTipInfo(getLocalizedFormat("LevelUnlock1", "%d级解锁", {row->lockLevel}));
    } else {
        if (orderBoard_)
            orderBoard_->playNormalClickSound(0);
        WindowManager::getInstance()->showSystemOrderView();
    }
    return true;
}
