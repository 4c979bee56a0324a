/*
 * Turns downloaded or stored bytes back into plain data, with zlib for compressed streams and a
 * hand-written loop for base64 text. Both functions clear the caller's vector first, keep no state
 * between calls and report bad input by returning false.
 */
#include "engine/scene/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace engine {

namespace {

// Window bits for zlib's automatic zlib/gzip header detection.
constexpr int kAutoHeaderWindowBits = 15 + 32;
constexpr std::size_t kFirstGuessFactor = 4;
constexpr std::size_t kMinimumChunk = 16 * 1024;

}  // namespace

bool ZipUtils::inflateMemory(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out,
                             std::size_t maxOutput, std::string* error) {
    out.clear();
    // Empties the output on failure, so a caller never sees the part inflated before the error.
    auto refuse = [&](std::string reason) {
        out.clear();
        if (error)
            *error = std::move(reason);
        return false;
    };
    if (length == 0)
        return refuse("empty compressed data");
    if (length > UINT_MAX)
        return refuse("compressed data too large");
    z_stream stream{};
    if (inflateInit2(&stream, kAutoHeaderWindowBits) != Z_OK)
        return refuse("inflate could not start");
    std::string reason;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);
    // The first guess is four times the input, at least 16384 bytes and at most maxOutput: 1000
    // bytes in start with 16384, 10000 with 40000.
    out.resize(std::min(maxOutput, std::max(kMinimumChunk, length * kFirstGuessFactor)));
    std::size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() >= maxOutput) {
                reason = "inflated data exceeds the size limit";
                break;
            }
            out.resize(std::min(maxOutput, out.size() * 2));
        }
        std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        // Set again on each pass, because the resize above may have moved the storage.
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        // A stream cut short can return Z_OK while its last input is used up; the next call then
        // makes no progress and ends here.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            reason = "compressed data is truncated";
            break;
        }
    }
    bool whole = status == Z_STREAM_END;
    if (!whole && reason.empty()) {
        reason = stream.msg != nullptr ? std::string("inflate failed: ") + stream.msg : "inflate failed";
    }
    // The loop leaves by break, not return, so zlib's state is freed on failure too.
    inflateEnd(&stream);
    if (!whole)
        return refuse(reason);
    out.resize(produced);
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
        // For "TW", 19 and 22 make 1238 in 12 bits; shifting out the 4 spare bits gives 77, and
        // those 4 wait for the next character.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits are dropped and padding may be absent: "TQ" and "TQ==" both give the one byte
    // 77.
    return padding <= 2;
}

}  // namespace engine
