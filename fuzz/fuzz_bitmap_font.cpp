// Bitmap fonts (.fnt text) come with the downloaded content: any text must be refused with a reason
// or read, and a font that reads must lay out a label (lines, kerning, missing glyphs) without a
// fault. The label reads its font from a file, so each input is written to a folder of this run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/LabelBMFont.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The folder of the font file, with the page image the seeds name.
const std::string& folder() {
    static const bool page = engine::Image(64, 64).saveToFile(fuzz::scratchFolder() + "font.png");
    (void)page;
    return fuzz::scratchFolder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::BMFontConfiguration font;
    std::string error;
    if (!font.parse(text, &error)) {
        if (error.empty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (char32_t id : {U'A', U'V', U' ', U'\u6F22'})
        (void)font.glyph(id), (void)font.kerning(U'A', id);

    const std::string file = folder() + "font.fnt";
    if (!engine::FileUtils::getInstance()->writeFile(file, text))
        __builtin_trap();
    engine::LabelBMFont::purgeCachedData();
    {
        engine::RefPtr<engine::LabelBMFont> label(
            engine::LabelBMFont::create("AVA 12\n\nW\u00fc\u6F22 x", file));
        if (label)
            label->setString("");
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
