#pragma once

// What the engine's and the codec's storage pools need to know of AddressSanitizer: whether it is on,
// and how to mark the free parts of their memory, so that a block used after its release is reported
// as it would be with the heap.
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
