#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows: a node of the window's size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
