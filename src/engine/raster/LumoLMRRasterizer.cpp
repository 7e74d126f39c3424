/*
 * Turns each polygon into the choice of a span member and the values which that member reads.
 * `BeginFrame` prepares what the whole frame shares: the target, the cleared z-buffer and a copy
 * of the fog. `DrawTextured` then checks the texture, folds black fog into the light, picks the
 * member, fills in `context_` and hands the vertices to the fan set-up. That order matters,
 * because the fog changes the light by which the member is picked.
 */
#include "engine/raster/LumoLMRRasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <utility>

#include "engine/blit/LumoBlendTables.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoError.h"
#include "engine/graphics/colour/LumoColorTranslator.h"
#include "engine/graphics/worlds/LumoTextureWorld.h"
#include "engine/raster/Lumo3DMaterial.h"
#include "engine/raster/textured/TexturedFanSetup.h"
#include "engine/raster/textured/TexturedSpans.h"

namespace {

constexpr uint16_t kFarthest = 0xFFFF;

// The level at which fog hides all: on 5-bit channels, and on wider ones.
constexpr uint32_t kFullFog5 = 31;
constexpr uint32_t kFullWeight = 256;

/// A vector of entries may be read past the last pixel's.
constexpr size_t kZBufferSlack = TexturedSpans::kVector;

/// The one z-buffer, which lasts while any rasterizer holds it.
std::shared_ptr<std::vector<uint16_t>> ShareZBuffer() {
    // Being weak, this does not keep the buffer alive: the last rasterizer to go frees it, and the
    // next one made starts with an empty buffer.
    static std::weak_ptr<std::vector<uint16_t>> shared;
    std::shared_ptr<std::vector<uint16_t>> buffer = shared.lock();
    if (!buffer) shared = buffer = std::make_shared<std::vector<uint16_t>>();
    return buffer;
}

TexturedFormat ChooseFormat(int depth) {
    if (depth == 16) return LumoUse565 ? TexturedFormat::Rgb565 : TexturedFormat::Rgb555;
    return depth == 8 ? TexturedFormat::Indexed8 : TexturedFormat::Rgb32;
}

/// The bounds are doubles, so the floats nearest 0.45 and 0.55 both blend. What is not a number is opaque.
TexturedTransparency ChooseTransparency(double transparency) {
    constexpr double kOpaqueUpTo = 0.01;
    constexpr double kHalfFrom = 0.45;
    constexpr double kHalfUpTo = 0.55;
    if (transparency >= kHalfFrom && transparency <= kHalfUpTo) return TexturedTransparency::Half;
    return transparency > kOpaqueUpTo ? TexturedTransparency::Blend : TexturedTransparency::Opaque;
}

TexturedLighting ChooseFlatLighting(const Lumo3DVertex& vertex) {
    // White diffuse light leaves a texel as it is and black specular light adds nothing, so either
    // one lets the polygon use a member without that step.
    const bool specular = vertex.specular != kLumoBlack;
    if (vertex.diffuse == kLumoWhite) return specular ? TexturedLighting::FlatSpec : TexturedLighting::Flat;
    return specular ? TexturedLighting::FlatDiffSpec : TexturedLighting::FlatDiff;
}

textured::MixWeights GetBlendWeights(float transparency, TexturedFormat format) {
    // The caller has turned away a transparency of 1 and above, so scaling by one more than the
    // highest table level and truncating still gives at most that level. At 32 bits, 0.25 gives 64
    // of 256.
    if (format == TexturedFormat::Rgb32)
        return textured::MixWeights::Of(static_cast<uint32_t>(transparency * kFullWeight), kFullWeight);
    return textured::MixWeights::Of(static_cast<uint32_t>(transparency * (kLumoMaxBlendLevel + 1)), kLumoMaxBlendLevel);
}

/// How thick the fog is at a depth, from 0 to `full`. Whatever is not a number gives 0.
uint32_t GetFogLevel(const LumoFog& fog, double z, uint32_t full) {
    // A start that is not a number must be caught before the test of the end, which could
    // otherwise answer with full fog.
    if (z < fog.start || std::isnan(fog.start)) return 0;
    if (z > fog.end) return full;
    // Fog from 0 to 1 at depth 0.5 gives 15 of 31, since 15.5 is truncated, or 128 of 256. Where
    // start, end and depth are all equal, this is 0 / 0, which the next line turns into no fog.
    const double level = (z - fog.start) / (double{fog.end} - fog.start) * full;
    return std::isnan(level) ? 0 : static_cast<uint32_t>(level);
}

void FoldBlackFog(const LumoFog& fog, std::span<Lumo3DVertex> vertices) {
    for (Lumo3DVertex& vertex : vertices) {
        // Both lights are scaled, as the specular part is added to the texel and would shine
        // through the fog otherwise. At half fog 128 of 256 is kept, and a channel of 0xFFFF
        // becomes 0x7FFF. The largest product, 0xFFFF times 256, fits 32 bits.
        const uint32_t kept = kFullWeight - GetFogLevel(fog, vertex.z, kFullWeight);
        for (LumoRGBColor* light : {&vertex.diffuse, &vertex.specular})
            for (uint16_t* channel : {&light->red, &light->green, &light->blue})
                *channel = static_cast<uint16_t>(*channel * kept / kFullWeight);
    }
}

/// Fills in the fog of a polygon at a depth, and says whether there is any.
bool SetUpFog(TexturedSpanContext& context, const LumoFog& fog, float z, TexturedFormat format) {
    const uint32_t full = format == TexturedFormat::Rgb32 ? kFullWeight : kFullFog5;
    // One depth stands for the whole polygon, so the fog does not vary across it.
    const uint32_t level = GetFogLevel(fog, z, full);
    context.fog = textured::MixWeights::Of(level, full);
    context.fogRed = textured::ToLevel(fog.color.red, ChannelBits(format));
    context.fogGreen = textured::ToLevel(fog.color.green, ChannelBits(format));
    context.fogBlue = textured::ToLevel(fog.color.blue, ChannelBits(format));
    return level != 0;
}

}  // namespace

