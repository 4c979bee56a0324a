#pragma once

#include <fstream>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine::test {

// Writes a test picture of one colour with an optional border of another.
inline void writePicture(const std::string& path, int w, int h, Color4B fill, int border = 0,
                         Color4B edge = {}) {
    Image image(w, h);
    image.fillRect(0, 0, w, h, edge.r, edge.g, edge.b, edge.a);
    image.fillRect(border, border, w - 2 * border, h - 2 * border, fill.r, fill.g, fill.b, fill.a);
    image.saveToFile(path);
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace engine::test
