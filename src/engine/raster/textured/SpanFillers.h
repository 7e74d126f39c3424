#pragma once

#include <array>
#include <cstdint>

#include "engine/raster/textured/TexturedMember.h"
#include "engine/raster/textured/TexturedSpanContext.h"
#include "engine/raster/textured/TexturedSpans.h"

namespace textured {

/// Draws, of each span, the stretch from its pixel `start` on.
using SpanFiller = void (*)(const TexturedSpanContext& context, const TexturedSpans& spans, int start);

// The table of members, for the widest vectors that this processor has. Each format's quarter has a source file of its
// own, so that they compile side by side.
const SpanFiller* GetSpanFillers8();
const SpanFiller* GetSpanFillers565();
const SpanFiller* GetSpanFillers555();
const SpanFiller* GetSpanFillers32();

/// The instruction sets that the span fillers are built for, as a mask of Highway's targets.
int64_t GetBuiltTargets();
/// The one of them whose table `GetSpanFiller` would give now.
int64_t GetChosenTarget();

inline SpanFiller GetSpanFiller(TexturedMember member) {
    static constexpr std::array kQuarters{GetSpanFillers8, GetSpanFillers565, GetSpanFillers555, GetSpanFillers32};
    return kQuarters[static_cast<size_t>(member.format)]()[member.GetIndex() % TexturedMember::kPerFormat];
}

}  // namespace textured
