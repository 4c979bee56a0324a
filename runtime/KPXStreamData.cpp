/*
 * Decodes little-endian numbers and length-prefixed strings from the owned buffer. The numeric
 * readers go down to read, which checks the bounds and moves position_, so a value is put together
 * only from bytes that were there. The file-backed class fills the same buffer once, in its
 * constructor.
 */
#include "runtime/KPXStreamData.h"

#include <cstring>

#include "engine/core/ReadFile.h"

KPXStreamData::KPXStreamData(const void* bytes, std::size_t size)
    : bytes_(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size) {}

bool KPXStreamData::read(void* destination, std::size_t n) {
    if (n > remaining())
        return false;
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (n > 0)
        std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return true;
}

bool KPXStreamData::readUInt16(std::uint16_t& value) {
    std::uint8_t b[2];
    if (!read(b, 2))
        return false;
    // The first byte is the low one whatever the host's byte order: 34 12 gives 0x1234.
    value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool KPXStreamData::readInt16(std::int16_t& value) {
    std::uint16_t u;
    if (!readUInt16(u))
        return false;
    value = static_cast<std::int16_t>(u);
    return true;
}

bool KPXStreamData::readInt(std::int32_t& value) {
    std::uint8_t b[4];
    if (!read(b, 4))
        return false;
    // The bytes are widened to unsigned first, since shifting a promoted byte of 0x80 or more by
    // 24 would overflow int.
    value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    return true;
}

bool KPXStreamData::readFloat(float& value) {
    std::int32_t bits;
    if (!readInt(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool KPXStreamData::readString(std::string& text) {
    std::size_t start = position_;
    std::uint16_t length;
    if (!readUInt16(length))
        return false;
    if (length > remaining()) {
        // The two length bytes are already consumed here, so the position goes back to before
        // them.
        position_ = start;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(peek()), length);
    position_ += length;
    return true;
}

bool KPXStreamData::seek(long offset, int origin) {
    long size = static_cast<long>(bytes_.size());
    long target;
    switch (origin) {
        case 0:
            target = offset;
            break;
        case 1:
            target = static_cast<long>(position_) + offset;
            break;
        case 2:
            // The offset counts back from the end: with size 100, an offset of 10 lands on 90.
            target = size - offset;
            break;
        default:
            target = 0;
            break;
    }
    if (target < 0 || target > size)
        return false;
    position_ = static_cast<std::size_t>(target);
    return true;
}

KPXStreamDataFromFile::KPXStreamDataFromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    open_ = engine::readFile(path, bytes, &error_);
    assign(std::move(bytes));
}
