#include "support/Allocations.h"

#include <malloc.h>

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

size_t AllocatedBytes() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

void* operator new(size_t size) {
    ++count;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t /*size*/) noexcept { std::free(block); }

#endif
