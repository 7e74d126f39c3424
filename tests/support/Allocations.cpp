#include "support/Allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constinit thread_local size_t count = 0;

}  // namespace

size_t AllocationCount() { return count; }

#ifdef __SANITIZE_ADDRESS__

// The sanitizer keeps its own allocator, and with it all of its checks.
extern "C" void __sanitizer_malloc_hook(const volatile void* /*block*/, size_t /*size*/) { ++count; }
extern "C" size_t __sanitizer_get_current_allocated_bytes();

size_t AllocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }

#else

namespace {

std::atomic<size_t> bytes = 0;

}  // namespace

size_t AllocatedBytes() { return bytes; }

void* operator new(size_t size) {
    ++count;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    bytes += malloc_usable_size(block);
    return block;
}

void operator delete(void* block) noexcept {
    bytes -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, size_t /*size*/) noexcept { operator delete(block); }

#endif
