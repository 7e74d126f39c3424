// Offers the Rgb565 span fillers through run-time dispatch; foreach_target.h includes this path
// again for each further target, so it must follow a rename.
#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanFillers565.cpp"
#include <hwy/foreach_target.h>

#include "engine/raster/textured/TexturedSpanFiller-inl.h"

namespace textured {

namespace HWY_NAMESPACE {
// The bare pointer carries no table length.
const SpanFiller* GetTable565() { return kSpanFillers<TexturedFormat::Rgb565>.data(); }
}  // namespace HWY_NAMESPACE

#if HWY_ONCE
HWY_EXPORT(GetTable565);
const SpanFiller* GetSpanFillers565() { return HWY_DYNAMIC_DISPATCH(GetTable565)(); }
#endif

}  // namespace textured
