/*
 * Keeps a framebuffer whose colour goes into a texture, and shows that texture through a sprite.
 * begin() and end() switch the renderer to the framebuffer and back, and drawing_ records which
 * side it is on. Drawing a node, clearing and reading pixels back all depend on that switch. A
 * framebuffer_ of 0 means there is nothing to draw into: begin() then does nothing, drawing_ stays
 * false and the other calls fall through.
 */
#include "engine/scene/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    if (!texture->initWithSize(width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || !Node::init())
        return false;
    width_ = width;
    height_ = height;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    Renderer& renderer = Renderer::getInstance();
    Texture2D* target = renderer.hasContext() ? Texture2D::createRenderTarget(width, height) : nullptr;
    if (target && target->getName()) {
        // The binding found here is put back after the setup, so creating a picture does not
        // redirect drawing that is already under way.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->getName(), 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        // An incomplete framebuffer is dropped and its name set to 0, the value that begin() and
        // newImage() test.
        if (!complete) {
            glDeleteFramebuffers(1, &framebuffer_);
            framebuffer_ = 0;
        }
    }
    // A sprite is made in either case, so getTexture() and visit() can use sprite_ without a
    // check.
    sprite_ = retained(target ? Sprite::createWithTexture(target) : Sprite::create());
    // GL rows start at the bottom.
    sprite_->setFlipY(true);
    // With the anchor at the bottom-left corner, the picture starts at this node's origin.
    sprite_->setAnchorPoint(Point());
    return true;
}

RenderTexture::~RenderTexture() {
    // The GL name is deleted only while a context exists; the sprite is released in both cases.
    if (framebuffer_ && Renderer::getInstance().hasContext())
        glDeleteFramebuffers(1, &framebuffer_);
    releaseAndClear(sprite_);
}

Texture2D* RenderTexture::getTexture() const {
    return sprite_->getTexture();
}

void RenderTexture::begin() {
    // Calls do not nest: a second begin() is ignored and the first end() finishes the drawing.
    if (!framebuffer_ || drawing_)
        return;
    drawing_ = true;
    Renderer::getInstance().beginRenderTarget(framebuffer_, width_, height_,
                                              Size(static_cast<float>(width_), static_cast<float>(height_)));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // begin() may have refused for lack of a framebuffer; clearing then would wipe whatever target
    // is bound. If drawing was already under way, the current picture is cleared.
    if (!drawing_)
        return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::end() {
    if (!drawing_)
        return;
    drawing_ = false;
    Renderer::getInstance().endRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node* node) {
    if (!drawing_ || !node)
        return;
    // visit() takes the parent's transform and applies the node's own on top, so the parent's is
    // passed here. A node without a parent is placed by its own transform alone.
    const AffineTransform parentToWorld =
        node->getParent() ? node->getParent()->nodeToWorldTransform() : AffineTransform::identity();
    node->visit(&Renderer::getInstance(), parentToWorld);
}

Image RenderTexture::newImage() {
    if (!framebuffer_)
        return {};
    // Pixels are read from the bound target. The switch is made only if the caller has not made
    // it, so a drawing in progress goes on afterwards.
    const bool wasDrawing = drawing_;
    if (!wasDrawing)
        begin();
    Image image = Renderer::getInstance().readPixels(0, 0, width_, height_);
    if (!wasDrawing)
        end();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    Image image = newImage();
    return !image.empty() && image.saveToFile(path);
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    // The sprite is not a child, so it needs this node's full transform, while Node::visit() is
    // given the parent's. Drawing it first puts the node's children on top of the picture.
    const AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
    sprite_->visit(renderer, toWorld);
    Node::visit(renderer, parentToWorld);
}

}  // namespace engine
