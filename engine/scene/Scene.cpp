/*
 * Makes auto-released scenes that take the director's window size as their own; it is read once,
 * in init(), and not followed afterwards.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene::Scene() {
    setIgnoreAnchorDefault(true);
    setAnchorPoint({0.5f, 0.5f});
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    return static_cast<Scene*>(scene->autorelease());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
