#include "engine/scene/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {

bool ZipUtils::inflateMemory(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out,
                             std::size_t maxOutput) {
    out.clear();
    if (!data || length == 0 || length > std::numeric_limits<uInt>::max())
        return false;
    z_stream stream{};
    // 15 window bits + 32: accept zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);
    std::uint8_t chunk[16384];
    int status = Z_OK;
    // A truncated stream stops with Z_BUF_ERROR (no progress possible), a corrupt one with Z_DATA_ERROR.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (out.size() + produced > maxOutput) {
            status = Z_BUF_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

bool ZipUtils::base64Decode(const std::string& text, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    int padding = 0;
    for (unsigned char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+') {
            value = 62;
        } else if (c == '/') {
            value = 63;
        } else if (c == '=') {
            ++padding;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        } else {
            return false;
        }
        if (padding > 0)
            return false;  // data after padding
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return padding <= 2;
}

}  // namespace engine
