#pragma once

#include "ui/CustomerLayer.h"

class KPXMovieClipInstance;
class KPXMovieClipStage;

// The shared star and sparkle effects (clips "star1" to "star7" of one movie) dropped onto buildings,
// movers and windows. Effects 1, 3, 4 and 5 play once and then remove the layer; the others loop
// until the owner removes it. It takes no touches.
class CommandEffectLayer : public CustomerLayer {
public:
    static constexpr int kPriority = -301000;
    static constexpr const char* kMovie = "ui/animation/public_texiao";
    static constexpr const char* kClipPrefix = "star";
    // Effect 6 is the item-received star, sized for its holder.
    static constexpr int kItemEffect = 6;
    static constexpr float kItemEffectSize = 185;

    static CommandEffectLayer* create(int priority) {
        return createWithPriority<CommandEffectLayer>(priority);
    }

    bool init() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void showEffect(int n);
    // Removes the layer from its parent (the end of a one-pass effect).
    void showAniFinish();

    KPXMovieClipStage* getStage() const { return stage_; }
    int getEffect() const { return effect_; }

    CommandEffectLayer() = default;

private:
    static bool playsOnce(int n) { return n == 1 || n == 3 || n == 4 || n == 5; }

    KPXMovieClipStage* stage_ = nullptr;  // a child, or null without the movie
    int effect_ = 0;
};
