// Builds `GetTarget` once per instruction set, each copy returning its own target's bit, so that a
// dispatched call tells which set was chosen.
#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanFillerTargets.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "engine/raster/textured/SpanFillers.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

int64_t GetTarget() { return HWY_TARGET; }

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace textured {

HWY_EXPORT(GetTarget);

// Fixed at compile time, so it needs no dispatch.
int64_t GetBuiltTargets() { return HWY_TARGETS; }
int64_t GetChosenTarget() { return HWY_DYNAMIC_DISPATCH(GetTarget)(); }

}  // namespace textured
#endif
