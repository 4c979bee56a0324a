/*
 * Lays out text in a bitmap font as quads over one page image. Parsed fonts are shared between
 * labels through a cache keyed by resolved path, while each label retains its page texture itself.
 * Creation and setString run relayout, which walks the decoded characters with a pen and stores
 * white quads in node space; draw tints and places them.
 */
#include "engine/scene/LabelBMFont.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Director.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/QuadHelpers.h"

namespace engine {

namespace {

// The map is created on first use, and its purger is registered with the director just that once.
// It is never deleted, so the pointer the purger captured stays valid.
std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& fontCache() {
    static auto* cache = [] {
        auto* created = new std::map<std::string, std::shared_ptr<const BMFontConfiguration>>();
        Director::getInstance()->addCachePurger([created] { created->clear(); });
        return created;
    }();
    return *cache;
}

}  // namespace

// Existing labels hold their own shared pointer to the font, so they can still relayout after
// this; the next label created parses the file again.
void LabelBMFont::purgeCachedData() {
    fontCache().clear();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    auto* label = new LabelBMFont();
    if (!label->initWithString(text, fntFile)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile) {
    const std::string path = TextureCache::fullPathFor(fntFile);
    std::shared_ptr<const BMFontConfiguration> font;
    auto it = fontCache().find(path);
    if (it != fontCache().end()) {
        font = it->second;
    } else {
        auto parsed = std::make_shared<BMFontConfiguration>();
        // A font that fails to parse is not cached, so a later attempt reads the file again.
        if (!parsed->parseFile(path))
            return false;
        font = parsed;
        fontCache().emplace(path, font);
    }
    // The page image sits next to the font file.
    const std::filesystem::path folder = std::filesystem::path(fntFile).parent_path();
    Texture2D* page =
        TextureCache::getInstance().addImage((folder / font->getPages().begin()->second).string());
    if (!page || !Node::init())
        return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    fntFile_ = fntFile;
    font_ = std::move(font);
    assignRetained(page_, page);
    text_ = text;
    relayout();
    return true;
}

LabelBMFont::~LabelBMFont() {
    releaseAndClear(page_);
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void LabelBMFont::relayout() {
    glyphs_.clear();
    const std::u32string text = decodeUtf8(text_);
    const int lineHeight = font_->getLineHeight();
    // A trailing newline counts as a line of its own: "AB\n" is two lines high. Empty text gets
    // height 0 instead of one line.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
    const float height = text.empty() ? 0.0f : static_cast<float>(lineHeight * lines);
    long penX = 0, widest = 0;
    int line = 0;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (c == '\n') {
            widest = std::max(widest, penX);
            penX = 0;
            ++line;
            // Kerning must not reach across the line break, so the next character starts without a
            // predecessor.
            previous = 0;
            continue;
        }
        const BMFontGlyph* glyph = font_->glyph(c);
        // A character missing from the font takes no space and leaves previous alone, so its two
        // neighbours are kerned as a pair.
        if (!glyph)
            continue;
        penX += font_->kerning(previous, c);
        previous = c;
        // Glyph offsets count down from the line's top.
        const float top = height - static_cast<float>(line * lineHeight + glyph->yOffset);
        const Rect area(static_cast<float>(penX + glyph->xOffset), top - glyph->rect.size.height,
                        glyph->rect.size.width, glyph->rect.size.height);
        // A glyph without an area, as a space may be, adds no quad but still moves the pen below.
        if (area.size.width > 0 && area.size.height > 0) {
            glyphs_.push_back(
                quads::textured(area, page_->getContentSize(), glyph->rect, false, false, false, {}));
        }
        penX += glyph->xAdvance;
    }
    // The last line has no newline to record its width in the loop.
    widest = std::max(widest, penX);
    setContentSize(Size(static_cast<float>(widest), height));
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Color3B c = getDisplayedColor();
    quads::drawTinted(renderer, page_, glyphs_, Color4B{c.r, c.g, c.b, getDisplayedOpacity()}, nodeToWorld);
}

}  // namespace engine
