// Polygons of any numbers at all, through every member of the rasterizer. None may draw outside the drawing area.

#include <array>
#include <cstring>

#include "fuzz/harness/Input.h"
#include "fuzz/harness/Polygon.h"
#include "tests/engine/raster/RasterScene.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 12;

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
    std::memset(pixels.pixels, 0, pixels.rowBytes * kHeight);

    LumoLMRRasterizer rasterizer({}, input.Chooses(3) ? LumoLMRRasterizer::kNoZBuffer : 0);
    rasterizer.SetFog({input.Chooses(4), polygon.fogColor, polygon.fogStart, polygon.fogEnd});
    const LumoRect area = input.Chooses(5) ? LumoRect{3, 1, kWidth - 2, kHeight - 1} : LumoRect{0, 0, kWidth, kHeight};
    rasterizer.BeginFrame(scene.target, area.left, area.top, area.Width(), area.Height());
    // The second draw meets the depths of the first.
    for (const bool gouraud : {input.Chooses(6), input.Chooses(7)}) {
        std::vector<Lumo3DVertex> consumed = vertices;
        rasterizer.DrawElement({&scene.material, consumed, polygon.transparency, gouraud});
    }
    rasterizer.EndFrame();

    fuzz::Expect(IsBlank(pixels, {0, 0, kWidth, area.top}) && IsBlank(pixels, {0, area.bottom, kWidth, kHeight}) &&
                 IsBlank(pixels, {0, 0, area.left, kHeight}) && IsBlank(pixels, {area.right, 0, kWidth, kHeight}));
    return 0;
}
