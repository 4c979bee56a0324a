#pragma once

#include <string>

#include "engine/render/TextTypes.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A text drawn with a TTF font (FreeType). The content size is the laid-out text's size, or the
// dimensions box where given; text wraps within a given width. The colour tints the glyphs.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    bool initWithString(const std::string& text, const TextDefinition& definition);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return definition_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return definition_.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return definition_.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return definition_.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return definition_.vAlignment; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    LabelTTF() = default;

private:
    void relayout();
    void rasterize();

    std::string text_;
    TextDefinition definition_;
    bool textureDirty_ = true;
};

}  // namespace engine
