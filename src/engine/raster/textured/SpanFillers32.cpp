// Builds the Rgb32 span filler table once per Highway target and returns the one chosen for the
// running CPU.
#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanFillers32.cpp"
#include <hwy/foreach_target.h>

#include "engine/raster/textured/TexturedSpanFiller-inl.h"

namespace textured {

namespace HWY_NAMESPACE {
const SpanFiller* GetTable32() { return kSpanFillers<TexturedFormat::Rgb32>.data(); }
}  // namespace HWY_NAMESPACE

#if HWY_ONCE
// Exported in one pass only, after every target's GetTable32 exists.
HWY_EXPORT(GetTable32);
const SpanFiller* GetSpanFillers32() { return HWY_DYNAMIC_DISPATCH(GetTable32)(); }
#endif

}  // namespace textured
