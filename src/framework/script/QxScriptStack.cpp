/*
 * All four public operations end in the two private ones here, so a single count catches misuse of
 * numbers and words alike.
 */
#include "framework/script/QxScriptStack.h"

#include <utility>

#include "engine/core/LumoLog.h"

// Reading the count also clears it, so no fault is counted twice.
int QxScriptStack::TakeFaultCount() { return std::exchange(faultCount_, 0); }

void QxScriptStack::Push(uint32_t cell) {
    if (count_ == kCapacity) {
        LumoLog("script stack overflow!\n");
        ++faultCount_;
        return;
    }
    cells_[count_++] = cell;
}

uint32_t QxScriptStack::Pop() {
    if (count_ == 0) {
        LumoLog("script stack underflow!\n");
        ++faultCount_;
        return 0;
    }
    return cells_[--count_];
}
