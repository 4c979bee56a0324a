/*
 * Unpacks a whole zlib or gzip buffer into a vector that grows as needed up to a limit. The loop
 * alternates between making room and letting zlib fill it until the stream ends or fails. Success
 * requires zlib to report the end of the stream; otherwise the output is emptied and the reason is
 * left in error.
 */
#include "model/MemoryInflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// Window bits for zlib's automatic zlib/gzip header detection.
constexpr int kAutoHeaderWindowBits = 15 + 32;
// The first buffer is four times the input but at least 16 KiB: 1,000 bytes start with 16,384 and
// 10,000 bytes with 40,000, unless maxOutput is lower.
constexpr std::size_t kFirstGuessFactor = 4;
constexpr std::size_t kMinimumChunk = 16 * 1024;

}  // namespace

bool inflateMemory(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out,
                   std::string& error, std::size_t maxOutput) {
    out.clear();
    if (length == 0) {
        error = "empty compressed data";
        return false;
    }
    // zlib counts input in a uInt, so a longer buffer would be cut short by the cast below.
    if (length > UINT_MAX) {
        error = "compressed data too large";
        return false;
    }
    z_stream stream{};
    if (inflateInit2(&stream, kAutoHeaderWindowBits) != Z_OK) {
        error = "inflate could not start";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);
    out.resize(std::min(maxOutput, std::max(kMinimumChunk, length * kFirstGuessFactor)));
    std::size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // The buffer is full and the stream has not ended, so it doubles up to maxOutput, or the
        // call gives up when it is already there.
        if (produced == out.size()) {
            if (out.size() >= maxOutput) {
                error = "inflated data exceeds the size limit";
                break;
            }
            out.resize(std::min(maxOutput, out.size() * 2));
        }
        // avail_out is a uInt as well, so a very large gap is offered in several rounds.
        std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        // What zlib left unused is taken off the room offered, which gives the bytes written in
        // this round.
        produced += room - stream.avail_out;
        // No progress and no input left means the stream stops before its end marker.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            error = "compressed data is truncated";
            break;
        }
    }
    bool whole = status == Z_STREAM_END;
    // Keeps a more precise reason set inside the loop.
    if (!whole && error.empty()) {
        error = stream.msg != nullptr ? std::string("inflate failed: ") + stream.msg : "inflate failed";
    }
    inflateEnd(&stream);
    if (!whole) {
        out.clear();
        return false;
    }
    // Cuts the spare room off, so the size of out is the exact length of the data.
    out.resize(produced);
    return true;
}
