/*
 * Copies the three common members from a node into an object that already exists; a key the node
 * lacks leaves its field as it was.
 */
#include "model/GameObject.h"

#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

void GameObject::generateGameObjectByAmf(mox::MoxASObject* node, GameObject* object) {
    if (node == nullptr || object == nullptr)
        return;
    if (mox::MoxASObject* value = node->valueForKey("gid"))
        object->gid = GameConfig::intValue(value);
    if (mox::MoxASObject* value = node->valueForKey("name"))
        object->name = GameConfig::textValue(value);
    if (mox::MoxASObject* value = node->valueForKey("desc"))
        object->desc = GameConfig::textValue(value);
}
