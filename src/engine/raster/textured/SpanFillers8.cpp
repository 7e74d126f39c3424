// Gives callers the Indexed8 span filler table that was compiled for the best Highway target the
// CPU supports.
#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanFillers8.cpp"
#include <hwy/foreach_target.h>

#include "engine/raster/textured/TexturedSpanFiller-inl.h"

namespace textured {

namespace HWY_NAMESPACE {
const SpanFiller* GetTable8() { return kSpanFillers<TexturedFormat::Indexed8>.data(); }
}  // namespace HWY_NAMESPACE

#if HWY_ONCE
HWY_EXPORT(GetTable8);
// Runs through Highway's dispatch table, which detects the CPU on first use.
const SpanFiller* GetSpanFillers8() { return HWY_DYNAMIC_DISPATCH(GetTable8)(); }
#endif

}  // namespace textured
