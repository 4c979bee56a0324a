/*
 * Sets up a GLES2 context on an EGL pbuffer, so rendering works without a window, and starts and
 * stops the Renderer along with it. create() drops any earlier context, then acquires display,
 * config, context and surface in that order, undoing what it got if a step fails. The members are
 * filled in only once the context is current, and a non-null context_ is what tells destroy()
 * there is something to release.
 */
#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

EGLDisplay openDisplay() {
    // Asking with no display returns the client extensions, or null where EGL cannot list them,
    // hence the null check before the search.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        // Extension functions are not sure to be exported by the EGL library, so the address is
        // looked up at run time.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
                return display;
        }
    }
    // Reached when the surfaceless platform is missing or fails to initialise; the default display
    // then gets its chance.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
        return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

OffscreenContext::~OffscreenContext() {
    destroy();
}

bool OffscreenContext::create(int width, int height) {
    destroy();
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        error_ = "no EGL display";
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count has to be checked as well.
    // The API must be bound before eglCreateContext, which creates a context for whichever API is
    // bound.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1 ||
        !eglBindAPI(EGL_OPENGL_ES_API)) {
        error_ = "no GLES2 pbuffer config";
        eglTerminate(display);
        return false;
    }
    // Version 2 must be requested explicitly, as EGL otherwise defaults to a version 1 context.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface =
        context ? eglCreatePbufferSurface(display, config, surfaceAttributes) : EGL_NO_SURFACE;
    // One branch cleans up after all three failures, so each handle is tested before it is
    // destroyed.
    if (!context || surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
        error_ = "cannot create the offscreen GLES2 context";
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        if (context)
            eglDestroyContext(display, context);
        eglTerminate(display);
        return false;
    }
    display_ = display;
    surface_ = surface;
    context_ = context;
    width_ = width;
    height_ = height;
    // Comes last because the renderer's GL setup needs the new context to be current.
    Renderer::getInstance().initGL(width, height);
    return true;
}

void OffscreenContext::destroy() {
    if (!context_)
        return;
    // The renderer shuts down while the context is still current, so its GL calls can still reach
    // it. The context is then unbound, since EGL puts off destroying a context or surface that is
    // current.
    Renderer::getInstance().shutdownGL();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
    // The display stays initialised: terminating it unloads the driver, and a later context in the
    // same process would load it again.
    display_ = surface_ = context_ = nullptr;
}

}  // namespace engine
