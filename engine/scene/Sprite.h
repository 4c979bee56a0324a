#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

// A textured rectangle. Its content size is the picture's untrimmed size; the texture rectangle is
// in texture pixels (origin top-left). Colour and opacity tint it; flips mirror the picture.
// Inside a SpriteBatchNode the batch draws it.
class Sprite : public Node {
public:
    static Sprite* create();                         // no texture: draws nothing, size 0 x 0
    static Sprite* create(const std::string& file);  // null when the image cannot be loaded
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);

    Texture2D* getTexture() const { return texture_; }
    // A new texture shows its whole image.
    virtual void setTexture(Texture2D* texture);
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    void setDisplayFrame(SpriteFrame* frame);
    // The picture shown: this sprite's texture and rectangle as a frame (auto-released).
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // Null restores the standard textured-colour program.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const;
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    // The quad in node space with the displayed colour (for batches and subclasses).
    V2F_C4B_T2F_Quad quadInNodeSpace() const;
    void setBatchNode(SpriteBatchNode* batch) { batchNode_ = batch; }
    SpriteBatchNode* getBatchNode() const { return batchNode_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;

private:
    template <typename Init>
    static Sprite* make(Init init);

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Point offsetPosition_;  // lower-left corner of the trimmed picture in node space
    Point frameOffset_;
    bool flipX_ = false;
    bool flipY_ = false;
    GLProgram* program_ = nullptr;
    BlendFunc blend_ = blend::kAlphaNonPremultiplied;
    SpriteBatchNode* batchNode_ = nullptr;  // not retained: the batch is an ancestor
};

}  // namespace engine
