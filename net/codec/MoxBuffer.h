#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace mox {

// A growable byte buffer with a read position and a length (the write position). The bytes from the
// length to the end of the capacity are always zero, so the data can be read as a C string.
class MoxBuffer : public engine::Ref {
public:
    static MoxBuffer* create();  // auto-released, empty
    ~MoxBuffer() override;

    bool init() { return true; }

    // Makes room for n more bytes: moves the unread bytes to the start when anything was read (or n
    // is 0), then grows the storage when it is too small.
    void pack(std::size_t n);

    int readByte();                            // next byte, or -1 when nothing is left
    int readShort(bool bigEndian);             // next 16-bit value, or -1 when fewer than 2 bytes are left
    bool readBytes(void* out, std::size_t n);  // false (and nothing read) when fewer than n are left
    bool skip(std::size_t n);                  // false (and nothing skipped) when fewer than n are left
    // The next line without its "\n" or "\r\n"; false when no complete line is buffered.
    bool getLine(std::string& line);

    void writeByte(std::uint8_t value) {
        reserve(1);
        data_[length_++] = value;
    }
    void writeShort(std::uint16_t value, bool bigEndian);
    void writeBytes(const void* bytes, std::size_t n);
    void clear();  // read position and length back to 0

    unsigned char* getData() { return data_; }
    const unsigned char* getData() const { return data_; }
    const unsigned char* getReadPointer() const { return data_ + readPosition_; }
    std::size_t getLength() const { return length_; }
    std::size_t getCapacity() const { return capacity_; }
    std::size_t getReadPosition() const { return readPosition_; }
    std::size_t getAvailable() const { return length_ - readPosition_; }

protected:
    MoxBuffer() = default;
    // Changes whenever the stored bytes move (compaction or new storage); readers that keep pointers
    // into the data check it.
    std::uint64_t getStorageGeneration() const { return storageGeneration_; }
    void setReadPosition(std::size_t position) { readPosition_ = position; }

private:
    // pack(n), skipped when nothing needs to move or grow.
    void reserve(std::size_t n) {
        if (readPosition_ != 0 || capacity_ - length_ < n)
            pack(n);
    }

    unsigned char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t readPosition_ = 0;
    std::size_t length_ = 0;
    std::uint64_t storageGeneration_ = 0;
};

}  // namespace mox
