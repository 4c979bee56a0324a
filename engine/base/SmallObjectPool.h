#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/PoolSanitizer.h"

namespace engine {

// Storage for the small engine objects that are made by the ten thousand (integers, texts, arrays and
// dictionaries of the configuration tables, and the rows themselves): blocks in size classes of 16
// bytes, kept in per-thread free lists and cut from 64 KiB slabs, so that making or freeing one is a
// few instructions instead of a trip through the C library's bins. Slabs stay for the process and are
// reused block by block, so a long-lived object among short-lived ones holds nothing but itself.
// A block may be freed on any thread: it joins that thread's list. A list that grows past
// kMaxLocalBlocks (a thread freeing what another makes), and the lists of a thread that ends, go to a
// shared stock, from which a thread refills before it cuts a new slab.
class SmallObjectPool {
public:
    static constexpr std::size_t kGranule = 16;
    // Larger blocks come from the heap.
    static constexpr std::size_t kMaxBlock = 512;
    static constexpr std::size_t kSlabSize = 64 * 1024;
    static constexpr std::size_t kMaxLocalBlocks = 4096;

    // A block of at least size bytes, aligned to kGranule.
    static void* allocate(std::size_t size);
    // Gives back a block of allocate(size), with the same size.
    static void free(void* block, std::size_t size);

    // Bytes of the slabs cut so far (they are never given back).
    static std::size_t slabBytes();
    // Blocks of the size class of size in the shared stock (for tests).
    static std::size_t sharedBlocks(std::size_t size);
};

// A class whose objects come from the pool: derive from it beside engine::Ref (the objects are freed
// by a virtual destructor, which passes the size of the object's own class). Under AddressSanitizer
// the objects come from the heap, so that a use after free or a leak is reported as with any object.
struct PooledObject {
#ifdef FARM_POOL_ASAN
    static void* operator new(std::size_t size) {
        return ::operator new(size);
    }
    // Unsized: clang 14 (the fuzz build) declares the sized form only with -fsized-deallocation.
    static void operator delete(void* block, std::size_t) {
        ::operator delete(block);
    }
#else
    static void* operator new(std::size_t size) {
        return SmallObjectPool::allocate(size);
    }
    static void operator delete(void* block, std::size_t size) {
        SmallObjectPool::free(block, size);
    }
#endif
};

}  // namespace engine
