#pragma once

#include "ui/CustomerLayer.h"

// The chat window over the map. Placeholder: the panel the home screen opens; it shows nothing and
// claims no touch yet.
class ChatLayer : public CustomerLayer {
public:
    static ChatLayer* create(int priority) { return createWithPriority<ChatLayer>(priority); }

    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

protected:
    friend class engine::Layer;
    ChatLayer() = default;
};
