// Compiles the Rgb555 span fillers for each Highway target, with the choice among their tables
// left to run time.
#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanFillers555.cpp"
#include <hwy/foreach_target.h>

#include "engine/raster/textured/TexturedSpanFiller-inl.h"

namespace textured {

namespace HWY_NAMESPACE {
// Each pass defines its own copy, kept apart by the target's namespace.
const SpanFiller* GetTable555() { return kSpanFillers<TexturedFormat::Rgb555>.data(); }
}  // namespace HWY_NAMESPACE

#if HWY_ONCE
HWY_EXPORT(GetTable555);
const SpanFiller* GetSpanFillers555() { return HWY_DYNAMIC_DISPATCH(GetTable555)(); }
#endif

}  // namespace textured
