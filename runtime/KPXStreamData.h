#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Little-endian reader over a byte buffer it owns. A read that does not fit in what remains copies
// nothing, leaves the position where it was and returns false, so callers can refuse short files.
class KPXStreamData {
public:
    KPXStreamData() = default;
    explicit KPXStreamData(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    KPXStreamData(const void* bytes, std::size_t size);
    virtual ~KPXStreamData() = default;

    bool read(void* destination, std::size_t n);
    bool readUInt16(std::uint16_t& value);
    bool readInt16(std::int16_t& value);
    bool readInt(std::int32_t& value);
    bool readFloat(float& value);
    // A u16 length followed by that many bytes, taken as they are.
    bool readString(std::string& text);
    // origin 0: from the start, 1: from the current position, 2: backwards from the end; any other
    // origin means position 0. A target outside 0..size leaves the position unchanged.
    bool seek(long offset, int origin);
    bool skip(std::size_t n) { return n <= remaining() && seek(static_cast<long>(n), 1); }

    // The byte at the current position (blocks are handed on from there without copying).
    const std::uint8_t* peek() const { return bytes_.data() + position_; }
    std::size_t getPosition() const { return position_; }
    std::size_t getSize() const { return bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - position_; }

protected:
    void assign(std::vector<std::uint8_t> bytes) {
        bytes_ = std::move(bytes);
        position_ = 0;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// The same reader over the whole content of a file; empty (size 0) when the file cannot be read.
class KPXStreamDataFromFile : public KPXStreamData {
public:
    explicit KPXStreamDataFromFile(const std::string& path);
    bool isOpen() const { return open_; }
    // Why the file could not be read (empty when it was).
    const std::string& getError() const { return error_; }

private:
    bool open_ = false;
    std::string error_;
};
