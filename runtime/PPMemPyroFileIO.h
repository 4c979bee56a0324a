#pragma once

#include "particles/PyroFileIO.h"

namespace PPLib {

// A read-only reader over bytes in memory; it frees the buffer with itself when it owns it.
class PPMemPyroFileIO : public PyroParticles::IPyroFileIO {
public:
    // ownedBuffer: new[]-allocated bytes the reader frees, or null when data belongs to someone else.
    PPMemPyroFileIO(const unsigned char* data, int size, unsigned char* ownedBuffer = nullptr);
    ~PPMemPyroFileIO() override;
    PPMemPyroFileIO(const PPMemPyroFileIO&) = delete;
    PPMemPyroFileIO& operator=(const PPMemPyroFileIO&) = delete;

    int Read(void* destination, int count) override;
    int Write(const void*, int) override { return 0; }
    // A target outside [start, start + size] is refused (-1) and the cursor stays.
    int Seek(int offset, int origin) override;
    int Tell() override { return cursor_; }

private:
    int size_;
    unsigned char* owned_;
    const unsigned char* start_;
    int cursor_ = 0;
};

}  // namespace PPLib
