#include "net/codec/MoxNodePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace mox {

// Each chunk starts with this header; its count is in bytes. A new chunk counts as wholly in use;
// the allocating thread gives back the unused tail when it moves on, and every free gives back its
// block's size, so the count reaches zero exactly when the chunk holds no block and is not being cut.
// The header takes a whole cache line so that the blocks after it do not straddle lines.
struct alignas(64) MoxNodePool::Chunk {
    std::atomic<std::size_t> bytesHeld;
};

namespace {

using Chunk = MoxNodePool::Chunk;
constexpr std::size_t kHeaderSize = sizeof(Chunk);
static_assert(MoxNodePool::kMaxBlock <= MoxNodePool::kChunkSize - kHeaderSize);
std::atomic<std::size_t> chunkBytes{0};

// Chunks are carved from 2 MiB slabs mapped and populated at once: the first large tree of a process
// (the configuration) then pays for its memory in a few dozen calls instead of thousands of page
// faults. Not on huge pages: where the system has no free one, asking for it makes the populate wait
// for the kernel to compact memory, and one first decode in a few took two to three times as long.
constexpr std::size_t kSlabSize = 2 * 1024 * 1024;

// Emptied chunks are kept for the next tree rather than handed back to the system, which would make
// the next decode fault every page in again. Up to kMaxHot stay as they are (reused at once); more are
// marked free, so the system can take their pages back when memory is short; trim() unmaps all of
// them.
class SpareChunks {
public:
    static constexpr std::size_t kMaxHot = 1024;   // 64 MiB: the largest tree (the configuration)
    static constexpr std::size_t kMaxCold = 4096;  // 256 MiB of address space

    void* take() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::vector<void*>* list : {&hot_, &cold_, &fresh_}) {
            if (list->empty())
                continue;
            void* chunk = list->back();
            list->pop_back();
            return chunk;
        }
        return carve();
    }
    void put(void* chunk) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (hot_.size() < kMaxHot) {
                hot_.push_back(chunk);
                return;
            }
        }
        madvise(chunk, MoxNodePool::kChunkSize, MADV_FREE);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (cold_.size() < kMaxCold) {
                cold_.push_back(chunk);
                return;
            }
        }
        unmap(chunk, MoxNodePool::kChunkSize);
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return hot_.size() + cold_.size() + fresh_.size();
    }
    void trim() {
        std::vector<void*> chunks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            chunks.swap(hot_);
            for (std::vector<void*>* list : {&cold_, &fresh_}) {
                chunks.insert(chunks.end(), list->begin(), list->end());
                list->clear();
            }
        }
        // Neighbouring chunks (a slab's, mostly) go in one call.
        std::sort(chunks.begin(), chunks.end());
        for (std::size_t first = 0; first < chunks.size();) {
            std::size_t last = first;
            while (last + 1 < chunks.size() && static_cast<char*>(chunks[last + 1]) ==
                                                   static_cast<char*>(chunks[last]) + MoxNodePool::kChunkSize)
                ++last;
            unmap(chunks[first], (last - first + 1) * MoxNodePool::kChunkSize);
            first = last + 1;
        }
    }

private:
    // The range goes back to the system unmarked: memory mapped there later belongs to others, whom
    // the marks of freed blocks would report as using freed memory.
    static void unmap(void* start, std::size_t size) {
        FARM_POOL_UNPOISON(start, size);
        munmap(start, size);
    }

    // A new slab's chunks, in address order, the first one returned. Called with the lock held.
    void* carve() {
        // Mapped one slab larger, so that an aligned slab lies within; the rest is unmapped.
        const std::size_t span = kSlabSize * 2;
        void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t slab = (start + kSlabSize - 1) & ~(kSlabSize - 1);
        if (slab > start)
            munmap(mapped, slab - start);
        if (slab + kSlabSize < start + span)
            munmap(reinterpret_cast<void*>(slab + kSlabSize), start + span - slab - kSlabSize);
        // Populated in one call rather than a fault per page (a kernel without the call faults the
        // pages in as they are touched).
        madvise(reinterpret_cast<void*>(slab), kSlabSize, MADV_POPULATE_WRITE);
        // Handed out from the lowest address up, so that a tree fills the slab in order.
        for (std::size_t offset = kSlabSize; offset > MoxNodePool::kChunkSize;) {
            offset -= MoxNodePool::kChunkSize;
            fresh_.push_back(reinterpret_cast<void*>(slab + offset));
        }
        return reinterpret_cast<void*>(slab);
    }

    std::mutex mutex_;
    std::vector<void*> hot_;
    std::vector<void*> fresh_;  // carved, never used
    std::vector<void*> cold_;
};

SpareChunks& spareChunks() {
    static SpareChunks* spares = new SpareChunks();  // outlives every thread's last free
    return *spares;
}

// Plain data, so that it stays usable after the thread's cleanup ran.
thread_local MoxNodePool::Local state{};

// Gives this thread's chunk and pending frees back when the thread ends.
struct ThreadCleanup {
    ~ThreadCleanup() {
        state.settle();
        state.retire();
        state.cleanedUp = true;
    }
};
thread_local ThreadCleanup cleanup;

}  // namespace

void MoxNodePool::giveBack(Chunk* chunk, std::size_t bytes) {
    if (bytes == 0)
        return;
    if (chunk->bytesHeld.fetch_sub(bytes, std::memory_order_acq_rel) == bytes) {
        chunk->~Chunk();
        chunkBytes.fetch_sub(kChunkSize, std::memory_order_relaxed);
        spareChunks().put(chunk);
    }
}

void MoxNodePool::Local::settle() {
    if (!cleanedUp)
        (void)&cleanup;  // a thread that only frees settles its last frees when it ends, too
    if (pendingChunk)
        giveBack(pendingChunk, pendingBytes);
    pendingChunk = nullptr;
    pendingBytes = 0;
}

void MoxNodePool::Local::retire() {
    if (!chunk)
        return;
    Chunk* old = chunk;
    chunk = nullptr;
    giveBack(old, static_cast<std::size_t>(end - next));
    next = end = nullptr;
}

void MoxNodePool::Local::startChunk(std::size_t size) {
    assert(size <= kMaxBlock);
    (void)size;
    retire();
    void* memory = spareChunks().take();
    if (!memory)
        throw std::bad_alloc();
    if (!cleanedUp)
        (void)&cleanup;  // registers the cleanup of this thread
    chunk = new (memory) Chunk{kChunkSize - kHeaderSize};
    chunkBytes.fetch_add(kChunkSize, std::memory_order_relaxed);
    next = static_cast<char*>(memory) + kHeaderSize;
    end = static_cast<char*>(memory) + kChunkSize;
    FARM_POOL_POISON(next, kChunkSize - kHeaderSize);
}

MoxNodePool::Local& MoxNodePool::local() {
    return state;
}

void MoxNodePool::flush() {
    state.settle();
}

void MoxNodePool::trim() {
    spareChunks().trim();
}

std::size_t MoxNodePool::bytesKept() {
    return spareChunks().count() * kChunkSize;
}

std::size_t MoxNodePool::bytesInUse() {
    return chunkBytes.load(std::memory_order_relaxed);
}

}  // namespace mox
