/*
 * Serves reads and seeks from a byte range through one cursor, which stays between 0 and size_.
 */
#include "runtime/PPMemPyroFileIO.h"

#include <algorithm>
#include <cstring>

namespace PPLib {

// Null data or a size of 0 or less reads as empty, but ownedBuffer is still freed.
PPMemPyroFileIO::PPMemPyroFileIO(const unsigned char* data, int size, unsigned char* ownedBuffer)
    : size_(data && size > 0 ? size : 0), owned_(ownedBuffer), start_(data) {}

PPMemPyroFileIO::~PPMemPyroFileIO() {
    delete[] owned_;
}

int PPMemPyroFileIO::Read(void* destination, int count) {
    if (!destination || count <= 0)
        return 0;
    // Near the end the read is short: with size 10 and cursor 8, asking for 5 copies 2 bytes.
    const int n = std::min(count, size_ - cursor_);
    if (n <= 0)
        return 0;
    std::memcpy(destination, start_ + cursor_, static_cast<std::size_t>(n));
    cursor_ += n;
    return n;
}

int PPMemPyroFileIO::Seek(int offset, int origin) {
    long long base = 0;
    switch (origin) {
        case 0:
            base = 0;
            break;
        case 1:
            base = cursor_;
            break;
        case 2:
            base = size_;
            break;
        default:
            return -1;
    }
    // Added in 64 bits, so a large offset cannot overflow before the range check.
    const long long target = base + offset;
    if (target < 0 || target > size_)
        return -1;
    cursor_ = static_cast<int>(target);
    return 0;
}

}  // namespace PPLib
