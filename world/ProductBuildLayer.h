#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "world/BuildingLayer.h"
#include "world/BuildingLayerMovieListener.h"

namespace engine {
class Array;
}
class ProductBuildLayer;

// Tells a machine of the end of every round of its clip ("EVENT_ROUND"): movieClipFinish(clip number).
// Like every building clip listener it does not hold the layer; the layer forgets it when it goes or
// changes its clip.
class WaitActionListener : public BuildingLayerMovieListener {
public:
    static WaitActionListener* create(ProductBuildLayer* layer, int clip);

    bool onRound(KPXMovieClipInstance* instance, const char* event, const char* data, int length,
                 const kpxEventExData* placement, _kpxContinueEventState state, void* fileEvent);
    int getClip() const { return clip_; }

private:
    WaitActionListener(ProductBuildLayer* layer, int clip);

    int clip_;
};

// A production machine on the map: its clip idling ("wait1", now and then "wait2") or working
// ("wait3"), the effect of its star level ("eef1" to "eef3"), and up to ten icons of finished goods in
// front of it, on the map grid's effect layer (they leave the map with the machine).
class ProductBuildLayer : public BuildingLayer {
public:
    static constexpr int kFirstMachine = 10008;
    static constexpr int kMachineRows = 12;
    static constexpr int kIdleClip = 1;
    static constexpr int kIdleVariationClip = 2;
    static constexpr int kWorkingClip = 3;
    // Rounds of "wait1" between two of "wait2": at home, and while visiting.
    static constexpr int kIdleRounds = 3;
    static constexpr int kIdleRoundsVisiting = 15;
    static constexpr int kMaxStarEffect = 3;
    static constexpr int kStarEffectZ = 1;
    static constexpr int kMaxIcons = 10;
    static constexpr int kIconZ = 100;
    static constexpr float kIconSize = 100;
    static constexpr float kIconSpacing = 15;
    static constexpr int kIconEffect = 2;
    static constexpr int kIconEffectTag = 1;
    static constexpr int kCollectEffect = 3;
    static constexpr float kCollectEffectShift = 50;

    static ProductBuildLayer* create();
    ~ProductBuildLayer() override;

    // The machine's clip, its star effect and its finished goods.
    void showImage() override;
    // Sets the status and lets the clip follow it.
    void changeBuildStatus(int status) override;
    // The working sound of the machine's row (flag non-zero) or its click sound, when the throttle
    // allows.
    void playNormalClickSound(int flag) override;
    // The goods' icons leave the map with the machine and come back with it.
    void onEnter() override;
    void onExit() override;

    using BuildingLayer::movieClipFinish;
    // The end of a round of clip 1, 2 or 3 (-1: the picture was just built): picks the clip the status
    // wants, then the star effect.
    void movieClipFinish(int clip);
    // The icons of the finished goods, oldest first, at most ten.
    void refreshProductInfo();
    // The pop-up of a collection in front of the machine.
    void showProductCollectAni();
    // Where a machine's clip stands in its picture, by row; (0, 0) for other rows.
    static engine::Point getAdjustPoint(int gid);
    // The row of the machine tables for a building id, taken non-negative.
    static int machineRow(int gid);

    engine::Array* getProductIcons() const { return icons_.get(); }
    KPXMovieClipInstance* getMachineClip() const { return imageClip_; }
    KPXMovieClipInstance* getStarClip() const { return starClip_; }
    int getStarLevel() const { return starLevel_; }
    int getIdleRounds() const { return idleRounds_; }

protected:
    ProductBuildLayer();
    friend class engine::Layer;

private:
    void removeIcons();
    void showStarEffect();
    void placeStarEffect();
    engine::Point frontTileCentre() const;
    void dropWaitListener();

    engine::RefPtr<engine::Array> icons_;  // engine::Sprite, children of the grid's effect layer
    engine::RefPtr<WaitActionListener> waitListener_;
    KPXMovieClipInstance* starClip_ = nullptr;  // owned by the clip file (image node)
    int idleRounds_ = 0;
    int starLevel_ = 0;
};
