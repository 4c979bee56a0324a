#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// The root layer: builds the long-lived layer stack, listens to the platform's dialog answers,
// drives the per-frame tick, enters the game after start-up and plays the ambient sounds.
class HelloWorld : public engine::Layer {
public:
    // Drawing order (z) and touch priority of the stack (lower priorities get touches first).
    static constexpr int kGridZ = 100;
    static constexpr int kHomeZ = 1000;
    static constexpr int kHomePriority = -301000;
    static constexpr int kWindowLayerZ = 800000;
    static constexpr int kWindowLayerPriority = -800000;
    static constexpr int kLoadingZ = 801000;
    static constexpr int kLoadingPriority = -801000;
    static constexpr int kTutoZ = 2200000;
    static constexpr int kTutoPriority = -2200000;
    static constexpr int kDialogZ = 2200000;
    static constexpr int kDialogPriority = -2200000;
    static constexpr int kTopZ = 100010000;
    static constexpr int kTopPriority = -100010000;
    // The frames between two re-fetches of the localisation file.
    static constexpr int kStringsRefetchFrames = 5000;

    static engine::Scene* scene();
    static HelloWorld* create();
    ~HelloWorld() override;

    bool init() override;
    void managerInit();
    void startInit();

    void showGameLoadLayer(int unused, int keepNone);
    void removeGameLoadLayer();
    void enterGame();

    void update(float dt) override;
    void tick(float dt);
    // Acts on a configuration change the server pushed and re-fetches the localisation file now and
    // then; 1 when it opened a dialog this frame.
    int checkConfigChange(bool force);

    void playAniSound(float dt);
    void playEnvSound(float dt);
    void backKeyPressed();
    void keyBackClicked() override { backKeyPressed(); }

    // Frames since the last localisation re-fetch (kept for the whole process).
    static int framesSinceStringsFetch();

private:
    HelloWorld() = default;
    void observeGlobalEvents();

    void download_newClient(engine::Ref* object);
    void network_ing(engine::Ref* object);
    void network_cancel(engine::Ref* object);
    void reEnterGame(engine::Ref* object);
    void reConnection(engine::Ref* object);
    void quitGame(engine::Ref* object);
    void quitGameConfirm(engine::Ref* object);
    void dialogNaviteCallBack(engine::Ref* object);
};
