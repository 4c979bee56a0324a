#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// What a TTF text is laid out with. An empty font name is the default font; a zero dimension
// means "as large as the text" (a zero width also means no wrapping).
struct TextDefinition {
    std::string fontName;
    float fontSize = 12;
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
};

}  // namespace engine
