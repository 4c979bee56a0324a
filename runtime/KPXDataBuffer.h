#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Growable byte buffer with a fill size; the stage gathers its quads in one.
class KPXDataBuffer {
public:
    // Empties the buffer; release also gives its storage back.
    void clear(bool release);
    // Appends n bytes; a null source or n of 0 or less does nothing.
    void appand(const void* bytes, long n);
    // Appends n bytes to be written in place through the returned address.
    std::uint8_t* grow(std::size_t n);
    const std::uint8_t* getData() const { return size_ == 0 ? nullptr : bytes_.data(); }
    std::size_t getDataSize() const { return size_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};
