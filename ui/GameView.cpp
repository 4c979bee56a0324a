#include "ui/GameView.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "world/HomeLayer.h"

namespace {
GameView* s_instance = nullptr;

std::function<engine::Scene*()>& rootSceneMaker() {
    static std::function<engine::Scene*()> maker;
    return maker;
}
}  // namespace

GameView* GameView::getInstance() {
    if (!s_instance)
        s_instance = new GameView();
    return s_instance;
}

bool GameView::exists() {
    return s_instance != nullptr;
}

void GameView::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void GameView::restartGame() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::Scene* running = director->getRunningScene()) {
        // The layers empty themselves first: the root layer outlives this call (the callback that
        // restarts holds it), and what it shows must be unused by the purge below.
        for (engine::Node* layer : std::vector<engine::Node*>(running->getChildren()))
            layer->removeAllChildren();
        running->removeAllChildren();
    }
    destroyInstance();
    // Purged before the new root layer loads its atlas ("ui/home.plist"), which must stay cached.
    director->purgeCachedData();
    engine::Scene* scene = rootSceneMaker() ? rootSceneMaker()() : engine::Scene::create();
    director->replaceScene(scene);
}

void GameView::setRootSceneMaker(std::function<engine::Scene*()> maker) {
    rootSceneMaker() = std::move(maker);
}

void GameView::showGetItem(int itemId, int count, const engine::Point& from) {
    if (homeLayer_)
        homeLayer_->showGetItem(itemId, count, from);
}

void GameView::showDropItem(int itemId, int count, const engine::Point& from) {
    if (homeLayer_)
        homeLayer_->showItemDrop(itemId, count, from);
}

void GameView::showGetItemWithDelay(int itemId, int count, const engine::Point& from, float delaySeconds) {
    if (homeLayer_)
        homeLayer_->showGetItemWithDelay(itemId, count, from, delaySeconds);
}

void GameView::showDropItemWithDelay(int itemId, int count, const engine::Point& from, float delaySeconds) {
    if (homeLayer_)
        homeLayer_->showItemDropWithDelay(itemId, count, from, delaySeconds);
}
