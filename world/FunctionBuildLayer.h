#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "world/BuildingLayer.h"

namespace engine {
class Ref;
class Sprite;
class SpriteBatchNode;
}  // namespace engine
class CustomerSprite;
class KPXMovieClipStage;

// The map object of a function building (table type 5; one of each, told apart by its row id): its
// picture (the broken "_1" picture, or the grey one, while it needs repair), the banner clips of the
// achievement board, the granary and the community flag, the order board's nine order notes with
// their tick marks and its delivery cart, the achievement board's reward clip, the notice over a
// building with news, and the lucky wheel's car that drives in when a free spin is ready and off
// again after the wheel was used. FunctionBuildManager drives it.
class FunctionBuildLayer : public BuildingLayer {
public:
    static constexpr int kAchievementBoard = 1000;
    static constexpr int kGranary = 1001;
    static constexpr int kWarehouse = 1002;
    static constexpr int kRoadsideShop = 1003;
    static constexpr int kCommunityFlag = 1004;
    static constexpr int kActivityBoard = 1005;
    static constexpr int kWheelCar = 1006;
    static constexpr int kNewspaper = 1007;
    static constexpr int kMailbox = 1008;
    static constexpr int kOrderBoard = 1009;
    static constexpr int kTavern = 1010;
    static constexpr int kFirstExplore = 1011;
    static constexpr int kDock = 1012;
    static constexpr int kLastExplore = 1099;
    static bool isExploreBuilding(int cid) { return cid >= kFirstExplore && cid <= kLastExplore; }

    // The wheel car's states.
    static constexpr int kCarNew = 0;
    static constexpr int kCarParked = 1;
    static constexpr int kCarDriving = 2;
    static constexpr int kCarHidden = 3;
    static constexpr const char* kCarLoopSound = "CrystalCar_Loop.wav";
    static constexpr const char* kLastCarKey = "LAST_SHOW_ZP_ENTER_TIME";
    static constexpr int kOrderNotes = 9;

    static FunctionBuildLayer* create();
    ~FunctionBuildLayer() override;

    void showImage() override;
    void initWithBuild(Building* building) override;
    void buildCollectFinish() override;
    void showCreateImage(int state) override;
    void showCreateFinishAni() override;
    // The picture's rectangle, else the base test.
    bool isInCurLayer(const engine::Point& mapPoint) override;
    // Throttled: "Menu_Tap.wav" while locked, else the building's own sound.
    void playNormalClickSound(int unused) override;

    // The layer's own step, run last by the manager's tick: the wheel car, and the tutorials that
    // start once the tavern or building 1012 is built.
    void tick(float seconds);
    // The banner clip, once.
    void createQizi();
    // The wheel car's clip: 0 "wait", 1 "run".
    void showMovieClip(int index);
    void zhuanPanCheck();
    void moveInFinish();
    void moveOutFinish();
    // The achievement board's reward clip, shown while an achievement can be claimed.
    void checkHasArchFinish();
    void playerInfoChange(engine::Ref* object);
    void playerLevelUP(engine::Ref* object);
    // The notice over the building.
    void showNotifySp(bool shown);

    int getCarState() const { return carState_; }
    unsigned getCarSoundId() const { return carSoundId_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getOrderNotes() const { return notes_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getOrderTicks() const { return ticks_; }
    bool hasArchReward() const { return archReward_; }
    KPXMovieClipStage* getArchRewardClip() const { return archClip_; }
    engine::Sprite* getNotice() const { return notice_; }
    KPXMovieClipStage* getBanner() const { return banner_; }

    void onExit() override;

protected:
    FunctionBuildLayer();

private:
    int cid() const;
    int lockLevel() const;
    CustomerSprite* picture() const;
    void buildOrderBoard();
    void showPictureInColour();
    // The wheel car drives to the left-bottom corner of a building-sized rectangle at a tile.
    engine::Point carPoint(int x, int y) const;
    void startCarSound();
    void stopCarSound();
    void parkCar();

    int carState_ = kCarNew;
    int carClip_ = -1;
    unsigned carSoundId_ = 0;
    std::vector<engine::RefPtr<engine::Sprite>> notes_;
    std::vector<engine::RefPtr<engine::Sprite>> ticks_;
    engine::RefPtr<engine::SpriteBatchNode> noteBatch_;
    engine::RefPtr<engine::SpriteBatchNode> tickBatch_;
    bool archReward_ = false;
    KPXMovieClipStage* archClip_ = nullptr;  // a child of the content layer
    engine::Sprite* notice_ = nullptr;       // a child of the content layer
    KPXMovieClipStage* banner_ = nullptr;    // a child of the content layer
    bool bannerMade_ = false;
};
