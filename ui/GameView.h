#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "state/ScreenSeams.h"

namespace engine {
class Scene;
}
class DialogLayer;
class GameLoadingLayer;
class HelloWorld;
class HomeLayer;
class TopLayer;
class TutoLayer;
class WindowLayer;
namespace mox {
class GridLayer;
}

// Registry of the long-lived layers. It points to them without owning them: each is a child of the
// root layer. Made on first use; a restart deletes it and the new root layer fills a fresh one. Its
// fly-ins are the core's GameViewSeam (installed by the app's wiring).
class GameView : public GameViewSeam {
public:
    static GameView* getInstance();
    static bool exists();
    // Forgets the registry (restart; tests); the next getInstance makes an empty one.
    static void destroyInstance();

    // Rebuilds the whole scene: empties the running scene, forgets the registry, purges the engine's
    // caches and replaces the scene with a new root scene (an empty scene before a maker is set).
    static void restartGame();
    // What makes the root scene; the app sets it (HelloWorld::scene).
    static void setRootSceneMaker(std::function<engine::Scene*()> maker);

    // Fly-in of gained and spent items through the home screen (nothing before it exists).
    void showGetItem(int itemId, int count, const engine::Point& from) override;
    void showDropItem(int itemId, int count, const engine::Point& from) override;
    void showGetItemWithDelay(int itemId, int count, const engine::Point& from, float delaySeconds);
    void showDropItemWithDelay(int itemId, int count, const engine::Point& from, float delaySeconds);

    HelloWorld* getRootLayer() const { return rootLayer_; }
    WindowLayer* getWindowLayer() const { return windowLayer_; }
    DialogLayer* getDialogLayer() const { return dialogLayer_; }
    TopLayer* getTopLayer() const { return topLayer_; }
    GameLoadingLayer* getLoadingLayer() const { return loadingLayer_; }
    HomeLayer* getHomeLayer() const { return homeLayer_; }
    mox::GridLayer* getGridLayer() const { return gridLayer_; }
    TutoLayer* getTutoLayer() const { return tutoLayer_; }

    void setRootLayer(HelloWorld* layer) { rootLayer_ = layer; }
    void setWindowLayer(WindowLayer* layer) { windowLayer_ = layer; }
    void setDialogLayer(DialogLayer* layer) { dialogLayer_ = layer; }
    void setTopLayer(TopLayer* layer) { topLayer_ = layer; }
    void setLoadingLayer(GameLoadingLayer* layer) { loadingLayer_ = layer; }
    void setHomeLayer(HomeLayer* layer) { homeLayer_ = layer; }
    void setGridLayer(mox::GridLayer* layer) { gridLayer_ = layer; }
    void setTutoLayer(TutoLayer* layer) { tutoLayer_ = layer; }

private:
    GameView() = default;

    HelloWorld* rootLayer_ = nullptr;
    WindowLayer* windowLayer_ = nullptr;
    DialogLayer* dialogLayer_ = nullptr;
    TopLayer* topLayer_ = nullptr;
    GameLoadingLayer* loadingLayer_ = nullptr;
    HomeLayer* homeLayer_ = nullptr;
    mox::GridLayer* gridLayer_ = nullptr;
    TutoLayer* tutoLayer_ = nullptr;
};
