/*
 * Tracks the filled length apart from the vector's size, so clearing without release keeps the
 * storage for reuse.
 */
#include "runtime/KPXDataBuffer.h"

#include <cstring>

void KPXDataBuffer::clear(bool release) {
    size_ = 0;
    if (release)
        std::vector<std::uint8_t>().swap(bytes_);
}

void KPXDataBuffer::appand(const void* bytes, long n) {
    if (!bytes || n <= 0)
        return;
    std::memcpy(grow(static_cast<std::size_t>(n)), bytes, static_cast<std::size_t>(n));
}

std::uint8_t* KPXDataBuffer::grow(std::size_t n) {
    // Resizing may move the storage, so an address returned earlier is valid only until the next
    // growth.
    if (bytes_.size() < size_ + n)
        bytes_.resize(size_ + n);
    std::uint8_t* at = bytes_.data() + size_;
    size_ += n;
    return at;
}
