#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "world/BuildingLayer.h"

// An obstacle on the map (a rock, a wild tree, a pond): its "wait" clip, and "clear" as it is
// removed. The small rock (2001) and the pond (2009) play on the map grid's shared clip files, where
// the clip stands at the obstacle's tiles; every other obstacle loads its own file (a big tree its
// small tree's, drawn larger). Obstacles are never moved, turned or stored.
class BlockBuildLayer : public BuildingLayer {
public:
    static constexpr int kSmallRock = 2001;
    static constexpr int kLastRock = 2002;
    static constexpr int kFirstTree = 2003;
    static constexpr int kLastTree = 2008;
    static constexpr int kPond = 2009;
    // A clip file that is missing falls back to this obstacle's.
    static constexpr int kFallbackClip = 2003;
    static constexpr float kBigTreeScale = 10.0f / 7.0f;
    static constexpr float kLowTreeDrop = 20;
    static constexpr float kRemoveDelay = 0.5f;

    static BlockBuildLayer* create();
    ~BlockBuildLayer() override;

    void showImage() override;
    bool canOptBuild() override { return false; }
    // "clear" ends: its clip goes (it may play on a shared file), then the layer.
    void movieClipFinish(const std::string& name) override;
    // The "clear" clip, 0.5 s from now.
    void showRemoveAction() override;
    // 0 the tap sound (when the throttle allows), 1 the clearing sound.
    void playNormalClickSound(int n) override;

    // The clip file the obstacle plays on.
    KPXMovieClipStage* getBuildNode() const;
    // Wild trees (2003 to 2008): an odd id small, the even id above it big.
    static bool needCheckIsBig(int gid) { return gid >= kFirstTree && gid <= kLastTree; }
    static bool isBigTree(int gid) { return needCheckIsBig(gid) && gid % 2 == 0; }
    // The clip file of a row that loads its own: the row's, a big tree's small tree's, or the
    // fallback when that file is missing.
    static std::string clipFileOf(int gid);
    void createInstance(const std::string& name);
    void showRemoveAni(float seconds);

    KPXMovieClipInstance* getObstacleClip() const { return imageClip_; }

protected:
    BlockBuildLayer() = default;
    friend class engine::Layer;

private:
    void dropClip();

    engine::RefPtr<KPXMovieClipStage> sharedFile_;  // the grid's, for 2001 and 2009
};
