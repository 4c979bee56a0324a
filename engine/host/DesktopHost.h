#pragma once

#include <memory>

#include "engine/core/Clock.h"
#include "engine/host/HostInputSink.h"
#include "engine/host/HostOptions.h"

struct SDL_Window;

namespace engine {

class ApplicationDelegate;
class OffscreenContext;

// Runs the game on the desktop: opens an SDL2 window with a GLES2 context (or, headless, an
// offscreen EGL surface), attaches the renderer to the director, starts the application delegate
// and runs frames at the director's animation interval, feeding it mouse, touch, key, text input and
// window events. Without any GL the frames still run (no drawing).
//
// Headless, the game runs on a virtual clock that steps exactly one animation interval per frame
// (the frames are still paced in real time, so network replies have time to arrive): --frames N is
// N intervals of game time however long each frame took, and two runs draw the same frames. The
// clock in place before run() is back after it.
class DesktopHost : private HostInputSink {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost() override;

    // 0 on a normal end; 1 when the delegate refused to start or the last frame's screenshot failed.
    int run(ApplicationDelegate& application);
    bool isHeadless() const { return headless_; }

private:
    int runFrames(ApplicationDelegate& application);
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
    void textEditing(const std::string& utf8) override;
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
    bool quitRequested_ = false;  // the window closed or a signal came: the next frame is the last
    VirtualClock gameClock_;      // headless
};

}  // namespace engine
