#pragma once

#include <cstddef>

namespace mox {

// Storage for value-tree nodes. A decoded tree has hundreds of thousands of small nodes that are made
// together and freed together, so they are cut from 64 KiB chunks by bumping a pointer (per thread)
// and a chunk is emptied when every node cut from it is gone. Frees from any thread are fine; frees
// are counted per chunk and settled in batches.
class MoxNodePool {
public:
    static constexpr std::size_t kChunkSize = 64 * 1024;
    static constexpr std::size_t kAlignment = 16;

    static void* allocate(std::size_t size);
    static void free(void* pointer, std::size_t size);
    // Settles this thread's pending frees (a chunk whose last node went is returned).
    static void flush();
    // Returns the emptied chunks kept for reuse (after a large tree, such as the configuration, is gone).
    static void trim();
    // Chunks that hold nodes or are being cut, in bytes (emptied chunks kept for reuse not counted).
    static std::size_t bytesInUse();
};

}  // namespace mox
