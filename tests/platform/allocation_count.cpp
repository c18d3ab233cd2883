// The counter stands in for malloc, calloc and realloc and hands every call
// on to the C library's own allocator, so memory from either side can be
// freed by the other.  See allocation_count.h.
#include "tests/platform/allocation_count.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORV_ALLOCATOR_TAKEN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORV_ALLOCATOR_TAKEN 1
#endif
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Note() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifndef ORV_ALLOCATOR_TAKEN
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) noexcept {
    Note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    Note();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) noexcept {
    Note();
    return __libc_realloc(block, size);
}
void free(void* block) noexcept { __libc_free(block); }
}
#endif

namespace alloc_count {

bool Available() {
#ifdef ORV_ALLOCATOR_TAKEN
    return false;
#else
    return true;
#endif
}

void Start() {
    allocations.store(0);
    counting.store(true);
}

long Stop() {
    counting.store(false);
    return allocations.load();
}

}  // namespace alloc_count
