#include "engine/host/DesktopHost.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/host/ApplicationDelegate.h"
#include "engine/host/InputTranslator.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/EditBox.h"

namespace engine {

namespace {

std::vector<TouchDispatcher::TouchPoint> toPoints(const std::vector<HostTouch>& touches) {
    std::vector<TouchDispatcher::TouchPoint> points;
    points.reserve(touches.size());
    for (const HostTouch& t : touches)
        points.push_back({t.id, t.location});
    return points;
}

// While minimised the loop only waits for events.
constexpr int kBackgroundWaitMs = 100;

// SIGTERM or SIGINT during a run (headless too, where no window's events report it).
std::atomic<bool> stopSignalled{false};
void onStopSignal(int) {
    stopSignalled = true;
}

// The stop signals end the run as a closed window does, while the host runs; SDL, seeing a handler
// in place, installs none of its own.
class StopSignals {
public:
    StopSignals() {
        stopSignalled = false;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &previousTerm_);
        sigaction(SIGINT, &action, &previousInt_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGINT, &previousInt_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

}  // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
    closeGraphics();
}

bool DesktopHost::openWindow() {
    // Input methods hand over long compositions (Chinese names, chat) whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != (SDL_INIT_VIDEO | SDL_INIT_EVENTS) &&
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return false;
    // One load of the GL driver for the process, so destroying the window does not unload it.
    static const bool driverLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!driverLoaded)
        return false;
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_)
        return false;
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_)
        return false;
    SDL_GL_SetSwapInterval(1);
    // Typed text goes to an edit box only while one is editing.
    SDL_StopTextInput();
    EditBox::setKeyboardHook([](bool open) { open ? SDL_StartTextInput() : SDL_StopTextInput(); });
    int w = options_.width, h = options_.height;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Renderer::getInstance().initGL(w, h);
    return true;
}

bool DesktopHost::openOffscreen() {
    offscreen_ = std::make_unique<OffscreenContext>();
    if (offscreen_->create(options_.width, options_.height))
        return true;
    log("offscreen GL unavailable (%s): running without drawing", offscreen_->getError());
    offscreen_.reset();
    Renderer::getInstance().getView().setFrameSize(options_.width, options_.height);
    return false;
}

void DesktopHost::closeGraphics() {
    EditBox::setKeyboardHook({});
    if (glContext_) {
        Renderer::getInstance().shutdownGL();
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    offscreen_.reset();
    // SDL's video stays up for the process: quitting it would unload the GL driver.
    sdlStarted_ = false;
}

int DesktopHost::run(ApplicationDelegate& application) {
    application_ = &application;
    const StopSignals signals;
    headless_ = options_.headless || HostOptions::noDisplay();
    if (!headless_ && !openWindow()) {
        log("no window (%s): running headless", SDL_GetError());
        closeGraphics();
        headless_ = true;
    }
    Clock& previousClock = Clock::current();
    if (headless_) {
        openOffscreen();
        // Game time goes on from where the clock in place stood, so it never runs backwards.
        gameClock_.set(previousClock.now());
        Clock::install(&gameClock_);
    }
    const int status = runFrames(application);
    Clock::install(&previousClock);
    return status;
}

int DesktopHost::runFrames(ApplicationDelegate& application) {
    Director* director = Director::getInstance();
    Renderer::getInstance().attachTo(director);
    if (!application.applicationDidFinishLaunching()) {
        closeGraphics();
        return 1;
    }
    director->startAnimation();
    InputTranslator input(Renderer::getInstance().getView(), *this);
    // Taken on the last frame; a run the game ends itself (its own screenshot taken, say) owes none.
    bool screenshotOk = true;
    int frame = 0;
    SteadyClock realTime;
    while (!director->hasEnded()) {
        const double frameStart = realTime.now();
        if (sdlStarted_) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                input.handle(event);
            if (background_ && !quitRequested_ && !stopSignalled) {
                SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
                continue;
            }
        }
        // A run stopped from outside (the window closed, a stop signal) draws one more frame for its
        // screenshot.
        quitRequested_ = quitRequested_ || stopSignalled;
        const bool last = (options_.frames > 0 && frame + 1 >= options_.frames) || quitRequested_;
        if (last && !options_.screenshot.empty()) {
            screenshotOk = false;
            Renderer::getInstance().requestScreenshot(options_.screenshot,
                                                      [&screenshotOk](bool ok) { screenshotOk = ok; });
        }
        if (headless_)
            gameClock_.advance(director->getAnimationInterval());
        director->mainLoop();
        if (window_)
            SDL_GL_SwapWindow(window_);
        ++frame;
        if (last) {
            director->end();
            break;
        }
        // Real-time pacing (headless too: the game's clock is virtual, its peers are not).
        const double wait = director->getAnimationInterval() - (realTime.now() - frameStart);
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    director->mainLoop();  // lets the ending scene leave the screen
    Renderer::getInstance().detachFrom(director);
    closeGraphics();
    if (!screenshotOk)
        log("cannot write the screenshot %s", options_.screenshot.c_str());
    return screenshotOk ? 0 : 1;
}

void DesktopHost::touchesBegan(const std::vector<HostTouch>& touches) {
    Director::getInstance()->getTouchDispatcher()->touchesBegan(toPoints(touches));
}

void DesktopHost::touchesMoved(const std::vector<HostTouch>& touches) {
    Director::getInstance()->getTouchDispatcher()->touchesMoved(toPoints(touches));
}

void DesktopHost::touchesEnded(const std::vector<HostTouch>& touches) {
    Director::getInstance()->getTouchDispatcher()->touchesEnded(toPoints(touches));
}

void DesktopHost::touchesCancelled(const std::vector<HostTouch>& touches) {
    Director::getInstance()->getTouchDispatcher()->touchesCancelled(toPoints(touches));
}

void DesktopHost::keyBack() {
    Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
}

void DesktopHost::textInput(const std::string& utf8) {
    if (EditBox* box = EditBox::getEditingBox())
        box->insertText(utf8);
}

void DesktopHost::deleteBackward() {
    if (EditBox* box = EditBox::getEditingBox())
        box->deleteBackward();
}

void DesktopHost::textEditing(const std::string& utf8) {
    if (EditBox* box = EditBox::getEditingBox())
        box->setComposition(utf8);
}

void DesktopHost::enterBackground() {
    background_ = true;
    Director::getInstance()->stopAnimation();
    if (application_)
        application_->applicationDidEnterBackground();
}

void DesktopHost::enterForeground() {
    background_ = false;
    if (application_)
        application_->applicationWillEnterForeground();
    Director::getInstance()->startAnimation();
}

void DesktopHost::frameResized(int, int) {
    if (!window_)
        return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Renderer::getInstance().getView().setFrameSize(w, h);
    Director::getInstance()->setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
}

void DesktopHost::quit() {
    quitRequested_ = true;
}

}  // namespace engine
