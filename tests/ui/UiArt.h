/*
 * Generates the pictures and a bitmap font on disk, then makes the engine find them. One call
 * writes the table's pictures, a glyph sheet and the text file describing it, puts the folder
 * first in the search order and points both font globals at the new font. Those globals and the
 * search path stay changed on return, so restoring them is up to the caller.
 */
#pragma once

// Plain art for the window tests: coloured boxes of the sizes the layouts use, and a bitmap font of
// 12 x 20 glyph boxes for the printable ASCII characters, under a resource folder of the test's own.

#include <string>

#include "engine/core/FileUtils.h"
#include "engine/render/Color.h"
#include "state/GameData.h"
#include "tests/engine/scene/SceneFixtures.h"

namespace ui_test {

// One picture to write: its path below the root, which is also the name it is looked up by, its
// size in pixels and its colour.
struct Picture {
    const char* name;
    int w, h;
    engine::Color4B colour;
};

// A picture in a new folder also needs that folder in the list writeUiArt creates.
inline constexpr Picture kPictures[] = {
    {"ui/dialog/002004.png", 60, 60, {120, 80, 40, 255}},
    {"ui/dialog/002005.png", 40, 40, {240, 220, 170, 255}},
    {"ui/dialog/003016.png", 120, 48, {60, 160, 60, 255}},
    {"ui/util/001036.png", 44, 44, {200, 40, 40, 255}},
    {"ui/common/piaoBg.png", 64, 24, {0, 0, 0, 160}},
    {"ui/dialog/004016a.png", 35, 35, {250, 210, 0, 255}},
    {"ui/dialog/004016b.png", 35, 35, {90, 90, 90, 255}},
    {"ui/dialog/004034a.png", 220, 50, {100, 70, 40, 255}},
    {"ui/dialog/004034b.png", 190, 24, {80, 180, 80, 255}},
    {"ui/dialog/004034c.png", 6, 20, {255, 255, 255, 255}},
    {"ui/dialog/004034d.png", 30, 40, {160, 100, 50, 255}},
    {"ui/dialog/004023.png", 130, 80, {70, 120, 200, 255}},
    {"ui/dialog/004023b.png", 220, 48, {70, 170, 200, 255}},
    {"var/item/1.png", 40, 40, {240, 200, 30, 255}},
    {"var/item/2.png", 40, 40, {60, 200, 240, 255}},
    {"defaultImage.png", 64, 64, {200, 100, 200, 255}},
    {"ui/dialog/004010c.png", 48, 40, {240, 140, 30, 255}},
    {"ui/common/labelBG.png", 30, 20, {0, 0, 0, 120}},
    {"ui/dialog/003006a.png", 70, 30, {90, 60, 120, 255}},
    {"ui/dialog/004002.png", 28, 30, {220, 60, 60, 255}},
    {"ui/dialog/003010.png", 28, 30, {60, 60, 220, 255}},
};

inline constexpr const char* kLabelFont = "fnt/label.fnt";
// The sheet's cell size, and the width is also the advance: n characters on one line advance n *
// 12.
inline constexpr int kGlyphW = 12;
inline constexpr int kGlyphH = 20;
inline constexpr int kLineHeight = 24;

// Writes the pictures and the font under root and puts root first in the file lookup; the label and
// title fonts become the test font.
inline void writeUiArt(const std::string& root) {
    // The root is joined to the names as it stands, so it must end with a slash.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* folder : {"ui/dialog", "ui/util", "ui/common", "var/item", "fnt"})
        files->createDirectory(root + folder);
    for (const Picture& p : kPictures)
        engine::test::writePicture(root + p.name, p.w, p.h, p.colour, 2, {30, 30, 30, 255});
    // 16 * 6 = 96 cells hold the 95 characters from 32 to 126, on a sheet of 192 x 120.
    constexpr int kColumns = 16;
    constexpr int kRows = 6;
    engine::test::writePicture(root + "fnt/label.png", kColumns * kGlyphW, kRows * kGlyphH,
                               {255, 255, 255, 255}, 1, {0, 0, 0, 0});
    std::string fnt = "common lineHeight=" + std::to_string(kLineHeight) +
                      " base=18 scaleW=" + std::to_string(kColumns * kGlyphW) +
                      " scaleH=" + std::to_string(kRows * kGlyphH) +
                      " pages=1\npage id=0 file=\"label.png\"\n";
    // Cells are filled row by row in code order. For 'A', 65 - 32 = 33 gives column 1 and row 2,
    // so x = 12 and y = 40. The glyph box is 10 x 18, two less than its cell each way.
    for (int c = 32; c < 127; ++c) {
        const int index = c - 32;
        fnt += "char id=" + std::to_string(c) + " x=" + std::to_string(index % kColumns * kGlyphW) +
               " y=" + std::to_string(index / kColumns * kGlyphH) + " width=" + std::to_string(kGlyphW - 2) +
               " height=" + std::to_string(kGlyphH - 2) +
               " xoffset=1 yoffset=3 xadvance=" + std::to_string(kGlyphW) + " page=0\n";
    }
    engine::test::writeText(root + kLabelFont, fnt);
    // Being first in the search order, these files win over others of the same name.
    files->addSearchPath(root, true);
    LABEL_FNT_FILE = kLabelFont;
    TITLE_FNT_FILE = kLabelFont;
}

}  // namespace ui_test
