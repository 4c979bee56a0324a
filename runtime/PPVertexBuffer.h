/*
 * Keeps vertex bytes in a vector sized once at construction, which callers fill by range and read
 * back through a raw pointer.
 */
#pragma once

#include <cstring>
#include <vector>

#include "particles/PyroGraphics.h"

namespace PPLib {

// Vertices in client memory; they go to GL with each draw.
class PPVertexBuffer : public PyroParticles::PyroGraphics::IVertexBuffer2 {
public:
    PPVertexBuffer(int vertexCount, int vertexSize, unsigned format)
        : memory_(static_cast<std::size_t>(vertexCount) * vertexSize),
          format_(format),
          vertexSize_(vertexSize),
          vertexCount_(vertexCount) {}

    int CopyBufferSubData(const void* source, int offset, int size, unsigned) override {
        // A range that does not fit is refused whole with -1, and the memory stays as it was. With
        // 10 vertices of 20 bytes, offset 180 and size 20 just fit in 200, while size 21 fails.
        if (!source || offset < 0 || size < 0 || static_cast<std::size_t>(offset) + size > memory_.size())
            return -1;
        std::memcpy(memory_.data() + offset, source, static_cast<std::size_t>(size));
        return 0;
    }

    const unsigned char* getMemory() const { return memory_.data(); }
    unsigned getFormat() const { return format_; }
    int getVertexSize() const { return vertexSize_; }
    int getVertexCount() const { return vertexCount_; }

private:
    std::vector<unsigned char> memory_;
    unsigned format_;
    int vertexSize_;
    int vertexCount_;
};

}  // namespace PPLib
