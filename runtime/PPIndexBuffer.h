/*
 * Keeps an index array whose length is set at construction and changed by no method, so locking
 * has nothing to do and returns 0.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "particles/PyroGraphics.h"

namespace PPLib {

// 16-bit indices in client memory.
class PPIndexBuffer : public PyroParticles::PyroGraphics::IIndexBuffer {
public:
    // A negative count gives an empty buffer; cast unchecked, it would become a huge size.
    explicit PPIndexBuffer(int indexCount)
        : indices_(static_cast<std::size_t>(indexCount > 0 ? indexCount : 0)) {}

    int Lock() override { return 0; }
    int Unlock() override { return 0; }
    void* GetBuffer() override { return indices_.data(); }
    const std::uint16_t* getIndices() const { return indices_.data(); }
    int getIndexCount() const { return static_cast<int>(indices_.size()); }

private:
    std::vector<std::uint16_t> indices_;
};

}  // namespace PPLib
