#pragma once

#include <string_view>

namespace engine {

// True when the bytes are well-formed UTF-8 (no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF). Texts the game writes as JSON are UTF-8; a record whose text is
// not cannot be written back as it was read.
bool isValidUtf8(std::string_view text);

}  // namespace engine