LumoLMRRasterizer::LumoLMRRasterizer(LumoRendererInfo renderer, uint32_t flags)
    : Lumo3DAbstractRasterizer(std::move(renderer), flags), zBuffer_(ShareZBuffer()) {}

void LumoLMRRasterizer::BeginFrame(LumoGfxWorld& target, int x, int y, int width, int height) {
    // This comes first, as it ends the previous frame and sets the area that everything below
    // reads. Without a usable target the area is empty and no depths are cleared.
    Lumo3DAbstractRasterizer::BeginFrame(target, x, y, width, height);
    const LumoPixelBuffer& area = GetArea();
    if (HasZBuffer()) GrowZBuffer(area.width, area.height);

    context_.target = {area.pixels, area.rowBytes, area.width, area.height};
    if (const LumoColorTranslator* translator = GetTranslator()) {
        context_.target.indexToColor = translator->GetTranslatorEntries().data();
        context_.target.inverseCube = translator->GetInverseCube().data();
    }

    batch_.Begin();
    hidden_.Reset();
    // A copy, so that a call of `SetFog` during the frame leaves its remaining polygons as they
    // were.
    frameFog_ = GetFog();
    fogMode_ = frameFog_.color == kLumoBlack ? FogMode::FoldedIntoLight : FogMode::PerPolygon;
    if (!frameFog_.enabled) fogMode_ = FogMode::None;
}

void LumoLMRRasterizer::GrowZBuffer(int width, int height) {
    const size_t entries = static_cast<size_t>(width) * static_cast<size_t>(height);
    try {
        // The buffer only grows, so a smaller frame reuses the storage of a larger one. An area of
        // 640 by 480 needs 307200 entries and the slack.
        if (zBuffer_->size() < entries + kZBufferSlack) zBuffer_->resize(entries + kZBufferSlack);
    } catch (const std::bad_alloc&) {
        // Unlocks the target and empties the area before the error leaves, so that no half-begun
        // frame stays open.
        EndFrame();
        throw LumoError(LumoErrorCode::OutOfMemory);
    }
    zEntries_ = entries;
    // Clears just this frame's pixels; the slack may be read but holds no pixel's depth.
    std::fill_n(zBuffer_->data(), entries, kFarthest);
}

void LumoLMRRasterizer::DrawElement(const Lumo3DElement& element) {
    if (element.gouraud) {
        DrawTexturedGouraud(element);
    } else {
        DrawTexturedFlat(element);
    }
}

void LumoLMRRasterizer::DrawTextured(const Lumo3DElement& element, bool gouraud) {
    const LumoPixelBuffer& area = GetArea();
    LumoTextureWorld* texture = element.material ? element.material->GetTextureWorld() : nullptr;
    if (!area.pixels || element.vertices.empty() || !texture) return;
    const uint8_t* texels = texture->GetTexels();
    if (!texels || texture->GetRasterizerKind() != LumoRasterizerKind::Software || texture->GetDepth() != area.depth)
        return;

    const FogMode fogMode = element.material->BypassesFog() ? FogMode::None : fogMode_;
    // This must precede the choice of lighting: a white vertex that fog has darkened needs a
    // member that scales texels. A flat polygon takes its light from vertex 0, so the others are
    // left alone.
    if (fogMode == FogMode::FoldedIntoLight)
        FoldBlackFog(frameFog_, gouraud ? element.vertices : element.vertices.first(1));
    // Stands after the fog, so the vertices of an invisible polygon are darkened too.
    if (element.transparency >= 1) return;

    const Lumo3DVertex& first = element.vertices.front();
    const std::optional<uint32_t> key = texture->GetKeyValue();
    TexturedMember member{.format = ChooseFormat(area.depth),
                          .zBuffer = HasZBuffer(),
                          .key = key.has_value(),
                          .transparency = ChooseTransparency(element.transparency),
                          .lighting = gouraud ? TexturedLighting::Gouraud : ChooseFlatLighting(first)};

    TexturedSpanContext& context = context_;
    // Another rasterizer's frame may have moved the shared z-buffer since this one began.
    context.target.depths = member.zBuffer ? zBuffer_->data() : nullptr;
    // Turns the row shift from bytes into texels: with four bytes a texel, a row shift of 10
    // becomes 8, for rows 256 texels apart.
    const int texelShift = std::countr_zero(static_cast<unsigned>(BytesPerPixel(member.format)));
    context.texture = {texels, texture->GetRowShift() - texelShift, texture->GetUMask(), texture->GetVMask(),
                       key.value_or(0)};
    context.flatLight = textured::ExtractVertexColors(first, ChannelBits(member.format));
    // The other two kinds of transparency leave the weights of an earlier polygon in place, so
    // only a `Blend` member may read them.
    if (member.transparency == TexturedTransparency::Blend)
        context.blend = GetBlendWeights(element.transparency, member.format);
    // The fog values are filled in only for `PerPolygon`. A level of 0 picks a member without fog,
    // which spares the pixels a mix that changes nothing.
    member.fog = fogMode == FogMode::PerPolygon && SetUpFog(context, frameFog_, first.z, member.format);

    // The batch was built on `context_`, so the values for this member have to be in place before
    // the fan is set up.
    batch_.Use(member);
    TexturedFanSetup(batch_, element.vertices, hidden_);
}
