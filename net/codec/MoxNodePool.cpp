#include "net/codec/MoxNodePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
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

// Chunks are carved from 2 MiB slabs, each populated at once: the first large tree of a process
// (the configuration) then pays for its memory in a few dozen calls instead of thousands of page
// faults. A thread that needs a slab populates it on ordinary pages: where the system has no free
// huge page, asking for one makes the populate wait for the kernel to compact memory (or to bring
// the memory in), and one first decode in a few took two to three times as long. Only the helper
// below, which nobody waits for, asks for huge pages.
constexpr std::size_t kSlabSize = 2 * 1024 * 1024;
constexpr std::size_t kChunksPerSlab = kSlabSize / MoxNodePool::kChunkSize;
// How many ready chunks the helper keeps while new ones are taken (see SpareChunks).
constexpr std::size_t kChunksAhead = 2 * kChunksPerSlab;
// Address space for slabs is reserved this much at a time, so that a new slab changes nothing in the
// process's memory map: a change waits for any populate in progress (on the helper thread too).
constexpr std::size_t kRegionSize = 32 * kSlabSize;
// Populated this much at a time, so that no call holds the memory map for long.
constexpr std::size_t kPopulateStep = 256 * 1024;
// A huge page ready at hand is populated in well under this; a slower one was waited for, and the
// helper goes on with ordinary pages, which cost the same every time.
constexpr std::chrono::microseconds kSlowHugeSlab{1000};

// Address space for slabs, aligned to a slab; null when the system has none.
char* reserveRegion() {
    // Mapped one slab larger, so that an aligned region lies within; the rest is unmapped. Pages are
    // neither counted nor resident until a slab is populated.
    const std::size_t span = kRegionSize + kSlabSize;
    void* mapped =
        mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t region = (start + kSlabSize - 1) & ~(kSlabSize - 1);
    if (region > start)
        munmap(mapped, region - start);
    if (region + kRegionSize < start + span)
        munmap(reinterpret_cast<void*>(region + kRegionSize), start + span - region - kRegionSize);
    return reinterpret_cast<char*>(region);
}

// Populated in a few calls rather than a fault per page (a kernel without the call faults the pages
// in as they are touched).
void populate(char* slab) {
    for (std::size_t offset = 0; offset < kSlabSize; offset += kPopulateStep)
        madvise(slab + offset, kPopulateStep, MADV_POPULATE_WRITE);
}

// Emptied chunks are kept for the next tree rather than handed back to the system, which would make
// the next decode fault every page in again. Up to kMaxHot stay as they are (reused at once); more are
// marked free, so the system can take their pages back when memory is short; trim() unmaps all of
// them.
//
// A large tree (the first decode of a process) needs new slabs faster than one thread populates them,
// and populating them was most of its cost. So once a tree has taken half of a slab, a helper thread
// populates the next slabs meanwhile, keeping up to two ready while new chunks are taken; a thread
// that finds none ready populates one itself, beside the helper. The helper's slabs are on huge pages
// (one entry in place of 512 makes them several times cheaper) until one of them is slow. Processes
// whose trees fit in one slab never start the helper.
class SpareChunks {
public:
    static constexpr std::size_t kMaxHot = 1024;   // 64 MiB: the largest tree (the configuration)
    static constexpr std::size_t kMaxCold = 4096;  // 256 MiB of address space

    void* take() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::vector<void*>* list : {&hot_, &cold_}) {
                if (list->empty())
                    continue;
                void* chunk = list->back();
                list->pop_back();
                return chunk;
            }
            // The helper starts once a tree has taken half of a slab (one that large likely goes on),
            // and from then on tops the ready chunks up whenever new ones are taken.
            const bool ahead = helperStarted_ ? fresh_.size() < kChunksAhead
                                              : !fresh_.empty() && fresh_.size() < kChunksPerSlab / 2;
            if (ahead)
                askAhead();
            if (!fresh_.empty()) {
                void* chunk = fresh_.back();
                fresh_.pop_back();
                return chunk;
            }
        }
        char* slab;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slab = nextSlab();
        }
        if (!slab)
            return nullptr;
        populate(slab);
        std::lock_guard<std::mutex> lock(mutex_);
        // Handed out from the lowest address up, so that a tree fills the slab in order.
        for (std::size_t chunk = kChunksPerSlab - 1; chunk > 0; --chunk)
            fresh_.push_back(slab + chunk * MoxNodePool::kChunkSize);
        return slab;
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
            // A slab the helper is populating now goes back when it is done.
            wanted_ = false;
            ++trims_;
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

    // The next slab of the reserved address space, not yet populated. Called with the lock held.
    char* nextSlab() {
        if (regionNext_ == regionEnd_) {
            regionNext_ = reserveRegion();
            regionEnd_ = regionNext_ ? regionNext_ + kRegionSize : nullptr;
            if (!regionNext_)
                return nullptr;
        }
        char* slab = regionNext_;
        regionNext_ += kSlabSize;
        return slab;
    }

    // Called with the lock held: new chunks are being taken.
    void askAhead() {
        wanted_ = true;
        if (!helperStarted_) {
            helperStarted_ = true;
            try {
                std::thread([this] { mapAhead(); }).detach();
            } catch (const std::system_error&) {
                // No thread to spare: every slab is mapped by the thread that needs it.
            }
        }
        helperWakes_.notify_one();
    }

    // The helper: one more slab whenever chunks were taken and fewer than kChunksAhead are ready.
    void mapAhead() {
        bool hugePages = true;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            helperWakes_.wait(lock, [this] { return wanted_ && fresh_.size() < kChunksAhead; });
            char* slab = nextSlab();
            if (!slab) {
                wanted_ = false;
                continue;
            }
            const std::uint64_t trims = trims_;
            lock.unlock();
            if (hugePages)
                madvise(slab, kSlabSize, MADV_HUGEPAGE);
            const auto started = std::chrono::steady_clock::now();
            populate(slab);
            if (hugePages && std::chrono::steady_clock::now() - started > kSlowHugeSlab)
                hugePages = false;
            lock.lock();
            if (trims != trims_) {
                wanted_ = false;
                lock.unlock();
                munmap(slab, kSlabSize);
                lock.lock();
                continue;
            }
            // Below the chunks ready now, so that the slab being cut is finished first; its own
            // chunks handed out from the lowest address up.
            void* chunks[kChunksPerSlab];
            for (std::size_t chunk = 0; chunk < kChunksPerSlab; ++chunk)
                chunks[chunk] = slab + (kChunksPerSlab - 1 - chunk) * MoxNodePool::kChunkSize;
            fresh_.insert(fresh_.begin(), chunks, chunks + kChunksPerSlab);
            wanted_ = false;
        }
    }

    std::mutex mutex_;
    std::condition_variable helperWakes_;
    bool helperStarted_ = false;
    bool wanted_ = false;         // chunks were taken since the helper last added a slab
    std::uint64_t trims_ = 0;     // a slab populated across a trim goes back
    char* regionNext_ = nullptr;  // the reserved address space not yet handed out
    char* regionEnd_ = nullptr;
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
