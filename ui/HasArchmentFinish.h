#pragma once

#include <string>

#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
}  // namespace engine

class KPXMovieClipInstance;

// The achievement-unlocked banner of the top overlay: a scroll that opens, the title and the
// achievement's name fading in, held on its last frame and gone 2 s after its first pass (or at the
// first touch after it). Until then it swallows touches.
class HasArchmentFinish : public CustomerLayer {
public:
    static constexpr float kHolderWidth = 600;
    static constexpr float kHolderHeight = 300;
    static constexpr const char* kMovie = "ui/animation/achievement";
    static constexpr const char* kClip = "open";
    static constexpr int kHeldFrame = 59;
    static constexpr const char* kSound = "Achievement_Scroll.mp3";
    static constexpr float kSoundDelay = 0.1f;
    static constexpr float kLabelDelay = 0.7f;
    static constexpr float kLabelFadeTime = 1.0f;
    static constexpr float kRemoveDelay = 2.0f;
    static constexpr float kLabelWidth = 360;
    static constexpr float kTitleFontSize = 24;
    static constexpr float kNameFontSize = 16;
    static constexpr engine::Point kTitleCorner{139, 137};
    static constexpr engine::Point kNameCorner{139, 117};

    static HasArchmentFinish* create(int priority) { return createWithPriority<HasArchmentFinish>(priority); }

    bool init() override;
    // The achievement's name.
    void initWithLabel(const std::string& text);
    void showLabel();
    // The end of the first pass: holds the last frame and removes the banner 2 s later.
    void finishFirstPass(KPXMovieClipInstance* instance);
    void removeSelf();

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    bool isFinished() const { return finished_; }
    engine::LabelTTF* getTitleLabel() const { return titleLabel_; }
    engine::LabelTTF* getNameLabel() const { return nameLabel_; }

    HasArchmentFinish() = default;

private:
    void scheduleRemoval();

    engine::LabelTTF* titleLabel_ = nullptr;  // children of the holder
    engine::LabelTTF* nameLabel_ = nullptr;
    bool finished_ = false;
};
