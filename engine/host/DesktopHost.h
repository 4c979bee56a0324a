#pragma once

#include <memory>

#include "engine/host/HostInputSink.h"
#include "engine/host/HostOptions.h"

struct SDL_Window;

namespace engine {

class ApplicationDelegate;
class OffscreenContext;

// Runs the game on the desktop: opens an SDL2 window with a GLES2 context (or, headless, an
// offscreen EGL surface), attaches the renderer to the director, starts the application delegate
// and runs frames at the director's animation interval, feeding it mouse, touch, key and window
// events. Without any GL the frames still run (no drawing).
class DesktopHost : private HostInputSink {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost() override;

    // 0 on a normal end; 1 when the delegate refused to start or the screenshot failed.
    int run(ApplicationDelegate& application);
    bool isHeadless() const { return headless_; }

private:
    bool openWindow();
    bool openOffscreen();
    void closeGraphics();
    void pumpEvents();

    void touchesBegan(const std::vector<HostTouch>& touches) override;
    void touchesMoved(const std::vector<HostTouch>& touches) override;
    void touchesEnded(const std::vector<HostTouch>& touches) override;
    void touchesCancelled(const std::vector<HostTouch>& touches) override;
    void keyBack() override;
    void textInput(const std::string& utf8) override;
    void deleteBackward() override;
    void enterBackground() override;
    void enterForeground() override;
    void frameResized(int width, int height) override;
    void quit() override;

    HostOptions options_;
    bool headless_ = false;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<OffscreenContext> offscreen_;
    ApplicationDelegate* application_ = nullptr;
    bool background_ = false;
};

}  // namespace engine
