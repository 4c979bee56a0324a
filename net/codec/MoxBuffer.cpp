/*
 * Queues bytes in one zero-filled block: writes append at the length, reads advance the read
 * position, and the unread bytes lie between the two. Writers go through reserve(), which calls
 * pack() once something was read or room runs short, so a write can move the data and leave
 * earlier pointers into it stale. Reads never move the storage, and one that finds too few bytes
 * leaves the position alone, so it can be repeated after more data arrives.
 */
#include "net/codec/MoxBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace mox {

namespace {
constexpr std::size_t kGrowStep = 512;
constexpr std::size_t kMinCapacity = 1024;
}  // namespace

MoxBuffer* MoxBuffer::create() {
    return static_cast<MoxBuffer*>((new MoxBuffer())->autorelease());
}

MoxBuffer::~MoxBuffer() {
    std::free(data_);
}

void MoxBuffer::pack(std::size_t n) {
    if ((n == 0 || readPosition_ != 0) && data_) {
        const std::size_t unread = length_ - readPosition_;
        if (readPosition_ != 0) {
            std::memmove(data_, data_ + readPosition_, unread);
            // Keep the tail zero: clear what the move vacated.
            std::memset(data_ + unread, 0, length_ - unread);
            ++storageGeneration_;
        }
        length_ = unread;
        readPosition_ = 0;
    }
    if (capacity_ >= length_ + n)
        return;
    // Steps of 512 bytes from 1024, but at least doubling: appending byte by byte must not copy the
    // whole buffer every 512 bytes.
    std::size_t capacity = std::max(((length_ + n) / kGrowStep + 1) * kGrowStep, kMinCapacity);
    // With 1024 bytes full and one more needed, the step gives 1536 and doubling raises it to
    // 2048.
    capacity = std::max(capacity, capacity_ * 2);
    // Zeroed memory keeps the tail rule for the part the copy does not reach. If this fails, the
    // old block is still in place.
    auto* data = static_cast<unsigned char*>(std::calloc(capacity, 1));
    if (!data)
        throw std::bad_alloc();
    if (length_)
        std::memcpy(data, data_, length_);
    std::free(data_);
    data_ = data;
    capacity_ = capacity;
    ++storageGeneration_;
}

int MoxBuffer::readByte() {
    if (readPosition_ >= length_)
        return -1;
    return data_[readPosition_++];
}

int MoxBuffer::readShort(bool bigEndian) {
    // The subtraction cannot wrap as long as the read position never passes the length; readers
    // and callers of setReadPosition() must keep it so.
    if (length_ - readPosition_ < 2)
        return -1;
    const unsigned char* p = data_ + readPosition_;
    readPosition_ += 2;
    // The bytes 12 34 (hex) give 0x1234 in big-endian order and 0x3412 otherwise.
    return bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
}

bool MoxBuffer::readBytes(void* out, std::size_t n) {
    if (length_ - readPosition_ < n)
        return false;
    if (n)
        std::memcpy(out, data_ + readPosition_, n);
    readPosition_ += n;
    return true;
}

bool MoxBuffer::skip(std::size_t n) {
    if (length_ - readPosition_ < n)
        return false;
    readPosition_ += n;
    return true;
}

bool MoxBuffer::getLine(std::string& line) {
    const std::size_t unread = length_ - readPosition_;
    if (unread == 0)
        return false;
    const unsigned char* start = data_ + readPosition_;
    const auto* newline = static_cast<const unsigned char*>(std::memchr(start, '\n', unread));
    if (!newline)
        return false;
    std::size_t size = static_cast<std::size_t>(newline - start);
    // For "ab\r\n" the size is 3, the position moves on by 4, and the line ends up as "ab".
    readPosition_ += size + 1;
    if (size > 0 && start[size - 1] == '\r')
        --size;
    line.assign(reinterpret_cast<const char*>(start), size);
    return true;
}

void MoxBuffer::writeShort(std::uint16_t value, bool bigEndian) {
    reserve(2);
    const auto high = static_cast<unsigned char>(value >> 8);
    const auto low = static_cast<unsigned char>(value & 0xFF);
    data_[length_++] = bigEndian ? high : low;
    data_[length_++] = bigEndian ? low : high;
}

// The source must not lie in this buffer, because reserve() may move or free the storage before
// the copy.
void MoxBuffer::writeBytes(const void* bytes, std::size_t n) {
    reserve(n);
    if (n)
        std::memcpy(data_ + length_, bytes, n);
    length_ += n;
}

void MoxBuffer::clear() {
    // Zeroing the used part keeps everything past the new length zero; the capacity is kept for
    // reuse.
    if (data_)
        std::memset(data_, 0, length_);
    readPosition_ = 0;
    length_ = 0;
}

}  // namespace mox
