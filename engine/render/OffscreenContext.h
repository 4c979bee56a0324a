#pragma once

namespace engine {

// A GLES2 context on an offscreen EGL surface (Mesa's surfaceless platform, or the default display),
// for headless runs and tests. make() makes it current and hands the frame size to the renderer.
class OffscreenContext {
public:
    OffscreenContext() = default;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext();

    // False (with a message in getError) when no EGL display or GLES2 config is available.
    bool create(int width, int height);
    void destroy();
    bool isValid() const { return context_ != nullptr; }
    const char* getError() const { return error_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    const char* error_ = "";
};

}  // namespace engine
