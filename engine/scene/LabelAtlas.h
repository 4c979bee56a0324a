#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A text drawn from a character map: an image of equal-sized glyphs in rows, starting at a given
// character code. Characters outside the map are left blank. Content size: length x glyph width by
// the glyph height.
class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    ~LabelAtlas() override;
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    LabelAtlas() = default;

private:
    void relayout();

    std::string text_;
    Texture2D* texture_ = nullptr;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
    std::vector<V2F_C4B_T2F_Quad> glyphs_;
};

}  // namespace engine
