#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

// An offscreen picture of width x height pixels that nodes are drawn into between begin() and
// end() (world coordinates map 1:1 onto its pixels), shown by its sprite and saved as PNG or JPEG.
// Without a GL context it exists but stays empty (saving fails).
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);
    // Draws a node (and its children) at its world placement; call between begin() and end().
    void drawNode(Node* node);

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const;
    // Pixels, rows top-down; empty without a context.
    Image newImage();
    // PNG or JPEG by the file's extension.
    bool saveToFile(const std::string& path);

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    RenderTexture() = default;
    bool initWithSize(int width, int height);

    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
};

}  // namespace engine
