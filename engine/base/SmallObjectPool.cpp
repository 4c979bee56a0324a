#include "engine/base/SmallObjectPool.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kClasses = SmallObjectPool::kMaxBlock / SmallObjectPool::kGranule;

// A free block holds the next one of its list.
struct FreeBlock {
    FreeBlock* next;
};

// A list of free blocks of one class, handed between a thread and the shared stock as a whole.
struct Batch {
    FreeBlock* head;
    std::size_t count;
};

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / SmallObjectPool::kGranule;
}

std::size_t blockSize(std::size_t sizeClass) {
    return (sizeClass + 1) * SmallObjectPool::kGranule;
}

class SharedStock {
public:
    void put(std::size_t sizeClass, Batch batch) {
        if (batch.head == nullptr)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        batches_[sizeClass].push_back(batch);
    }
    Batch take(std::size_t sizeClass) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Batch>& batches = batches_[sizeClass];
        if (batches.empty())
            return {nullptr, 0};
        Batch batch = batches.back();
        batches.pop_back();
        return batch;
    }
    // A new slab, kept here for the life of the process.
    char* newSlab() {
        auto* slab = static_cast<char*>(::operator new(SmallObjectPool::kSlabSize));
        std::lock_guard<std::mutex> lock(mutex_);
        slabs_.push_back(slab);
        slabBytes_.fetch_add(SmallObjectPool::kSlabSize, std::memory_order_relaxed);
        return slab;
    }
    std::size_t slabBytes() const { return slabBytes_.load(std::memory_order_relaxed); }
    std::size_t blocks(std::size_t sizeClass) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t count = 0;
        for (const Batch& batch : batches_[sizeClass])
            count += batch.count;
        return count;
    }

private:
    std::mutex mutex_;
    std::array<std::vector<Batch>, kClasses> batches_;
    std::vector<char*> slabs_;
    std::atomic<std::size_t> slabBytes_{0};
};

SharedStock& shared() {
    static SharedStock* stock = new SharedStock();  // outlives every thread's last free
    return *stock;
}

// One thread's lists and the slab it cuts. Plain data, so that it needs no construction and stays
// usable after the thread's cleanup ran (static destructors at exit may still free).
struct ThreadCache {
    std::array<Batch, kClasses> lists;
    char* next;
    char* end;
    bool cleanupRegistered;
    bool cleanedUp;
};
thread_local ThreadCache cache{};

// Hands this thread's lists to the shared stock when the thread ends.
struct ThreadCleanup {
    ~ThreadCleanup() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            shared().put(c, cache.lists[c]);
            cache.lists[c] = {nullptr, 0};
        }
        cache.next = cache.end = nullptr;  // the rest of the slab is left unused
        cache.cleanedUp = true;
    }
};
thread_local ThreadCleanup cleanup;

void registerCleanup() {
    (void)&cleanup;  // the first use of the thread-local registers its destructor
    cache.cleanupRegistered = true;
}

// A block cut from this thread's slab, or null when the slab has less room left (the rest of a slab
// is left unused).
void* cutFromSlab(std::size_t size) {
    if (static_cast<std::size_t>(cache.end - cache.next) < size)
        return nullptr;
    void* block = cache.next;
    cache.next += size;
    FARM_POOL_UNPOISON(block, size);
    return block;
}

void startSlab() {
    cache.next = shared().newSlab();
    cache.end = cache.next + SmallObjectPool::kSlabSize;
    FARM_POOL_POISON(cache.next, SmallObjectPool::kSlabSize);
}

void* pop(Batch& list, std::size_t size) {
    FreeBlock* block = list.head;
    FARM_POOL_UNPOISON(block, size);
    list.head = block->next;
    --list.count;
    return block;
}

void push(Batch& list, FreeBlock* block, std::size_t size) {
    block->next = list.head;
    FARM_POOL_POISON(block, size);
    list.head = block;
    ++list.count;
}

// What allocate() does when the thread's list of the class is empty and its slab used up, or after the
// thread's cleanup: kept apart so that the common case saves no registers.
[[gnu::noinline]] void* allocateSlowly(std::size_t sizeClass) {
    const std::size_t bytes = blockSize(sizeClass);
    if (cache.cleanedUp) {
        // One block at a time through the shared stock.
        Batch batch = shared().take(sizeClass);
        if (batch.head == nullptr)
            return ::operator new(bytes);  // freed into the stock like any block of its class
        void* block = pop(batch, bytes);
        shared().put(sizeClass, batch);
        return block;
    }
    if (!cache.cleanupRegistered)
        registerCleanup();
    // The shared stock first, then a new slab.
    Batch& list = cache.lists[sizeClass];
    list = shared().take(sizeClass);
    if (list.head != nullptr)
        return pop(list, bytes);
    startSlab();
    return cutFromSlab(bytes);
}

[[gnu::noinline]] void freeSlowly(FreeBlock* block, std::size_t sizeClass) {
    if (cache.cleanedUp) {
        block->next = nullptr;
        FARM_POOL_POISON(block, blockSize(sizeClass));
        shared().put(sizeClass, {block, 1});
        return;
    }
    if (!cache.cleanupRegistered)
        registerCleanup();
    Batch& list = cache.lists[sizeClass];
    if (list.count >= SmallObjectPool::kMaxLocalBlocks) {
        shared().put(sizeClass, list);
        list = {nullptr, 0};
    }
    push(list, block, blockSize(sizeClass));
}

}  // namespace

void* SmallObjectPool::allocate(std::size_t size) {
    if (size > kMaxBlock)
        return ::operator new(size);
    const std::size_t sizeClass = classOf(size);
    Batch& list = cache.lists[sizeClass];
    if (list.head != nullptr)
        return pop(list, blockSize(sizeClass));
    if (void* block = cutFromSlab(blockSize(sizeClass)))
        return block;
    return allocateSlowly(sizeClass);
}

void SmallObjectPool::free(void* block, std::size_t size) {
    if (block == nullptr)
        return;
    if (size > kMaxBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = classOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    Batch& list = cache.lists[sizeClass];
    if (cache.cleanedUp || !cache.cleanupRegistered || list.count >= kMaxLocalBlocks) {
        freeSlowly(freed, sizeClass);
        return;
    }
    push(list, freed, blockSize(sizeClass));
}

std::size_t SmallObjectPool::slabBytes() {
    return shared().slabBytes();
}

std::size_t SmallObjectPool::sharedBlocks(std::size_t size) {
    return size > kMaxBlock ? 0 : shared().blocks(classOf(size));
}

}  // namespace engine
