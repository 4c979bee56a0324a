#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/render/Color.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Director;
class GLProgram;
class Texture2D;

// The GLES2 renderer. Nodes hand it quads in world (design) coordinates; consecutive quads with the
// same texture, program and blend function go out in one draw call. It caches GL state (program,
// texture, blend function), keeps the scissor stack in design units and counts draw calls.
// Without a GL context (no initGL) every drawing operation does nothing, so scenes still lay out.
class Renderer {
public:
    static Renderer& getInstance();

    // Call with the context current: the frame size in pixels of the default framebuffer.
    void initGL(int frameWidth, int frameHeight);
    // Call before the context goes away: every GL name held by textures and programs is dropped.
    void shutdownGL();
    bool hasContext() const { return hasContext_; }

    // Makes the director draw through this renderer (when it has a context): every drawn frame
    // projects the director's window size, clears, and counts its draw calls. detach undoes it.
    void attachTo(Director* director);
    void detachFrom(Director* director);

    GLView& getView() { return view_; }
    const GLView& getView() const { return view_; }

    // Frame: binds the default framebuffer with the view's viewport, clears, resets the counter.
    void beginFrame(const Color4F& clearColor = {0, 0, 0, 1});
    // Flushes and remembers the frame's draw-call count.
    void endFrame();
    unsigned getDrawCalls() const { return drawCalls_; }  // since beginFrame
    unsigned getLastFrameDrawCalls() const { return lastFrameDrawCalls_; }
    // Quads the last frame's draw calls of this renderer sent (nodes drawing themselves not counted).
    std::size_t getLastFrameQuads() const { return lastFrameQuads_; }
    void addDrawCalls(unsigned n) { drawCalls_ += n; }  // for nodes that draw with GL themselves

    // Queues quads (world coordinates); a null texture draws plain colour.
    void drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend, const V2F_C4B_T2F_Quad* quads,
                   std::size_t count);
    // Sends queued quads to GL.
    void flush();

    // The current projection (design units of the current target to clip space).
    const Matrix4& getProjection() const { return target_.projection; }
    // For nodes drawing with GL themselves: flushes, makes the program current and sets its
    // model-view-projection uniform to projection x modelView. False without a context.
    bool useProgram(GLProgram* program, const Matrix4& modelView);
    // The same with a node's node-to-world transform as the model-view matrix.
    bool useProgram(GLProgram* program, const AffineTransform& nodeToWorld);

    // GL state cache (also for nodes drawing themselves).
    void setBlendFunc(BlendFunc blend);
    void bindTextureName(unsigned name);
    void useProgramName(unsigned name);
    // Forget cached state after raw GL calls that changed it.
    void invalidateStateCache();

    // Scissor in world design units, nested rectangles intersect; pop restores the previous one.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    bool isScissorEnabled() const { return !scissors_.empty(); }
    // A design rectangle in pixels of the current target (scale factors, viewport origin).
    Rect designToPixels(const Rect& design) const;

    // Render target (a framebuffer of width x height pixels showing designSize design units);
    // nested targets restore the previous one on end.
    void beginRenderTarget(unsigned framebuffer, int width, int height, Size designSize);
    void endRenderTarget();

    // Reads pixels of the current target; x, y from the bottom-left, rows of the result top-down.
    Image readPixels(int x, int y, int width, int height);
    // The default framebuffer's whole frame.
    Image readFrame();
    // One pixel (origin bottom-left) as 0xRRGGBBAA.
    std::uint32_t readPixel(int x, int y);
    // The screen as drawn so far this frame, opaque (alpha 255), rows top-down.
    Image captureScreen();
    // Writes the screen to a PNG or JPEG file (by extension) at the end of the current frame, then
    // calls done with the result (false without a context or when the file cannot be written).
    void requestScreenshot(const std::string& path, std::function<void(bool)> done = {});

    // A 1x1 white texture for plain colour quads.
    Texture2D* getWhiteTexture();

    // Bookkeeping of live GL objects so a lost context can be handled.
    void registerTexture(Texture2D* texture) { textures_.insert(texture); }
    void unregisterTexture(Texture2D* texture);
    void registerProgram(GLProgram* program) { programs_.insert(program); }
    void unregisterProgram(GLProgram* program);
    void forgetTexture(unsigned name);
    // Textures alive (pages and single textures, cached or not).
    std::size_t getTextureCount() const { return textures_.size(); }
    void forgetProgram(unsigned name);

private:
    struct Target {
        unsigned framebuffer = 0;
        Rect viewport;
        float scaleX = 1, scaleY = 1;
        Matrix4 projection;
    };

    Renderer() = default;
    void applyTarget();
    void applyScissor();
    Target defaultTarget() const;

    bool hasContext_ = false;
    GLView view_;
    Target target_;
    std::vector<Target> targetStack_;
    std::vector<std::vector<Rect>> scissorStackPerTarget_;
    std::vector<Rect> scissors_;  // pixel rectangles

    std::vector<V2F_C4B_T2F_Quad> pending_;
    Texture2D* pendingTexture_ = nullptr;
    GLProgram* pendingProgram_ = nullptr;
    BlendFunc pendingBlend_;
    std::vector<std::uint16_t> indices_;

    unsigned currentProgram_ = 0;
    unsigned currentTexture_ = 0;
    BlendFunc currentBlend_{0, 0};
    bool blendKnown_ = false;

    unsigned drawCalls_ = 0;
    unsigned lastFrameDrawCalls_ = 0;
    std::size_t quads_ = 0;
    std::size_t lastFrameQuads_ = 0;
    Texture2D* whiteTexture_ = nullptr;
    std::vector<std::pair<std::string, std::function<void(bool)>>> screenshots_;
    std::unordered_set<Texture2D*> textures_;
    std::unordered_set<GLProgram*> programs_;
};

}  // namespace engine
