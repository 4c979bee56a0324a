#pragma once

#include "engine/base/RefPtr.h"
#include "world/BuildingLayer.h"

namespace engine {
class Layer;
}

// A crop field on the map: the field's picture and, while a crop grows or is ripe, the crop's clip in
// its growth stage ("wait1" to "wait3" growing, "wait4" ripe) on a one-tile holder over the field's
// middle, mirrored with the field.
class TuDiBuildLayer : public BuildingLayer {
public:
    static constexpr const char* kClickSound = "Tap_field.wav";
    static constexpr int kRipeStage = 4;
    // The shop's preview of a field (no record) is drawn larger.
    static constexpr float kPreviewScale = 1.5f;

    static TuDiBuildLayer* create();
    ~TuDiBuildLayer() override;

    // The field's picture, then the crop's display from the record.
    void showImage() override;
    // "Tap_field.wav", when the click-sound throttle allows.
    void playNormalClickSound(int unused) override;

    // The crop's stage from the record: its growth stage while it grows, else ripe; nothing without a
    // crop.
    void refreshFoodInfo();
    // Loads the crop's clip file and its holder once.
    void initFoodSprite();
    // The clip "wait<stage>", repeating; the same stage already playing is left alone.
    void showStageImage(int stage);
    // Removes the crop's clip, its file and its holder.
    void removeFoodSprite();

    int getShownStage() const { return stage_; }
    KPXMovieClipInstance* getCropClip() const { return cropClip_; }
    engine::Layer* getCropHolder() const { return holder_; }

protected:
    TuDiBuildLayer() = default;
    friend class engine::Layer;

private:
    engine::RefPtr<KPXMovieClipStage> cropFile_;
    KPXMovieClipInstance* cropClip_ = nullptr;  // owned by cropFile_
    engine::Layer* holder_ = nullptr;           // a child of the content layer
    int stage_ = 0;
};
