/*
 * Connects the core's abstract seams to the concrete managers and layers. Most seams get a small
 * function that looks the object up when asked; map geometry and restart get one adapter object
 * each, which forwards to static operations. Building, order and explore managers have no seam
 * installed here and appear only in the restart teardown.
 */
#include "app/PresentationWiring.h"

#include "app/GameLoadingLayer.h"
#include "app/HelloWorld.h"
#include "onboarding/TutoLayer.h"
#include "model/ExploreManager.h"
#include "onboarding/GameLoadingLayerSeam.h"
#include "state/ScreenSeams.h"
#include "ui/DialogManager.h"
#include "ui/GameView.h"
#include "ui/TipManager.h"
#include "ui/TopLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/PlayerOrderManager.h"
#include "views/social/FriendManager.h"
#include "world/BuildingManager.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/MoveAbleManager.h"

namespace {

// A layer of the registry, or null while there is none.
template <typename LayerSeam, typename Layer>
void installLayer(Layer* (GameView::*getter)() const) {
    // Asks exists first, because getInstance on its own could bring a registry back just to answer
    // a query, for instance after forgetLayers destroyed it. The getter is copied into the
    // closure, and the seam type is named by the caller while the layer type is deduced from the
    // getter.
    LayerSeam::install([getter]() -> LayerSeam* {
        return GameView::exists() ? (GameView::getInstance()->*getter)() : nullptr;
    });
}

// The map's geometry answers the core through its static operations.
class MapGeometry : public GameMapUtilSeam {
public:
    engine::Point getCenterPosition(const engine::Rect& tileRect) const override {
        return GameMapUtil::getCenterPosition(tileRect);
    }
    engine::Point getMapPositionInScreenCenter() const override {
        return GameMapUtil::getMapPositionInScreenCenter();
    }
};

// Splits the teardown into steps, and their order is up to the core that calls them. The layers
// are still registered until forgetLayers, and rebuildRootScene relies on the maker set in
// installPresentation.
class PresentationRestart : public RestartSeam {
public:
    void destroyWindowManagers() override {
        TipManager::Destory();
        DialogManager::Destory();
        WindowManager::Destory();
        BuildingManager::Destory();
    }
    void destroyMoveAbleManager() override { MoveAbleManager::Destory(); }
    void destroyFeatureManagers() override {
        PlayerOrderManager::Destory();
        FriendManager::Destory();
        ExploreManager::Destory();
    }
    void forgetLayers() override { GameView::destroyInstance(); }
    void rebuildRootScene() override { GameView::restartGame(); }
};

}  // namespace

void installPresentation() {
    WindowManagerSeam::install([] { return WindowManager::getInstance(); });
    DialogManagerSeam::install([] { return DialogManager::getInstance(); });
    TipManagerSeam::install([] { return TipManager::getInstance(); });
    GameViewSeam::install([] { return GameView::getInstance(); });
    MoveAbleManagerSeam::install([] { return MoveAbleManager::getInstance(); });
    GameMapUtilSeam::install([]() -> GameMapUtilSeam* {
        // One stateless object, made on the first request and kept until the process ends, so the
        // returned pointer stays valid across restarts.
        static MapGeometry geometry;
        return &geometry;
    });
    FriendManagerSeam::install([] { return FriendManager::getInstance(); });
    installLayer<TopLayerSeam>(&GameView::getTopLayer);
    installLayer<GridLayerSeam>(&GameView::getGridLayer);
    installLayer<TutoLayerSeam>(&GameView::getTutoLayer);
    installLayer<GameLoadingLayerSeam>(&GameView::getLoadingLayer);
    RestartSeam::install([]() -> RestartSeam* {
        static PresentationRestart restart;
        return &restart;
    });
    GameView::setRootSceneMaker(&HelloWorld::scene);
}
