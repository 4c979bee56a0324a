#pragma once

#include "ui/CustomerLayer.h"

// The host of the in-game message dialogs, above the window layer. It claims no touch itself; the
// dialogs it hosts take theirs.
class DialogLayer : public CustomerLayer {
public:
    static DialogLayer* create(int priority) { return createWithPriority<DialogLayer>(priority); }
    bool touchBegan(engine::Touch*, engine::Event*) override { return false; }

protected:
    friend class engine::Layer;
    DialogLayer() = default;
};
