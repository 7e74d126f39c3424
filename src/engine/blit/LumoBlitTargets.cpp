/*
 * Highway's foreach_target compiles this source once for each instruction set, giving each its own
 * `GetTarget`; dynamic dispatch then calls the one that suits the running processor.
 */
#include "engine/blit/LumoBlitTargets.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/blit/LumoBlitTargets.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace LumoBlit::HWY_NAMESPACE {

std::int64_t GetTarget() { return HWY_TARGET; }

}  // namespace LumoBlit::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace LumoBlit {

HWY_EXPORT(GetTarget);

std::int64_t GetBuiltTargets() { return HWY_TARGETS; }
std::int64_t GetChosenTarget() { return HWY_DYNAMIC_DISPATCH(GetTarget)(); }

}  // namespace LumoBlit
#endif
