// Textured, z-buffered triangles beside Mesa's llvmpipe. An iteration is a frame: both sides clear their z-buffer, then
// draw the same triangles from back to front, so that every pixel passes the depth test.

#define GL_GLEXT_PROTOTYPES
#include <GL/osmesa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Harness.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoTextureWorld.h"
#include "engine/raster/Lumo3DMaterial.h"
#include "engine/raster/LumoLMRRasterizer.h"
#include "engine/raster/textured/TexturedMember.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTextureSide = 256;
constexpr int kPixelsPerFrame = 1'000'000;
constexpr int kSmallArea = 50;

struct Shading {
    const char* name;
    bool gouraud;
    float transparency;
};

using Triangle = std::array<Lumo3DVertex, 3>;

/// Right-angled triangles of one area, at any place and angle, with about a texel to the pixel.
std::vector<Triangle> MakeTriangles(int area, const Shading& shading) {
    std::mt19937 random(area);
    const auto between = [&](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    const auto light = [&](float low, float high) {
        return LumoRGBColor{uint16_t(between(low, high)), uint16_t(between(low, high)), uint16_t(between(low, high))};
    };
    const float leg = std::sqrt(2.f * area);

    std::vector<Triangle> triangles(kPixelsPerFrame / area);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const float x = between(leg, kWidth - leg), y = between(leg, kHeight - leg);
        const float u = between(0, 0.2f), v = between(0, 0.2f);
        const float angle = between(0, 2 * std::numbers::pi_v<float>);
        for (int corner = 0; corner < 3; ++corner) {
            const float along = corner == 1 ? leg : 0, across = corner == 2 ? leg : 0;
            Lumo3DVertex& vertex = triangles[i][corner];
            vertex.x = x + along * std::cos(angle) - across * std::sin(angle);
            vertex.y = y + along * std::sin(angle) + across * std::cos(angle);
            vertex.z = 0.99f - 0.98f * (i + between(0, 0.25f)) / triangles.size();
            vertex.u = u + along / kTextureSide;
            vertex.v = v + across / kTextureSide;
            vertex.invW = between(0.5f, 1);
            const LumoRGBColor diffuse = light(0x4000, 0xFFFF), specular = light(0, 0x2000);
            if (shading.gouraud) vertex.diffuse = diffuse, vertex.specular = specular;
        }
    }
    return triangles;
}

uint32_t GetTexel(int x, int y) {
    const auto i = static_cast<uint32_t>(y * kTextureSide + x);
    return i * i * 2654435761u >> 8;
}

/// A benchmark that draws nothing would be very fast.
void RequireCoverage(benchmark::State& state, const LumoPixelBuffer& frame) {
    int drawn = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) drawn += frame.GetValue(x, y) != 0;
    if (drawn < kWidth * kHeight / 3) state.SkipWithError("the frame is mostly empty");
}

void DrawWithEngine(benchmark::State& state, TexturedFormat format, int area, const Shading& shading) {
    const LumoScopedValue layout(LumoUse565, format != TexturedFormat::Rgb555);
    const int depth = 8 * BytesPerPixel(format);

    LumoPalette palette;
    LumoWinPixmapWorld target;
    if (depth == 8) {
        palette.SetCount(256);
        for (int i = 0; i < 256; ++i)
            palette.SetEntry(LumoRGBColor::FromBytes((i >> 5) * 36, (i >> 2 & 7) * 36, (i & 3) * 85), i);
        palette.BuildInverseTable();
        target.SetPalette(&palette);
    }
    target.Create(kWidth, kHeight, nullptr, std::nullopt, depth);

    const auto texture = std::make_shared<LumoTextureWorld>();
    texture->SetSize(kTextureSide, kTextureSide, nullptr, std::nullopt, depth);
    const LumoPixelBuffer texels = texture->GetBuffer();
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            const uint32_t texel = GetTexel(x, y);
            std::memcpy(texels.GetAddress(x, y), &texel, depth / 8);
        }
    }
    Lumo3DMaterial material;
    material.SetTexture(texture);

    const std::vector<Triangle> triangles = MakeTriangles(area, shading);
    LumoLMRRasterizer rasterizer;
    const auto drawFrame = [&] {
        rasterizer.BeginFrame(target, 0, 0, kWidth, kHeight);
        for (Triangle fresh : triangles)
            rasterizer.DrawElement({&material, fresh, shading.transparency, shading.gouraud});
        rasterizer.EndFrame();
    };
    drawFrame();
    for (auto _ : state) drawFrame();
    RequireCoverage(state, target.GetBuffer());
}

