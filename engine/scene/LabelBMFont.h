#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class BMFontConfiguration;
class Texture2D;

// A text drawn with a bitmap font (.fnt text format and its page image). The content size is the
// widest line's advance by the line height times the number of lines.
class LabelBMFont : public Node {
public:
    // Null when the font file or its page image cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    ~LabelBMFont() override;
    bool initWithString(const std::string& text, const std::string& fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    // Parsed fonts are kept by path; tests and memory warnings drop them.
    static void purgeCachedData();

protected:
    LabelBMFont() = default;

private:
    void relayout();

    std::string text_;
    std::string fntFile_;
    std::shared_ptr<const BMFontConfiguration> font_;
    Texture2D* page_ = nullptr;
    std::vector<V2F_C4B_T2F_Quad> glyphs_;  // node space, white
};

}  // namespace engine
