#pragma once

#include <SDL2/SDL_events.h>

#include <map>

namespace engine {

class GLView;
class HostInputSink;

// Turns SDL events into engine input: the left mouse button and SDL touch fingers into touches in
// design coordinates (several fingers at once), Escape and the Android back key into the back
// event, minimise/restore into background/foreground, typed text (Return as "\n") into text input.
class InputTranslator {
public:
    static constexpr int kMouseTouchId = 0;

    InputTranslator(const GLView& view, HostInputSink& sink) : view_(view), sink_(sink) {}

    void handle(const SDL_Event& event);
    bool isMinimized() const { return minimized_; }
    std::size_t activeTouchCount() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

private:
    int idForFinger(SDL_FingerID finger);

    const GLView& view_;
    HostInputSink& sink_;
    bool mouseDown_ = false;
    bool minimized_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
