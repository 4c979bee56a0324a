/*
 * Quads wait in pending_ while texture, program and blend function stay the same, and flush()
 * turns the queue into one indexed draw call. The queue is drawn with the projection, viewport and
 * scissor in force at flush time, so pushing or popping a scissor or render target flushes first.
 * beginFrame() resets target_ to the default framebuffer; endFrame() sends what is left before it
 * takes screenshots. The cached program, texture and blend function spare repeated GL calls, but
 * go stale after raw GL calls until invalidateStateCache() runs.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// 16-bit indices: at most this many quads per draw call.
constexpr std::size_t kMaxQuadsPerDraw = 16384;

// Clamping the size at zero keeps disjoint rectangles legal: spans 0..10 and 20..30 give x0 = 20,
// x1 = 10 and width 0, where glScissor would reject -10.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Renderer& Renderer::getInstance() {
    // Never destroyed: textures and programs released during static destruction still reach it.
    static Renderer* renderer = new Renderer();
    return *renderer;
}

// Reads the view as it is now, so the result is out of date once the frame size or design
// resolution changes; initGL and beginFrame therefore build it anew.
Renderer::Target Renderer::defaultTarget() const {
    Target target;
    target.framebuffer = 0;
    target.viewport = view_.getViewportRect();
    target.scaleX = view_.getScaleX();
    target.scaleY = view_.getScaleY();
    const Size design = view_.getDesignResolutionSize();
    target.projection = Matrix4::orthographic(0, design.width, 0, design.height);
    return target;
}

// Call after initGL: hasContext_ is read here once, so a director attached earlier is given a null
// renderer.
void Renderer::attachTo(Director* director) {
    director->setFrameSize(view_.getFrameSize());
    director->setRenderer(hasContext_ ? this : nullptr);
    director->setFrameHooks(
        [this, director] {
            // The window size is read again each frame and must reach the view before beginFrame
            // builds the projection from it.
            const Size win = director->getWinSize();
            view_.setDesignResolutionSize(win.width, win.height, ResolutionPolicy::ExactFit);
            beginFrame();
        },
        [this] { endFrame(); });
}

void Renderer::detachFrom(Director* director) {
    director->setRenderer(nullptr);
    director->setFrameHooks({}, {});
}

void Renderer::initGL(int frameWidth, int frameHeight) {
    hasContext_ = true;
    view_.setFrameSize(frameWidth, frameHeight);
    // A new context shares no bindings with the last one, so names cached from it could suppress a
    // needed bind.
    invalidateStateCache();
    target_ = defaultTarget();
    targetStack_.clear();
    scissors_.clear();
    scissorStackPerTarget_.clear();
    glDisable(GL_DEPTH_TEST);
    // Mirrored nodes reverse the winding of their quads, and culling would hide them.
    glDisable(GL_CULL_FACE);
    applyTarget();
}

void Renderer::shutdownGL() {
    if (!hasContext_)
        return;
    // Queued quads are dropped, not drawn, since their texture and program are about to lose their
    // GL names.
    pending_.clear();
    pendingTexture_ = nullptr;
    pendingProgram_ = nullptr;
    // The objects stay registered; under a new context a texture uploads its kept image again at
    // the next bind.
    for (Texture2D* texture : textures_)
        texture->contextLost();
    for (GLProgram* program : programs_)
        program->contextLost();
    hasContext_ = false;
    invalidateStateCache();
}

void Renderer::invalidateStateCache() {
    currentProgram_ = 0;
    currentTexture_ = 0;
    // Blending needs a flag of its own because {0, 0} is a valid pair of factors and cannot stand
    // for unknown.
    blendKnown_ = false;
}

// Runs from the texture's destructor while its GL name still exists, so quads queued with it can
// still be drawn. Afterwards the pending pointer would dangle.
void Renderer::unregisterTexture(Texture2D* texture) {
    if (pendingTexture_ == texture) {
        flush();
        pendingTexture_ = nullptr;
    }
    textures_.erase(texture);
}

void Renderer::unregisterProgram(GLProgram* program) {
    if (pendingProgram_ == program) {
        flush();
        pendingProgram_ = nullptr;
    }
    programs_.erase(program);
}

// GL may hand out a deleted name again; a stale match would then make bindTextureName skip binding
// the new texture.
void Renderer::forgetTexture(unsigned name) {
    if (currentTexture_ == name)
        currentTexture_ = 0;
}

void Renderer::forgetProgram(unsigned name) {
    if (currentProgram_ == name)
        currentProgram_ = 0;
}

void Renderer::beginFrame(const Color4F& clearColor) {
    drawCalls_ = 0;
    quads_ = 0;
    if (!hasContext_)
        return;
    target_ = defaultTarget();
    targetStack_.clear();
    // glClear honours the scissor test, so the list is emptied before applyTarget, which then
    // turns the test off and lets the whole frame be cleared.
    scissors_.clear();
    applyTarget();
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::endFrame() {
    flush();
    lastFrameDrawCalls_ = drawCalls_;
    lastFrameQuads_ = quads_;
    // Moved out first so that a done callback may request another screenshot: it waits in
    // screenshots_ for the next endFrame instead of changing the vector being walked.
    auto screenshots = std::move(screenshots_);
    screenshots_.clear();
    for (auto& [path, done] : screenshots) {
        const bool ok = hasContext_ && captureScreen().saveToFile(path);
        if (done)
            done(ok);
    }
}

void Renderer::requestScreenshot(const std::string& path, std::function<void(bool)> done) {
    screenshots_.emplace_back(path, std::move(done));
}

Image Renderer::captureScreen() {
    if (!hasContext_)
        return {};
    // Queued quads belong to the current target and must reach it before framebuffer 0 is bound;
    // the flush inside readPixels then finds an empty queue.
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image image = readFrame();
    // Viewport and scissor were not touched, so binding the framebuffer again is enough.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    // Blending can leave partial alpha in the framebuffer. Bytes 3, 7, 11 and so on hold the alpha
    // of the RGBA pixels.
    for (std::size_t i = 3; i < image.data().size(); i += 4)
        image.data()[i] = 255;
    return image;
}

void Renderer::applyTarget() {
    if (!hasContext_)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(static_cast<GLint>(target_.viewport.origin.x), static_cast<GLint>(target_.viewport.origin.y),
               static_cast<GLsizei>(target_.viewport.size.width),
               static_cast<GLsizei>(target_.viewport.size.height));
    // The scissor is state of the context, not of the framebuffer, so a change of target has to
    // set it again.
    applyScissor();
}

void Renderer::applyScissor() {
    if (!hasContext_)
        return;
    if (scissors_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The top rectangle is already cut to those beneath it, so it alone decides.
    const Rect& r = scissors_.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.origin.x), static_cast<GLint>(r.origin.y),
              static_cast<GLsizei>(r.size.width), static_cast<GLsizei>(r.size.height));
}

// With scale 2 and a viewport origin of (10, 0), the design rectangle at (5, 5) of size 20 x 10
// becomes (20, 10) of size 40 x 20.
Rect Renderer::designToPixels(const Rect& design) const {
    return {design.origin.x * target_.scaleX + target_.viewport.origin.x,
            design.origin.y * target_.scaleY + target_.viewport.origin.y, design.size.width * target_.scaleX,
            design.size.height * target_.scaleY};
}

void Renderer::pushScissor(const Rect& worldRect) {
    flush();
    Rect pixels = designToPixels(worldRect);
    // Whole pixels that cover the rectangle.
    const float x0 = std::floor(pixels.getMinX()), y0 = std::floor(pixels.getMinY());
    const float x1 = std::ceil(pixels.getMaxX()), y1 = std::ceil(pixels.getMaxY());
    // A span of 10.4..20.2 pixels becomes 10..21, width 11, so partly covered edge pixels are
    // still drawn.
    pixels = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    if (!scissors_.empty())
        pixels = intersect(pixels, scissors_.back());
    scissors_.push_back(pixels);
    applyScissor();
}

void Renderer::popScissor() {
    if (scissors_.empty())
        return;
    flush();
    scissors_.pop_back();
    applyScissor();
}

// The outer scissors are set aside because they are pixels of another framebuffer; the new target
// starts unclipped. targetStack_ and scissorStackPerTarget_ grow together here and endRenderTarget
// pops both.
void Renderer::beginRenderTarget(unsigned framebuffer, int width, int height, Size designSize) {
    flush();
    targetStack_.push_back(target_);
    scissorStackPerTarget_.push_back(std::move(scissors_));
    scissors_.clear();
    Target target;
    target.framebuffer = framebuffer;
    target.viewport = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    // 512 pixels showing 256 units give a scale of 2; a zero design size falls back to 1 instead
    // of dividing by zero.
    target.scaleX = designSize.width > 0 ? width / designSize.width : 1;
    target.scaleY = designSize.height > 0 ? height / designSize.height : 1;
    target.projection = Matrix4::orthographic(0, designSize.width, 0, designSize.height);
    target_ = target;
    applyTarget();
}

void Renderer::endRenderTarget() {
    if (targetStack_.empty())
        return;
    flush();
    target_ = targetStack_.back();
    targetStack_.pop_back();
    scissors_ = std::move(scissorStackPerTarget_.back());
    scissorStackPerTarget_.pop_back();
    applyTarget();
}

// Does not flush: queued quads keep their own function in pendingBlend_, which flush() passes in
// here.
void Renderer::setBlendFunc(BlendFunc blend) {
    if (!hasContext_)
        return;
    if (blendKnown_ && blend == currentBlend_)
        return;
    if (blend == blend::kDisable) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    currentBlend_ = blend;
    blendKnown_ = true;
}

void Renderer::bindTextureName(unsigned name) {
    if (!hasContext_)
        return;
    // Name 0 also means "unknown" after invalidateStateCache, so binding 0 goes through to GL even
    // when the cache holds 0.
    if (currentTexture_ == name && name != 0)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    currentTexture_ = name;
}

void Renderer::useProgramName(unsigned name) {
    if (!hasContext_ || currentProgram_ == name)
        return;
    glUseProgram(name);
    currentProgram_ = name;
}

bool Renderer::useProgram(GLProgram* program, const Matrix4& modelView) {
    if (!hasContext_ || !program)
        return false;
    // Must come before use(), since drawing the queue makes the queue's own program current.
    flush();
    if (!program->use())
        return false;
    program->setUniformMVP(target_.projection * modelView);
    return true;
}

bool Renderer::useProgram(GLProgram* program, const AffineTransform& t) {
    return useProgram(program, Matrix4::affine(t.a, t.b, t.c, t.d, t.tx, t.ty));
}

Texture2D* Renderer::getWhiteTexture() {
    if (!whiteTexture_) {
        Image white(1, 1);
        white.fillRect(0, 0, 1, 1, 255, 255, 255, 255);
        whiteTexture_ = Texture2D::createWithImage(std::move(white));
        // The texture arrives auto-released; this reference keeps it alive for later calls.
        whiteTexture_->retain();
    }
    return whiteTexture_;
}

void Renderer::drawQuads(Texture2D* texture, GLProgram* program, BlendFunc blend,
                         const V2F_C4B_T2F_Quad* quads, std::size_t count) {
    if (!hasContext_ || !quads || count == 0)
        return;
    if (!texture)
        texture = getWhiteTexture();
    if (!program)
        program = ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor);
    // A paged picture goes out with the other pictures of its page.
    Texture2D* drawn = texture->getDrawnTexture();
    // Has to happen before the pending fields change, because flush() reads them for the quads
    // already queued.
    if (drawn != pendingTexture_ || program != pendingProgram_ || !(blend == pendingBlend_))
        flush();
    pendingTexture_ = drawn;
    pendingProgram_ = program;
    pendingBlend_ = blend;
    // Large batches are split: 20000 quads on an empty queue send 16384 at once and leave 3616
    // waiting. A full queue is flushed at the end of each pass, so there is room at the start of
    // the next.
    while (count > 0) {
        std::size_t room = kMaxQuadsPerDraw - pending_.size();
        std::size_t n = std::min(room, count);
        const std::size_t first = pending_.size();
        pending_.insert(pending_.end(), quads, quads + n);
        if (drawn != texture) {
            // Only the copies just added are remapped; those before first are in page coordinates
            // already, and the caller's quads stay unchanged.
            for (std::size_t i = first; i < pending_.size(); ++i) {
                V2F_C4B_T2F_Quad& q = pending_[i];
                for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
                    texture->mapToDrawn(v->u, v->v);
            }
        }
        quads += n;
        count -= n;
        if (pending_.size() == kMaxQuadsPerDraw)
            flush();
    }
}

void Renderer::flush() {
    if (pending_.empty())
        return;
    if (!hasContext_ || !pendingProgram_ || !pendingTexture_) {
        pending_.clear();
        return;
    }
    Texture2D* texture = pendingTexture_;
    GLProgram* program = pendingProgram_;
    // A queue that cannot be drawn is discarded. If it stayed at the limit, drawQuads would loop
    // without ever finding room.
    if (!program->use() || !texture->bind()) {
        pending_.clear();
        return;
    }
    program->setUniformMVP(target_.projection);
    setBlendFunc(pendingBlend_);

    const std::size_t quadCount = pending_.size();
    // The index pattern is the same for any batch, so the list only grows and is reused. Quad 1
    // has base 4 and gets 4, 5, 6 and 7, 6, 5; the last of 16384 quads ends at vertex 65535, the
    // 16-bit maximum.
    if (indices_.size() < quadCount * 6) {
        const std::size_t start = indices_.size() / 6;
        indices_.resize(quadCount * 6);
        for (std::size_t i = start; i < quadCount; ++i) {
            const auto base = static_cast<std::uint16_t>(i * 4);
            std::uint16_t* out = &indices_[i * 6];
            out[0] = base, out[1] = base + 1, out[2] = base + 2;
            out[3] = base + 3, out[4] = base + 2, out[5] = base + 1;
        }
    }
    // With no buffer bound, GL takes the pointers below as client memory; with one bound it would
    // read them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Arrays left enabled by nodes that draw themselves would still be fetched through their old
    // pointers.
    for (GLuint attribute = 3; attribute < 8; ++attribute)
        glDisableVertexAttribArray(attribute);
    const auto* base = reinterpret_cast<const std::uint8_t*>(pending_.data());
    constexpr GLsizei stride = sizeof(V2F_C4B_T2F);
    glEnableVertexAttribArray(GLProgram::kVertexAttribPosition);
    glEnableVertexAttribArray(GLProgram::kVertexAttribColor);
    glEnableVertexAttribArray(GLProgram::kVertexAttribTexCoord);
    glVertexAttribPointer(GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, x));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V2F_C4B_T2F, color));
    glVertexAttribPointer(GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V2F_C4B_T2F, u));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, indices_.data());
    ++drawCalls_;
    quads_ += quadCount;
    pending_.clear();
}

Image Renderer::readPixels(int x, int y, int width, int height) {
    if (!hasContext_ || width <= 0 || height <= 0)
        return {};
    flush();
    Image image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data().data());
    // GL delivers the bottom row first, while images here keep the top row first.
    image.flipVertically();
    return image;
}

// The view supplies just the size; the pixels come from the framebuffer bound now, which is why
// captureScreen binds 0 beforehand.
Image Renderer::readFrame() {
    const Size frame = view_.getFrameSize();
    return readPixels(0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height));
}

std::uint32_t Renderer::readPixel(int x, int y) {
    Image pixel = readPixels(x, y, 1, 1);
    return pixel.pixelAt(0, 0);
}

}  // namespace engine
