/*
 * Keeps one running total for all live anims: the constructor checks it, Add raises it, and the
 * destructor takes back exactly what its anim added.
 */
#include "framework/anim/QxAnimShare.h"

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"

namespace {

uint64_t total = 0;

}  // namespace

QxAnimShare::QxAnimShare() {
    if (total >= kLimit) {
        LumoLog("Error: the anims that are loaded take too much memory for another.\n");
        throw LumoError(LumoErrorCode::OutOfMemory);
    }
    Add(kLeast);
}

QxAnimShare::~QxAnimShare() { total -= bytes_; }

void QxAnimShare::Add(uint64_t bytes) {
    bytes_ += bytes;
    total += bytes;
}