struct MesaVertex {
    std::array<float, 4> position;  ///< In clip space.
    std::array<float, 2> texture;
    std::array<uint8_t, 4> diffuse;
    std::array<uint8_t, 4> specular;
};

std::vector<MesaVertex> ToMesa(const std::vector<Triangle>& triangles, float transparency) {
    std::vector<MesaVertex> vertices;
    for (const Triangle& triangle : triangles) {
        for (const Lumo3DVertex& v : triangle) {
            const float w = 1 / v.invW;
            vertices.push_back(
                {{(2 * v.x / kWidth - 1) * w, (2 * v.y / kHeight - 1) * w, (2 * v.z - 1) * w, w},
                 {v.u, v.v},
                 {v.diffuse.Red(), v.diffuse.Green(), v.diffuse.Blue(), uint8_t(255 * (1 - transparency))},
                 {v.specular.Red(), v.specular.Green(), v.specular.Blue(), 0}});
        }
    }
    return vertices;
}

void SetUpMesaTexture(const Shading& shading) {
    std::vector<uint32_t> texels;
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) texels.push_back(GetTexel(x, y) | 0xFF000000);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, shading.gouraud ? GL_MODULATE : GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
}

void SetUpMesaArrays(const std::vector<MesaVertex>& vertices, const Shading& shading) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, sizeof(MesaVertex), &vertices[0].position);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(MesaVertex), &vertices[0].texture);
    if (!shading.gouraud) return;

    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(MesaVertex), &vertices[0].diffuse);
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
    glSecondaryColorPointer(3, GL_UNSIGNED_BYTE, sizeof(MesaVertex), &vertices[0].specular);
    glEnable(GL_COLOR_SUM);
}

void DrawWithMesa(benchmark::State& state, int area, const Shading& shading) {
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    std::vector<uint32_t> frame(kWidth * kHeight);
    const std::unique_ptr<osmesa_context, decltype(&OSMesaDestroyContext)> context(
        OSMesaCreateContextExt(OSMESA_BGRA, 16, 0, 0, nullptr), OSMesaDestroyContext);
    if (!context || !OSMesaMakeCurrent(context.get(), frame.data(), GL_UNSIGNED_BYTE, kWidth, kHeight) ||
        !std::string_view(reinterpret_cast<const char*>(glGetString(GL_RENDERER))).starts_with("llvmpipe"))
        return state.SkipWithError("llvmpipe is not available");

    const std::vector<MesaVertex> vertices = ToMesa(MakeTriangles(area, shading), shading.transparency);
    SetUpMesaTexture(shading);
    SetUpMesaArrays(vertices, shading);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    if (shading.transparency > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    const auto drawFrame = [&] {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glFinish();
    };
    glClear(GL_COLOR_BUFFER_BIT);
    drawFrame();  // Compiles the shaders.
    for (auto _ : state) drawFrame();
    RequireCoverage(state, {reinterpret_cast<uint8_t*>(frame.data()), kWidth, kHeight, 32, 4 * kWidth});
}

const bench::Suite kTriangles([] {
    using enum TexturedFormat;
    static constexpr Shading kShadings[] = {{"plain", false, 0}, {"gouraud", true, 0}, {"gouraud+blend", true, 0.3f}};
    static constexpr std::pair<const char*, TexturedFormat> kFormats[] = {
        {"32", Rgb32}, {"565", Rgb565}, {"555", Rgb555}, {"8", Indexed8}};

    // An 8-bit target lights its texels through its palette; small triangles are mostly set-up.
    const auto getTarget = [](TexturedFormat format, const Shading& shading, int area) {
        if (format == Indexed8) return shading.gouraud ? 3.0 : 1.0;
        return area == kSmallArea ? 4.0 : 2.0;
    };
    // Held to 128-bit vectors, as on a processor without AVX2.
    constexpr double kHeldTarget = 2.0;
    // llvmpipe reads its vector width once, when the process first draws; bench.sh holds it in a process of its own.
    const char* width = std::getenv("LP_NATIVE_VECTOR_WIDTH");
    const std::string peer = width ? "llvmpipe@" + std::string(width) : "llvmpipe";

    for (const auto& format : kFormats) {
        for (const Shading& shading : kShadings) {
            for (const int area : {kSmallArea, 2048, 20000}) {
                const std::string work = std::string(shading.name) + "/" + std::to_string(area);
                bench::Compare(
                    "triangles/" + std::string(format.first) + "/" + work,
                    [=](benchmark::State& state) { DrawWithEngine(state, format.second, area, shading); },
                    {{peer + "/" + work, [=](benchmark::State& state) { DrawWithMesa(state, area, shading); },
                      getTarget(format.second, shading, area), kHeldTarget}});
            }
        }
    }
});

}  // namespace
