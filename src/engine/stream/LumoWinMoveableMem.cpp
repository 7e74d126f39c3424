/*
 * Keeps the block in a vector and counts its locks, so that the asserts catch a resize while an
 * address from Lock is in use.
 */
#include "engine/stream/LumoWinMoveableMem.h"

#include <cassert>
#include <new>

#include "engine/core/LumoError.h"

void LumoWinMoveableMem::Resize(uint32_t size) {
    assert(lockCount_ == 0);
    try {
        retarget_.bytes.resize(size);
    } catch (const std::bad_alloc&) {
        throw LumoError(LumoErrorCode::OutOfMemory);
    }
}

uint8_t* LumoWinMoveableMem::Lock() {
    ++lockCount_;
    return retarget_.bytes.data();
}

void LumoWinMoveableMem::Unlock() {
    assert(lockCount_ > 0);
    --lockCount_;
}
