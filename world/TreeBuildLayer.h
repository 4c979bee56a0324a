#pragma once

#include "world/BuildingLayer.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A fruit tree on the map: one clip whose name shows the stage (growing "wait1" to "wait3", ripe
// "harvest" to "harvest3" as the round's harvests run out, "withered", "clear" as it is removed), the
// help-wanted sign of a withered tree and the badge of a friend's help.
class TreeBuildLayer : public BuildingLayer {
public:
    static constexpr int kLastGrowthStage = 3;
    static constexpr int kRipeStage = 4;
    static constexpr int kLastHarvestStage = 7;
    static constexpr int kWitheredStage = 8;
    static constexpr int kClearStage = 9;
    static constexpr const char* kClickSound = "Tree.mp3";
    static constexpr const char* kNeedHelpPicture = "var/item/110011.png";
    static constexpr int kNeedHelpZ = 10;
    static constexpr const char* kHelperButton = "ui/util/001021.png";
    static constexpr const char* kHelperMark = "ui/dialog/004026.png";
    static constexpr float kHelperMarkY = 58;
    static constexpr float kRemoveDelay = 0.5f;

    static TreeBuildLayer* create();

    // The clip file; the stage shown before (a turn redraws it), or stage 1 for the shop's preview.
    void showImage() override;
    // The "clear" clip, 0.5 s from now; the layer leaves the map when it ends.
    void showRemoveAction() override;
    // "Tree.mp3", when the click-sound throttle allows.
    void playNormalClickSound(int unused) override;

    // The clip of a stage 1 to 9, repeating; the same stage already playing is left alone.
    void showStageImage(int stage);
    void showNeedHelpSp();
    void hideNeedHelpSp();
    void showHelperLayer();
    void hideHelperLayer();
    void showRemoveAni(float seconds);
    // The clip name of a stage; empty for a number without one.
    static const char* stageName(int stage);

    int getShownStage() const { return stage_; }
    KPXMovieClipInstance* getTreeClip() const { return imageClip_; }
    engine::Sprite* getNeedHelpSprite() const { return needHelp_; }
    engine::Node* getHelperLayer() const { return helper_; }

protected:
    TreeBuildLayer() = default;
    friend class engine::Layer;

private:
    int stage_ = 0;
    engine::Sprite* needHelp_ = nullptr;  // children of the content layer
    engine::Node* helper_ = nullptr;
    bool randomStart_ = false;
};
