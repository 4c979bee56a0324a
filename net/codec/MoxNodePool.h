#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/PoolSanitizer.h"

namespace mox {

// Storage for value trees: their nodes, child lists and longer texts. A decoded tree has hundreds of
// thousands of small blocks that are made together and freed together, so they are cut from 64 KiB
// chunks by bumping a pointer (per thread) and a chunk is emptied when every block cut from it is
// gone. Frees from any thread are fine; frees are counted per chunk and settled in batches. While a
// large tree takes new memory, a helper thread populates the next of it ahead.
class MoxNodePool {
public:
    static constexpr std::size_t kChunkSize = 64 * 1024;
    static constexpr std::size_t kAlignment = 16;
    // Largest block cut from a chunk; larger ones come from the C library.
    static constexpr std::size_t kMaxBlock = 4096;
    // How far ahead of the cut the next lines are fetched.
    static constexpr std::size_t kPrefetchAhead = 512;

    struct Chunk;

    // One thread's cutting and freeing state. A reader or a teardown takes it once (local()) and then
    // allocates and frees without a thread-local lookup per block.
    struct Local {
        char* next;
        char* end;
        Chunk* chunk;         // the chunk being cut
        Chunk* pendingChunk;  // frees not yet given back
        std::size_t pendingBytes;
        bool cleanedUp;  // the thread's cleanup ran (static destructors at exit may still free)

        // A block of at most kMaxBlock bytes.
        void* allocate(std::size_t size) {
            size = rounded(size);
            if (static_cast<std::size_t>(end - next) < size)
                startChunk(size);
            void* pointer = next;
            next += size;
            // Blocks are cut in address order: the lines ahead are asked for before they are written.
            __builtin_prefetch(next + kPrefetchAhead, 1);
            FARM_POOL_UNPOISON(pointer, size);
            return pointer;
        }
        void free(void* pointer, std::size_t size) {
            size = rounded(size);
            Chunk* owner = chunkOf(pointer);
            FARM_POOL_POISON(pointer, size);
            if (owner != pendingChunk || cleanedUp) {
                settle();
                if (cleanedUp) {
                    giveBack(owner, size);
                    return;
                }
                pendingChunk = owner;
            }
            pendingBytes += size;
        }
        // Gives back the pending frees; retire() also the unused tail of the chunk being cut.
        void settle();
        void retire();

    private:
        void startChunk(std::size_t size);
    };

    static constexpr std::size_t rounded(std::size_t size) {
        return (size + kAlignment - 1) & ~(kAlignment - 1);
    }

    // This thread's state.
    static Local& local();
    static void* allocate(std::size_t size) { return local().allocate(size); }
    static void free(void* pointer, std::size_t size) {
        if (pointer)
            local().free(pointer, size);
    }
    // Settles this thread's pending frees (a chunk whose last block went is returned).
    static void flush();
    // Returns the emptied chunks kept for reuse, and those never used, to the system (after a large tree,
    // such as the configuration, is gone: the configuration load calls it). Memory the helper is
    // populating meanwhile goes back when it is done.
    static void trim();
    // Chunks that hold blocks or are being cut, in bytes (emptied chunks kept for reuse not counted).
    static std::size_t bytesInUse();
    // Chunks kept for reuse (emptied, or carved and never used), in bytes.
    static std::size_t bytesKept();

private:
    static Chunk* chunkOf(void* pointer) {
        return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(pointer) & ~(kChunkSize - 1));
    }
    static void giveBack(Chunk* chunk, std::size_t bytes);
};

}  // namespace mox
