#pragma once

#include <SDL2/SDL_events.h>

#include <map>

#include "engine/host/HostInputSink.h"

namespace engine {

class GLView;

// Turns SDL events into engine input: the left mouse button and SDL touch fingers into touches in
// design coordinates (several fingers at once), Escape and the Android back key into the back
// event, minimise/restore into background/foreground (touches in flight are cancelled where they
// last were), typed text (Return as "\n") into text input and an input method's composition into
// text editing. handle() takes the events as SDL_PollEvent gives them, and frees the heap text of a
// long composition (SDL_TEXTEDITING_EXT).
class InputTranslator {
public:
    static constexpr int kMouseTouchId = 0;

    InputTranslator(const GLView& view, HostInputSink& sink) : view_(view), sink_(sink) {}

    void handle(const SDL_Event& event);
    bool isMinimized() const { return minimized_; }
    std::size_t activeTouchCount() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

private:
    int idForFinger(SDL_FingerID finger, Point location);
    void cancelAll();

    const GLView& view_;
    HostInputSink& sink_;
    bool mouseDown_ = false;
    Point mouseLocation_;  // design units, while down
    bool minimized_ = false;
    std::map<SDL_FingerID, HostTouch> fingers_;  // id and last location
};

}  // namespace engine
