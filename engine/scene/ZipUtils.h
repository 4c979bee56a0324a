#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Memory helpers for compressed data from outside.
class ZipUtils {
public:
    // Inflates a zlib or gzip stream (told by its header) into out. Refuses (false, out empty, the
    // reason in *error when given) an empty, corrupt or truncated stream and one that would inflate
    // to more than maxOutput bytes.
    static bool inflateMemory(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out,
                              std::size_t maxOutput, std::string* error = nullptr);
    // Decodes base64 (whitespace ignored); false on any other character or bad padding.
    static bool base64Decode(const std::string& text, std::vector<std::uint8_t>& out);
};

}  // namespace engine
