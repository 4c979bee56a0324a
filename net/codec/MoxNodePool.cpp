#include "net/codec/MoxNodePool.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

// Under AddressSanitizer the free parts of a chunk are poisoned, so a node used after its release is
// reported as it would be with the heap.
#if defined(__SANITIZE_ADDRESS__)
#define FARM_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FARM_POOL_ASAN 1
#endif
#endif
#ifdef FARM_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define FARM_POOL_POISON(pointer, size) ASAN_POISON_MEMORY_REGION(pointer, size)
#define FARM_POOL_UNPOISON(pointer, size) ASAN_UNPOISON_MEMORY_REGION(pointer, size)
#else
#define FARM_POOL_POISON(pointer, size) ((void)(pointer), (void)(size))
#define FARM_POOL_UNPOISON(pointer, size) ((void)(pointer), (void)(size))
#endif

namespace mox {

namespace {

// Each chunk starts with this header; its count is in bytes. A new chunk counts as wholly in use;
// the allocating thread gives back the unused tail when it moves on, and every free gives back its
// node's size, so the count reaches zero exactly when the chunk holds no node and is not being cut.
// The header takes a whole cache line so that the 64-byte nodes after it do not straddle lines.
struct alignas(64) ChunkHeader {
    std::atomic<std::size_t> bytesHeld;
};

constexpr std::size_t kHeaderSize = sizeof(ChunkHeader);
std::atomic<std::size_t> chunkBytes{0};

// Emptied chunks are kept for the next tree rather than handed back to the C library, which would
// return them to the system and make the next decode fault every page in again. Up to kMaxHot stay
// as they are (reused at once); more are marked free, so the system can take their pages back when
// memory is short; trim() hands all of them back.
class SpareChunks {
public:
    static constexpr std::size_t kMaxHot = 1024;   // 64 MiB: the largest tree (the configuration)
    static constexpr std::size_t kMaxCold = 4096;  // 256 MiB of address space

    void* take() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::vector<void*>* list : {&hot_, &cold_}) {
            if (list->empty())
                continue;
            void* chunk = list->back();
            list->pop_back();
            return chunk;
        }
        return nullptr;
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
        std::free(chunk);
    }
    void trim() {
        std::vector<void*> chunks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            chunks.swap(hot_);
            chunks.insert(chunks.end(), cold_.begin(), cold_.end());
            cold_.clear();
        }
        for (void* chunk : chunks)
            std::free(chunk);
    }

private:
    std::mutex mutex_;
    std::vector<void*> hot_;
    std::vector<void*> cold_;
};

SpareChunks& spareChunks() {
    static SpareChunks* spares = new SpareChunks();  // outlives every thread's last free
    return *spares;
}

ChunkHeader* chunkOf(void* pointer) {
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(pointer) &
                                          ~(MoxNodePool::kChunkSize - 1));
}

void giveBack(ChunkHeader* chunk, std::size_t bytes) {
    if (bytes == 0)
        return;
    if (chunk->bytesHeld.fetch_sub(bytes, std::memory_order_acq_rel) == bytes) {
        chunk->~ChunkHeader();
        chunkBytes.fetch_sub(MoxNodePool::kChunkSize, std::memory_order_relaxed);
        spareChunks().put(chunk);
    }
}

// Plain data, so that it stays usable after the thread's cleanup ran (static destructors at exit
// may still free nodes).
struct ThreadState {
    ChunkHeader* chunk;  // the chunk being cut
    char* next;
    char* end;
    ChunkHeader* pendingChunk;  // frees not yet given back
    std::size_t pendingBytes;
    bool cleanedUp;

    void settle() {
        giveBack(pendingChunk, pendingBytes);
        pendingChunk = nullptr;
        pendingBytes = 0;
    }
    void retire() {
        if (!chunk)
            return;
        ChunkHeader* old = chunk;
        chunk = nullptr;
        giveBack(old, static_cast<std::size_t>(end - next));
        next = end = nullptr;
    }
};

thread_local ThreadState state{};

// Gives this thread's chunk and pending frees back when the thread ends.
struct ThreadCleanup {
    ~ThreadCleanup() {
        state.settle();
        state.retire();
        state.cleanedUp = true;
    }
};
thread_local ThreadCleanup cleanup;

void startChunk() {
    state.retire();
    void* memory = spareChunks().take();
    if (!memory)
        memory = std::aligned_alloc(MoxNodePool::kChunkSize, MoxNodePool::kChunkSize);
    if (!memory)
        throw std::bad_alloc();
    if (!state.cleanedUp)
        (void)&cleanup;  // registers the cleanup of this thread
    state.chunk = new (memory) ChunkHeader{MoxNodePool::kChunkSize - kHeaderSize};
    chunkBytes.fetch_add(MoxNodePool::kChunkSize, std::memory_order_relaxed);
    state.next = static_cast<char*>(memory) + kHeaderSize;
    state.end = static_cast<char*>(memory) + MoxNodePool::kChunkSize;
    FARM_POOL_POISON(state.next, MoxNodePool::kChunkSize - kHeaderSize);
}

constexpr std::size_t rounded(std::size_t size) {
    return (size + MoxNodePool::kAlignment - 1) & ~(MoxNodePool::kAlignment - 1);
}

}  // namespace

void* MoxNodePool::allocate(std::size_t size) {
    size = rounded(size);
    assert(size <= kChunkSize - kHeaderSize);
    if (static_cast<std::size_t>(state.end - state.next) < size)
        startChunk();
    void* pointer = state.next;
    state.next += size;
    FARM_POOL_UNPOISON(pointer, size);
    return pointer;
}

void MoxNodePool::free(void* pointer, std::size_t size) {
    if (!pointer)
        return;
    ChunkHeader* chunk = chunkOf(pointer);
    FARM_POOL_POISON(pointer, rounded(size));
    if (state.cleanedUp) {
        giveBack(chunk, rounded(size));
        return;
    }
    if (chunk != state.pendingChunk) {
        state.settle();
        state.pendingChunk = chunk;
    }
    state.pendingBytes += rounded(size);
}

void MoxNodePool::flush() {
    state.settle();
}

void MoxNodePool::trim() {
    spareChunks().trim();
}

std::size_t MoxNodePool::bytesInUse() {
    return chunkBytes.load(std::memory_order_relaxed);
}

}  // namespace mox
