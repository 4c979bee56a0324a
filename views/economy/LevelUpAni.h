#pragma once

#include "ui/CustomerLayer.h"

// The level-up banner of the top overlay: plays the level-up clip once and removes itself. Touches
// pass through it.
class LevelUpAni : public CustomerLayer {
public:
    static constexpr float kWidth = 315;
    static constexpr float kHeight = 87;
    static constexpr const char* kMovie = "ui/animation/level_up";
    static constexpr const char* kClip = "levelup";

    static LevelUpAni* create(int priority) { return createWithPriority<LevelUpAni>(priority); }
    bool init() override;
    // The end of the clip's first pass.
    void showAniFinish();
    void menuCallback(engine::Ref* /*sender*/) {}
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

protected:
    friend class engine::Layer;
    LevelUpAni() = default;
};
