// Polygons of any numbers at all, through every member of the rasterizer, on each instruction set that the processor
// has. None may draw outside the drawing area, and every set must leave the same pixels and depths.

#include <hwy/targets.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/LumoScope.h"
#include "engine/raster/textured/SpanFillers.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Polygon.h"
#include "tests/engine/raster/RasterScene.h"

namespace {

// Wide enough for a span longer than a stretch of the span fillers, and high enough, inset or not, for a full batch.
constexpr int kWidth = 2 * TexturedSpans::kStretch;
constexpr int kHeight = TexturedSpans::kRows + 4;

/// They last, because an 8-bit scene takes long to build its colour tables.
RasterScene& GetScene(TexturedFormat format) {
    static std::array<std::optional<RasterScene>, 4> scenes;
    std::optional<RasterScene>& scene = scenes[static_cast<size_t>(format)];
    if (!scene) scene.emplace(format, kWidth, kHeight);
    LumoUse565 = format != TexturedFormat::Rgb555;
    return *scene;
}

bool IsBlank(const LumoPixelBuffer& pixels, const LumoRect& area) {
    static constexpr std::array<uint32_t, kWidth> kBlankRow{};
    for (int y = area.top; y < area.bottom && area.Width() > 0; ++y)
        if (std::memcmp(pixels.GetAddress(area.left, y), kBlankRow.data(), area.Width() * pixels.depth / 8) != 0)
            return false;
    return true;
}

/// What a frame leaves: its pixels, and its depths where it has a z-buffer.
struct Frame {
    std::vector<uint8_t> pixels;
    std::vector<uint16_t> depths;

    bool operator==(const Frame&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    fuzz::Polygon polygon;
    if (input.bytes.size() < sizeof polygon) return 0;
    std::memcpy(&polygon, input.bytes.data(), sizeof polygon);
    std::vector<Lumo3DVertex> vertices((input.bytes.size() - sizeof polygon) / sizeof(Lumo3DVertex));
    LumoMoveBytes(input.bytes.data() + sizeof polygon, vertices.data(), vertices.size() * sizeof(Lumo3DVertex));

    RasterScene& scene = GetScene(static_cast<TexturedFormat>(input.choices % 4));
    scene.MakeTexture(1 << polygon.textureWidthShift % 5, 1 << polygon.textureHeightShift % 4, Noise,
                      input.Chooses(2) ? std::optional(kLumoBlack) : std::nullopt);
    const LumoPixelBuffer pixels = scene.target.GetBuffer();
    const LumoRect area = input.Chooses(5) ? LumoRect{3, 1, kWidth - 2, kHeight - 1} : LumoRect{0, 0, kWidth, kHeight};

    const auto draw = [&] {
        std::memset(pixels.pixels, 0, pixels.rowBytes * kHeight);
        LumoLMRRasterizer rasterizer({}, input.Chooses(3) ? LumoLMRRasterizer::kNoZBuffer : 0);
        rasterizer.SetFog({input.Chooses(4), polygon.fogColor, polygon.fogStart, polygon.fogEnd});
        rasterizer.BeginFrame(scene.target, area.left, area.top, area.Width(), area.Height());
        // The second draw meets the depths of the first.
        for (const bool gouraud : {input.Chooses(6), input.Chooses(7)}) {
            std::vector<Lumo3DVertex> consumed = vertices;
            rasterizer.DrawElement({&scene.material, consumed, polygon.transparency, gouraud});
        }
        rasterizer.EndFrame();
        const auto* bytes = static_cast<const uint8_t*>(pixels.pixels);
        const std::span<const uint16_t> depths = rasterizer.GetZBuffer();
        return Frame{{bytes, bytes + pixels.rowBytes * kHeight}, {depths.begin(), depths.end()}};
    };

    const LumoScopeExit restore([] { hwy::SetSupportedTargetsForTest(0); });
    const int64_t targets = textured::GetBuiltTargets() & hwy::SupportedTargets();
    std::optional<Frame> first;
    for (int64_t remaining = targets; remaining != 0; remaining &= remaining - 1) {
        const int64_t target = remaining & -remaining;
        hwy::SetSupportedTargetsForTest(target);
        fuzz::Expect(textured::GetChosenTarget() == target);
        const Frame frame = draw();
        fuzz::Expect(!first || frame == *first);
        if (!first) first = frame;
    }

    fuzz::Expect(IsBlank(pixels, {0, 0, kWidth, area.top}) && IsBlank(pixels, {0, area.bottom, kWidth, kHeight}) &&
                 IsBlank(pixels, {0, 0, area.left, kHeight}) && IsBlank(pixels, {area.right, 0, kWidth, kHeight}));
    return 0;
}
