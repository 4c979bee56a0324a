#pragma once

namespace PyroParticles {

// What the library reads particle files through; the host supplies it.
class IPyroFileIO {
public:
    virtual ~IPyroFileIO() = default;
    // Copies up to count bytes; returns how many were copied (0 at the end).
    virtual int Read(void* destination, int count) = 0;
    virtual int Write(const void* source, int count) = 0;
    // Origin 0 from the start, 1 from the cursor, 2 from the end; 0 on success, -1 when refused.
    virtual int Seek(int offset, int origin) = 0;
    virtual int Tell() = 0;
};

}  // namespace PyroParticles
