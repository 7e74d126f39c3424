#include "support/Allocations.h"

#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constinit thread_local size_t count = 0;
constinit thread_local size_t heapCallsWhileHeld = 0;
constinit thread_local std::mutex* watched = nullptr;

/// Whoever holds it: unlike the standard's try_lock, a POSIX one may be tried by the thread that holds the mutex.
bool IsHeld(std::mutex& mutex) {
    if (pthread_mutex_trylock(mutex.native_handle()) != 0) return true;
    pthread_mutex_unlock(mutex.native_handle());
    return false;
}

void CountHeapCall() {
    if (watched && IsHeld(*watched)) ++heapCallsWhileHeld;
}

void CountAllocation() {
    ++count;
    CountHeapCall();
}

}  // namespace

size_t AllocationCount() { return count; }

size_t HeapCallCountWhileHeld() { return heapCallsWhileHeld; }

WatchedMutex::WatchedMutex(std::mutex& mutex) { watched = &mutex; }

WatchedMutex::~WatchedMutex() { watched = nullptr; }

#ifdef __SANITIZE_ADDRESS__

// The sanitizer keeps its own allocator, and with it all of its checks.
extern "C" void __sanitizer_malloc_hook(const volatile void* /*block*/, size_t /*size*/) { CountAllocation(); }
extern "C" void __sanitizer_free_hook(const volatile void* /*block*/) { CountHeapCall(); }
extern "C" size_t __sanitizer_get_current_allocated_bytes();

size_t AllocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }

#else

namespace {

std::atomic<size_t> bytes = 0;

}  // namespace

size_t AllocatedBytes() { return bytes; }

void* operator new(size_t size) {
    CountAllocation();
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    bytes += malloc_usable_size(block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block) CountHeapCall();
    bytes -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, size_t /*size*/) noexcept { operator delete(block); }

#endif
